#pragma once
// The game's own components: plain records that the systems read and write.

#include <cstdint>

namespace game {

// Desired velocity in units per second (screen fades move by it in whole steps instead).
struct Velocity {
    float x = 0.0f;
    float y = 0.0f;
};

// Blinks the entity's drawables: `visible` flips every `interval` seconds until `duration`
// has passed, then the entity stays visible.
struct VisibilityFlasher {
    float interval = 0.0f;
    float interval_elapsed = 0.0f;
    float elapsed = 0.0f;
    float duration = 0.0f;
    bool visible = true;
};

}  // namespace game
