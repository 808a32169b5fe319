#pragma once
// The enemies' own steps: the enemy step (after the card step) walks the groobles, lays their
// eggs, lets them reach the village and removes the fallen with their score; the rolling-rock
// step (after the hit step) rolls the rocks, flattens heroes and scores broken rocks.

#include "stage/stage_frame.hpp"

namespace game {

void enemy_step(StageFrame& frame);
void rolling_rock_step(StageFrame& frame);

}  // namespace game
