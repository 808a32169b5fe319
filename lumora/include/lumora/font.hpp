#pragma once
// TrueType fonts, rasterised at run time into one glyph atlas texture per font file.
//
// A font is loaded once per FontKey. Its glyphs are rasterised the first time a label
// shows them, at the label's font size, and packed into the atlas in rows; the atlas only
// grows (doubling both sides) and glyphs are never evicted.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lumora/error.hpp"
#include "lumora/texture.hpp"

namespace lumora {

class AssetStore;

// A font file (relative to the asset root) at a pixel size.
struct FontKey {
    std::string path;
    std::uint32_t size = 0;
    bool operator==(const FontKey&) const = default;
};

// `FontKey("fonts/pinch.ttf", 7)`
std::string debug_string(const FontKey& key);

// A glyph of a font file at a pixel size, as the layout asks for it.
struct GlyphId {
    std::uint32_t index = 0;  // the font's glyph index, not a character
    std::uint16_t size = 0;   // pixels
    bool operator==(const GlyphId&) const = default;
};

struct GlyphIdHash {
    std::size_t operator()(const GlyphId& id) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t{id.index} << 16) | id.size);
    }
};

// What the rasteriser reports about a glyph, in pixels.
struct GlyphMetrics {
    float advance = 0.0f;     // from this glyph's pen position to the next one's
    std::int32_t left = 0;    // from the pen position to the bitmap's left edge
    std::int32_t top = 0;     // from the baseline up to the bitmap's top edge
    std::uint32_t width = 0;  // bitmap size
    std::uint32_t height = 0;
};

// A glyph's place in the atlas image, y counted from the image's first (top) row.
struct AtlasRect {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const AtlasRect&) const = default;
};

struct AtlasGlyph {
    GlyphId id;
    GlyphMetrics metrics;
    AtlasRect rect;
};

// The glyph atlas of one font file, with where the next glyph goes.
struct FontRecord {
    FontKey key;
    std::vector<AtlasGlyph> glyphs;  // in the order they were added
    std::unordered_map<GlyphId, std::size_t, GlyphIdHash> glyph_index;  // into glyphs
    TextureKey atlas_texture;                                           // the font file's path
    // RGBA8, top row first: white, with the glyph's coverage as alpha.
    std::uint16_t atlas_width = 0;
    std::uint16_t atlas_height = 0;
    std::vector<std::uint8_t> atlas_rgba;
    // The packing cursor: glyphs are placed left to right in rows of row_height.
    std::uint32_t cursor_x = 0;
    std::uint32_t cursor_y = 0;
    std::uint32_t row_height = 0;

    const AtlasGlyph* find_glyph(const GlyphId& id) const {
        const auto found = glyph_index.find(id);
        return found == glyph_index.end() ? nullptr : &glyphs[found->second];
    }
};

inline constexpr std::uint16_t initial_atlas_side = 512;

// Loads and parses the font file once per key; the atlas texture is keyed by the path.
// The same file at another size shares the first size's atlas and parsed font, since a
// glyph's bitmap depends on the size a label asks for, not on the key. Nothing is kept
// unless every step succeeds.
Result<FontKey> load_font(AssetStore& assets, std::string_view path, std::uint32_t size);

}  // namespace lumora

template <>
struct std::hash<lumora::FontKey> {
    std::size_t operator()(const lumora::FontKey& key) const noexcept {
        return std::hash<std::string>{}(key.path) * 31u + key.size;
    }
};
