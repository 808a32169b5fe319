#pragma once
// A glyph's ink as rectangles, which become its outline contours.

#include <vector>

#include "fonts/font_source.hpp"

namespace contentc::fonts {

// Pixels: x to the right from the glyph's origin, y up from the baseline.
struct InkRectangle {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;

    bool operator==(const InkRectangle&) const = default;
};

// Disjoint rectangles covering exactly the glyph's ink: each run of ink in a row, stretched
// down over the rows below that hold the very same run. Ordered by top edge, then left edge.
// `ascent` places the grid's top row above the baseline.
std::vector<InkRectangle> ink_rectangles(const PixelGlyph& glyph, int ascent);

}  // namespace contentc::fonts
