#pragma once
// The hit step, right after hero control: active hit boxes and flying sparks strike what the
// last physics step found them overlapping. Critical hits shake the camera and freeze the
// game for a few frames (one player only); three kills in one punch is an achievement.

#include "stage/stage_frame.hpp"

namespace game {

void hit_step(StageFrame& frame);

}  // namespace game
