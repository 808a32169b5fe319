#pragma once
// The helpers that derive frames from frames. They work on palette letters, so a palette swap
// is exact and every result stays inside the palette.

#include <vector>

#include "contentc/grid.hpp"

namespace contentc {

struct LetterSwap {
    char from = transparent_letter;
    char to = transparent_letter;
};

// Left and right exchanged: a sprite facing right now faces left.
Grid mirror(const Grid& grid);

// Top and bottom exchanged: an arrow pointing up now points down.
Grid flip(const Grid& grid);

// Every swap applies to the original letters at once, so "b>p p>b" exchanges two colours.
Grid swap_letters(const Grid& grid, const std::vector<LetterSwap>& swaps);

// Moves the picture dx pixels right and dy pixels down (negative: left, up). What leaves the
// grid is lost and what is uncovered is transparent; the size stays.
Grid shift(const Grid& grid, int dx, int dy);

// The overlay's opaque letters drawn over the base with the overlay's top-left corner at
// (dx, dy) of the base; the result has the base's size.
Grid compose(const Grid& base, const Grid& overlay, int dx, int dy);

}  // namespace contentc
