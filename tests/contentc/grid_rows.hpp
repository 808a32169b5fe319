#pragma once

#include <initializer_list>
#include <string_view>

#include "contentc/grid.hpp"

namespace contentc {

// A grid from its rows, top to bottom; every row must have the same width.
inline Grid grid_of(std::initializer_list<std::string_view> rows) {
    Grid grid;
    for (const std::string_view row : rows) {
        grid.width = static_cast<int>(row.size());
        grid.height += 1;
        grid.letters.append(row);
    }
    return grid;
}

}  // namespace contentc
