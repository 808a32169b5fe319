#pragma once
// How a wave and a stage end: the lose check, the wave check with its titles, revivals and
// blessings, and the queue of the wave to come.

#include "stage/stage_frame.hpp"

namespace game {

// Lost when every hero that is not a ghost is out of hit points, or the village has fallen.
void lose_check(StageFrame& frame);

// When nothing is left of the wave: the next wave's intermission, or the stage cleared.
void wave_check(StageFrame& frame);

// The Grooble King arrives on a field swept clean: the heroes in the middle facing him, the
// King walking in from the right to its own music.
void boss_arrival(StageFrame& frame);

}  // namespace game
