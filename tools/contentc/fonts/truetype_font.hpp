#pragma once
// The TrueType file of a pixel font. Its outlines trace the drawn pixels exactly (see
// glyph_outlines.hpp), so at the design size, and at its whole multiples, every edge falls on
// a pixel edge and a rasteriser gives each pixel a coverage of exactly 0 or 255.

#include <cstdint>
#include <vector>

#include "fonts/font_source.hpp"

namespace contentc::fonts {

// The em is the design size in pixels. Tables written: OS/2, cmap (format 4, Unicode and Windows),
// glyf, head, hhea, hmtx, loca, maxp, name, post (version 3), prep. Fails only for a glyph with
// more separate runs of ink than one TrueType glyph can hold.
Outcome<std::vector<std::uint8_t>> build_truetype(const PixelFont& font);

}  // namespace contentc::fonts
