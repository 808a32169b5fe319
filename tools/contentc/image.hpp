#pragma once
// An 8-bit RGBA picture, the form in which art leaves the compiler.

#include <cstdint>
#include <vector>

#include "contentc/grid.hpp"
#include "contentc/palette.hpp"

namespace contentc {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // four bytes per pixel, rows from the top

    static Image filled(int width, int height, Rgba color);

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Coordinates must be inside the image.
    Rgba at(int x, int y) const;
    void set(int x, int y, Rgba color);

    bool operator==(const Image&) const = default;
};

// Every letter of the grid must be in the palette (the source parser makes sure of it).
Image paint(const Grid& grid, const Palette& palette);

// Copies every pixel of `source`, transparent ones included, with its top-left corner at (x, y).
void copy_into(Image& target, const Image& source, int x, int y);

// Draws `source` enlarged `scale` times over `target` (alpha "over" blending), top-left at (x, y).
void draw_over(Image& target, const Image& source, int x, int y, int scale);

// Paints the rectangle with one colour; parts outside the image are skipped.
void fill_rect(Image& target, int x, int y, int width, int height, Rgba color);

}  // namespace contentc
