/*
 * Draws labels into an image from a built-in table of glyphs. Each character is looked up, its lit
 * cells are set pixel by pixel, and x then moves right by a fixed advance. The width calculation
 * uses the same advance, so it matches what is drawn.
 */
#include "contentc/tiny_font.hpp"

#include <algorithm>
#include <array>

namespace contentc {

namespace {

constexpr int glyph_width = 3;
constexpr int advance = glyph_width + 1;

struct Glyph {
    char character;
    // Rows follow each other without separators, so a string needs all 15 cells: the drawing loop
    // indexes it without checking its length.
    const char* rows;  // five rows of three, '#' lit
};

constexpr std::array glyphs{
    Glyph{'A', ".#.#.#####.##.#"}, Glyph{'B', "##.#.###.#.###."}, Glyph{'C', ".###..#..#...##"},
    Glyph{'D', "##.#.##.##.###."}, Glyph{'E', "####..##.#..###"}, Glyph{'F', "####..##.#..#.."},
    Glyph{'G', ".###..#.##.#.##"}, Glyph{'H', "#.##.#####.##.#"}, Glyph{'I', "###.#..#..#.###"},
    Glyph{'J', "..#..#..##.#.#."}, Glyph{'K', "#.##.###.#.##.#"}, Glyph{'L', "#..#..#..#..###"},
    Glyph{'M', "#.########.##.#"}, Glyph{'N', "##.#.##.##.##.#"}, Glyph{'O', ".#.#.##.##.#.#."},
    Glyph{'P', "##.#.###.#..#.."}, Glyph{'Q', ".#.#.##.###..##"}, Glyph{'R', "##.#.###.#.##.#"},
    Glyph{'S', ".###...#...###."}, Glyph{'T', "###.#..#..#..#."}, Glyph{'U', "#.##.##.##.####"},
    Glyph{'V', "#.##.##.##.#.#."}, Glyph{'W', "#.##.########.#"}, Glyph{'X', "#.##.#.#.#.##.#"},
    Glyph{'Y', "#.##.#.#..#..#."}, Glyph{'Z', "###..#.#.#..###"}, Glyph{'0', "####.##.##.####"},
    Glyph{'1', ".#.##..#..#.###"}, Glyph{'2', "##...#.#.#..###"}, Glyph{'3', "##...#.#...###."},
    Glyph{'4', "#.##.####..#..#"}, Glyph{'5', "####..##...###."}, Glyph{'6', ".###..####.####"},
    Glyph{'7', "###..#.#..#..#."}, Glyph{'8', "####.#####.####"}, Glyph{'9', "####.####..###."},
    Glyph{'_', "............###"}, Glyph{'-', "......###......"}, Glyph{'.', ".............#."},
    Glyph{'/', "..#..#.#.#..#.."}, Glyph{':', "....#.....#...."}, Glyph{'#', "#.#####.#####.#"},
    Glyph{' ', "..............."},
};

constexpr const char* unknown_glyph = "###############";

const char* rows_for(char character) {
    // Only 'a' to 'z' are folded, as the table holds no lower-case letters.
    if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 'a' + 'A');
    const auto glyph = std::ranges::find(glyphs, character, &Glyph::character);
    return glyph != glyphs.end() ? glyph->rows : unknown_glyph;
}

}  // namespace

int tiny_text_width(std::string_view text) {
    // The last glyph's gap is taken off: two characters give 2 * 4 - 1 = 7. Empty text is handled
    // apart, as it would give -1.
    return text.empty() ? 0 : static_cast<int>(text.size()) * advance - 1;
}

void draw_tiny_text(Image& image, int x, int y, std::string_view text, Rgba color) {
    for (const char character : text) {
        const char* rows = rows_for(character);
        for (int row = 0; row < tiny_glyph_height; ++row) {
            for (int column = 0; column < glyph_width; ++column) {
                // Row 1, column 2 is cell 1 * 3 + 2 = 5, which is lit for 'A'.
                const bool lit = rows[row * glyph_width + column] == '#';
                // Clipping is per pixel, so a glyph crossing the edge is drawn in part.
                if (lit && image.contains(x + column, y + row))
                    image.set(x + column, y + row, color);
            }
        }
        x += advance;
    }
}

}  // namespace contentc
