#pragma once
// Texts and screen effects: score pop-ups, banner toasts, the wave title, delayed sounds and
// the camera shake.

#include <string>

namespace game {

// A floating score number; it starts rising after 0.1 s.
struct ScorePopup {
    float elapsed = 0.0f;
};

// A banner message at the lower left; toasts stack youngest first.
struct ToastNotification {};

// The blinking "Wave n" title.
struct WaveLabel {};

// Plays `sound` (a sound file under the assets) once `delay` seconds have passed, then goes.
struct DelayedSoundEffect {
    std::string sound;
    float delay = 0.0f;
    float elapsed = 0.0f;
};

// Camera shake, on the camera entity: every `step_interval` seconds a new random direction;
// the offset eases towards it and fades with the time left.
struct Shaker {
    float duration = 0.0f;
    float step_interval = 0.0f;
    float magnitude = 0.0f;
    float time_left = 0.0f;
    float step_elapsed = 0.0f;
    float direction_x = 0.0f;
    float direction_y = 0.0f;
    float offset_x = 0.0f;
    float offset_y = 0.0f;
};

}  // namespace game
