#pragma once
// Sniper heroes: walk, let a blessed hero's charge fill by itself, and fire shots that strike
// the first living enemy on their line at once. Run from the hero control step, after the
// boxing heroes.

#include "stage/stage_frame.hpp"

namespace game {

void sniper_shots_step(StageFrame& frame);

}  // namespace game
