#pragma once
// Sounds set to play a moment from now, such as the hums of a growing beam. Runs after the
// enemy step, which is where such sounds are set and where a dying enemy takes its own.

#include "stage/stage_frame.hpp"

namespace game {

// Ages every delayed sound; one whose delay has passed plays and goes.
void delayed_sound_step(StageFrame& frame);

}  // namespace game
