/*
 * Derives new grids from existing ones and leaves the inputs untouched. Shifting is composing onto
 * a blank grid, so clipping and transparency are decided in compose alone.
 */
#include "contentc/image_ops.hpp"

#include <array>

namespace contentc {

Grid mirror(const Grid& grid) {
    Grid result = grid;
    for (int y = 0; y < grid.height; ++y) {
        // Reading from the untouched input matters: read from the result, the right half would
        // already hold mirrored letters.
        for (int x = 0; x < grid.width; ++x) result.set(grid.width - 1 - x, y, grid.at(x, y));
    }
    return result;
}

Grid flip(const Grid& grid) {
    Grid result = grid;
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) result.set(x, grid.height - 1 - y, grid.at(x, y));
    }
    return result;
}

Grid swap_letters(const Grid& grid, const std::vector<LetterSwap>& swaps) {
    std::array<char, 256> replacement{};
    // The table starts as the identity, so letters no swap names stay as they are. If two swaps
    // share a from letter, the later one wins.
    for (std::size_t i = 0; i < replacement.size(); ++i) replacement[i] = static_cast<char>(i);
    for (const LetterSwap& swap : swaps)
        replacement[static_cast<unsigned char>(swap.from)] = swap.to;

    Grid result = grid;
    for (char& letter : result.letters) letter = replacement[static_cast<unsigned char>(letter)];
    return result;
}

Grid shift(const Grid& grid, int dx, int dy) {
    return compose(Grid::blank(grid.width, grid.height), grid, dx, dy);
}

Grid compose(const Grid& base, const Grid& overlay, int dx, int dy) {
    Grid result = base;
    // Past this the overlay misses the base entirely; checking first also keeps the sums
    // below clear of overflow for any offset a source can write.
    if (dx >= base.width || dy >= base.height || dx <= -overlay.width || dy <= -overlay.height) {
        return result;
    }
    for (int y = 0; y < overlay.height; ++y) {
        for (int x = 0; x < overlay.width; ++x) {
            const char letter = overlay.at(x, y);
            // A partial overlap still needs the bounds test: at dx 6 on a base 8 wide, overlay
            // columns 0 and 1 land and later ones are dropped.
            if (letter != transparent_letter && result.contains(x + dx, y + dy)) {
                result.set(x + dx, y + dy, letter);
            }
        }
    }
    return result;
}

}  // namespace contentc
