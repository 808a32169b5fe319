#pragma once
// A 3×5 bitmap font for the labels of the contact sheet: capitals (lower case is shown as
// capitals), digits and "_-./:#". Other characters show as a filled box.

#include <string_view>

#include "contentc/image.hpp"

namespace contentc {

inline constexpr int tiny_glyph_height = 5;

// Pixels; each glyph is 3 wide with 1 pixel after it (none after the last).
int tiny_text_width(std::string_view text);

// Draws the text with its top-left corner at (x, y); what falls outside the image is skipped.
void draw_tiny_text(Image& image, int x, int y, std::string_view text, Rgba color);

}  // namespace contentc
