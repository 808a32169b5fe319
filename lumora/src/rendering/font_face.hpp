#pragma once
// A font file parsed by FreeType: glyph lookup, advances for the layout and coverage
// bitmaps for the atlas, at whatever pixel size a label asks for.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "lumora/error.hpp"
#include "lumora/font.hpp"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace lumora {

// Line spacing at a pixel size, in pixels.
struct LineMetrics {
    float ascent = 0.0f;       // from a line's top down to its baseline
    float line_height = 0.0f;  // from one line's top to the next one's
};

struct RasterisedGlyph {
    GlyphMetrics metrics;
    std::vector<std::uint8_t> coverage;  // width × height bytes, top row first
};

class ParsedFont {
public:
    // Parses the file's bytes (kept: FreeType reads them for as long as the face lives) and
    // checks that the font can be set to `pixel_size`. Fails with the parser's message. `path`
    // names the font in the messages of its glyphs.
    static Result<std::unique_ptr<ParsedFont>> parse(std::vector<std::uint8_t> bytes,
                                                     std::uint32_t pixel_size, std::string path);
    ~ParsedFont();
    ParsedFont(const ParsedFont&) = delete;
    ParsedFont& operator=(const ParsedFont&) = delete;

    // The glyph that shows a character; 0 (the font's missing-glyph box) when it has none.
    std::uint32_t glyph_index(char32_t character) const;
    LineMetrics line_metrics(std::uint16_t pixel_size) const;
    // Unhinted advance in pixels; remembered per glyph and size.
    Result<float> advance(GlyphId glyph);
    // Metrics and an 8-bit coverage bitmap. Fonts with vertical metrics are refused, and so is
    // a glyph whose bitmap would have a side longer than `max_side`: its outline is measured
    // first, so a huge glyph costs neither the time nor the memory of drawing it.
    Result<RasterisedGlyph> rasterise(GlyphId glyph, std::uint32_t max_side);

private:
    ParsedFont() = default;
    Status load(GlyphId glyph);

    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    std::vector<std::uint8_t> bytes_;
    std::string path_;
    std::uint16_t face_size_ = 0;  // the pixel size the face is set to now
    std::unordered_map<GlyphId, float, GlyphIdHash> advances_;
};

}  // namespace lumora
