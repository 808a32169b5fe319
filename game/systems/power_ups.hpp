#pragma once
// The timed buffs cards leave. The speed-multiplier step runs after every movement rule has
// set this frame's velocities and before body sync hands them to the physics; the
// score-multiplier and kick-up steps run after the position tracker, late in the frame.

#include "stage/stage_frame.hpp"

namespace game {

// Scales the velocity of every sped-up or slowed entity; a multiplier that has run its time
// still scales this frame, then goes.
void speed_multiplier_step(StageFrame& frame);

// Ages score multipliers and removes those that have run out.
void score_multiplier_step(StageFrame& frame);

// Kick-up dust faces the way its hero does, and goes when the hero's speed buff does.
void kickup_step(StageFrame& frame);

}  // namespace game
