#pragma once
// The two phases of a stage that run the systems: Playing and Intermission.

#include "screen_change.hpp"
#include "stage/stage_frame.hpp"

namespace game {

// One Playing frame: pause check, spawning, the systems, then the lose and wave checks and
// the frame's achievements.
void playing_frame(StageFrame& frame);

// One Intermission frame: the systems without spawning; after 3 s the next wave's queue and
// Playing.
void intermission_frame(StageFrame& frame);

// The delayed-sound rule, also run by the frame table.
void delayed_sound_step(StageFrame& frame);

}  // namespace game
