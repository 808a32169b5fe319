#pragma once
// Where enemies come from during a Playing frame, before the systems run: the wave's queue,
// the endless flood after the King's defeat, and the rolling rocks.

#include "stage/stage_frame.hpp"

namespace game {

// Counts the front entry down (faster with fast-forward) and builds at most one enemy.
void spawn_step(StageFrame& frame);

// After the King's defeat: every second the queue becomes a fresh flood of 14 groobles.
void grooble_flood_step(StageFrame& frame);

// A rock every 13 to 16 s while enemies other than magi bosses are about, announced by a
// blinking sign at the right edge.
void rock_step(StageFrame& frame);

}  // namespace game
