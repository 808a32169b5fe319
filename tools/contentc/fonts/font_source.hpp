#pragma once
// A pixel font as its author draws it. The source is line-oriented text; "//" starts a
// comment and blank lines are ignored. Settings come first, one per line:
//
//     family    Chocolate Mono   the family name: ASCII letters, digits and spaces
//     size      11               design size in pixels: one em
//     ascent    11               pixels from the baseline up to the top of the cell
//     descent   3                pixels from the baseline down to the bottom of the cell
//     line_gap  0                extra pixels between lines (optional, 0)
//     advance   9                a monospaced font: every glyph advances this far (optional)
//
// Then the glyphs. A header names the glyph: "glyph .notdef" (required, drawn where a
// character is missing) or "glyph U+00E9 é" (the character after the code point is optional
// and must match it). Its grid follows: ascent + descent rows of '#' (ink) and '.' (blank),
// from the top of the cell down. A grid is as wide as its glyph advances, blank columns
// included, so a monospaced font's grids all have the advance's width.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace contentc::fonts {

// Font steps fail with a message meant for the person who drew the font.
template <class T>
using Outcome = std::expected<T, std::string>;

struct PixelGlyph {
    char32_t code_point = 0;        // 0 for .notdef
    int width = 0;                  // columns, which is also the advance in pixels
    int height = 0;                 // rows: the font's ascent + descent
    std::vector<std::uint8_t> ink;  // width × height, 1 = ink, row by row from the top

    // Column from the left, row from the top; both must be inside the grid.
    bool inked(int column, int row) const {
        return ink[static_cast<std::size_t>(row * width + column)] != 0;
    }
};

struct PixelFont {
    std::string family;
    int size = 0;  // pixels per em
    int ascent = 0;
    int descent = 0;
    int line_gap = 0;
    std::optional<int> monospace_advance;  // none: each glyph advances by its own width
    PixelGlyph notdef;
    std::vector<PixelGlyph> glyphs;  // by ascending code point, each code point once
};

// Every length in a source is at most this many pixels, which keeps every outline
// coordinate inside TrueType's 16-bit range.
inline constexpr int max_pixels = 255;

// How messages name a glyph: "U+00E9", or ".notdef" for code point 0.
std::string glyph_label(char32_t code_point);

// `source_name` only labels messages: "<source_name>:<line>: <what is wrong>".
Outcome<PixelFont> parse_pixel_font(std::string_view source_name, std::string_view text);

}  // namespace contentc::fonts
