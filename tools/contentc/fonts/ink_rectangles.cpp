/*
 * Scans a glyph's rows from the top and splits each into maximal runs of ink. A run either extends
 * a rectangle that reached the row above or opens a new one, so a gap of a single row ends a
 * rectangle for good.
 */
#include "fonts/ink_rectangles.hpp"

#include <cstddef>

namespace contentc::fonts {

std::vector<InkRectangle> ink_rectangles(const PixelGlyph& glyph, int ascent) {
    std::vector<InkRectangle> rectangles;
    // Rectangles whose bottom edge is the top of the row being read: the only ones a run in
    // that row may extend.
    std::vector<std::size_t> reaching_row;
    for (int row = 0; row < glyph.height; ++row) {
        const int row_top = ascent - row;
        std::vector<std::size_t> reaching_next_row;
        for (int left = 0; left < glyph.width;) {
            if (!glyph.inked(left, row)) {
                ++left;
                continue;
            }
            int right = left + 1;
            while (right < glyph.width && glyph.inked(right, row)) ++right;

            std::size_t index = rectangles.size();
            for (const std::size_t candidate : reaching_row) {
                const InkRectangle& above = rectangles[candidate];
                if (above.left == left && above.right == right) index = candidate;
            }
            // No candidate matched both edges, so a rectangle of zero height opens here; the step
            // below gives it its first row.
            if (index == rectangles.size()) {
                rectangles.push_back(
                    {.left = left, .bottom = row_top, .right = right, .top = row_top});
            }
            // With ascent 7, a run in row 0 gets top 7 and bottom 6, and the same run in row 1
            // lowers the bottom to 5.
            rectangles[index].bottom = row_top - 1;
            reaching_next_row.push_back(index);
            left = right;
        }
        reaching_row = std::move(reaching_next_row);
    }
    return rectangles;
}

}  // namespace contentc::fonts
