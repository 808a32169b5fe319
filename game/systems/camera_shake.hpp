#pragma once
// Camera shake: a kick from a strong hit, scaled by the player's shake option, easing out.

#include "stage/stage_frame.hpp"

namespace game {

// Shakes the camera for `duration` seconds, changing direction `frequency` times a second,
// up to `magnitude` units; all three scaled by the screen-shake option (0 to 4 quarters).
void shake_camera(StageFrame& frame, float duration, float frequency, float magnitude);

// Advances the camera's Shaker and sets the camera's offset to it.
void camera_shake_step(StageFrame& frame);

}  // namespace game
