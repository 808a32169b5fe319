#pragma once
// Where a sheet's frames sit in its PNG: in rows, left to right, as near to a square as the
// frame count allows, with one transparent pixel between neighbours so that filtering or
// rounding at a frame's edge can never pick up its neighbour.

#include <cstdint>
#include <vector>

#include "contentc/image.hpp"
#include "contentc/palette.hpp"
#include "contentc/sheet.hpp"

namespace contentc {

// Pixels in the image, y measured from the top.
struct FrameRect {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t w = 0;
    std::uint32_t h = 0;
};

struct SheetLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<FrameRect> frames;  // one per frame, in frame order
};

// The sheet must have at least one frame.
SheetLayout lay_out(const Sheet& sheet);

Image render_sheet(const Sheet& sheet, const Palette& palette, const SheetLayout& layout);

}  // namespace contentc
