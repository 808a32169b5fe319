#pragma once
// The survival select screen's cursors carry the player they point for.

#include <cstdint>

namespace game {

// 0 for player 1, 1 for player 2: the same index as the player's input and pick.
struct CursorOwner {
    std::uint64_t player = 0;
};

}  // namespace game
