#pragma once
// Glyphs as TrueType stores them: one square-cornered contour per rectangle of ink, in font
// units, and the glyf and loca tables that hold them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fonts/font_source.hpp"
#include "fonts/ink_rectangles.hpp"

namespace contentc::fonts {

// One pixel at the design size. 64 units also make one unit 1/64 pixel, the precision
// rasterisers work in, so no coordinate is ever rounded at the design size or its multiples.
inline constexpr int units_per_pixel = 64;

// Every contour is a rectangle of ink: four corner points, all on the curve.
inline constexpr std::size_t points_per_contour = 4;

struct OutlinedGlyph {
    char32_t code_point = 0;               // 0 for .notdef
    int advance = 0;                       // font units, like the bounds below
    std::vector<InkRectangle> rectangles;  // pixels
    int x_min = 0;                         // bounds of the ink; all 0 without ink
    int y_min = 0;
    int x_max = 0;
    int y_max = 0;

    bool has_ink() const { return !rectangles.empty(); }
};

// Glyph 0 is .notdef, as TrueType requires; the rest follow in code point order, which the
// character map relies on. Fails for a glyph with more runs of ink than one glyph can hold.
Outcome<std::vector<OutlinedGlyph>> outline_glyphs(const PixelFont& font);

struct GlyphTables {
    std::vector<std::uint8_t> glyf;
    std::vector<std::uint8_t> loca;  // 32-bit offsets
};

GlyphTables glyph_tables(const std::vector<OutlinedGlyph>& glyphs);

}  // namespace contentc::fonts
