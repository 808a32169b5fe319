/*
 * Places equal-sized frames in a near-square grid of cells and paints them into one image.
 * render_sheet() pairs frames and rectangles by index, so its layout must come from lay_out() on
 * the same sheet.
 */
#include "contentc/sheet_layout.hpp"

namespace contentc {

namespace {

constexpr std::uint32_t frame_gap = 1;

// Smallest number whose square holds `count`: 5 frames give 3 columns, as 2 * 2 is too few.
std::uint32_t columns_for(std::uint32_t count) {
    std::uint32_t columns = 1;
    while (columns * columns < count) ++columns;
    return columns;
}

}  // namespace

SheetLayout lay_out(const Sheet& sheet) {
    const auto count = static_cast<std::uint32_t>(sheet.frames.size());
    const auto w = static_cast<std::uint32_t>(sheet.frames.front().grid.width);
    const auto h = static_cast<std::uint32_t>(sheet.frames.front().grid.height);
    const std::uint32_t columns = columns_for(count);
    // Division rounded up: 5 frames in 3 columns give (5 + 2) / 3 = 2 rows.
    const std::uint32_t rows = (count + columns - 1) / columns;

    SheetLayout layout;
    layout.width = columns * w + (columns - 1) * frame_gap;
    layout.height = rows * h + (rows - 1) * frame_gap;
    for (std::uint32_t i = 0; i < count; ++i) {
        // With 16x16 frames in 3 columns, frame 4 is in column 1, row 1, at (17, 17).
        layout.frames.push_back(
            {(i % columns) * (w + frame_gap), (i / columns) * (h + frame_gap), w, h});
    }
    return layout;
}

Image render_sheet(const Sheet& sheet, const Palette& palette, const SheetLayout& layout) {
    Image image =
        Image::filled(static_cast<int>(layout.width), static_cast<int>(layout.height), {});
    for (std::size_t i = 0; i < sheet.frames.size(); ++i) {
        copy_into(image, paint(sheet.frames[i].grid, palette), static_cast<int>(layout.frames[i].x),
                  static_cast<int>(layout.frames[i].y));
    }
    return image;
}

}  // namespace contentc
