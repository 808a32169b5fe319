#pragma once
// A picture as the artist writes it: one palette letter per pixel, rows from the top.

#include <cstddef>
#include <string>

namespace contentc {

inline constexpr char transparent_letter = '.';

struct Grid {
    int width = 0;
    int height = 0;
    std::string letters;  // width × height letters, row by row from the top

    static Grid blank(int width, int height) {
        return Grid{width, height,
                    std::string(static_cast<std::size_t>(width * height), transparent_letter)};
    }

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Coordinates must be inside the grid.
    char at(int x, int y) const { return letters[index(x, y)]; }
    void set(int x, int y, char letter) { letters[index(x, y)] = letter; }

    bool operator==(const Grid&) const = default;

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y * width + x); }
};

}  // namespace contentc
