#pragma once
// Packing glyphs into a font's atlas image and keeping its texture up to date.

#include <optional>

#include "lumora/asset_store.hpp"
#include "lumora/font.hpp"
#include "rendering/font_face.hpp"

namespace lumora {

// A font record with an empty, fully transparent atlas of side × side pixels.
FontRecord empty_font_record(FontKey key, std::uint32_t side = initial_atlas_side);

// Moves the packing cursor past a glyph of width × height and returns its place; nothing
// (and the cursor stays) if that place lies outside the atlas. Glyphs go left to right while x +
// width < atlas width; a new row starts at x = 2, two pixels below the tallest glyph of the row.
std::optional<AtlasRect> place_glyph(FontRecord& font, std::uint32_t width, std::uint32_t height);

// The longest side a glyph may have: what a fresh row of the largest atlas holds past its
// two-pixel margin. A longer one is refused before it is drawn.
std::uint32_t largest_glyph_side(const AssetStore& assets);

// Rasterises the glyph into the atlas and uploads it. When the atlas is full it is rebuilt
// at twice the width and height (and again if need be) with every glyph it held, in the
// order they were added, then this one; the new texture replaces the old under the same
// key. Binds textures behind the renderer's back. On failure the font is unchanged.
Status add_glyph(AssetStore& assets, FontRecord& font, ParsedFont& parsed, GlyphId glyph);

}  // namespace lumora
