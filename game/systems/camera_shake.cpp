// Reads the save's shake level when a shake starts; the step then only follows the Shaker.

#include "systems/camera_shake.hpp"

#include <algorithm>

#include "components/effect.hpp"

namespace game {

namespace {

// Takes the first camera the world yields and ignores further ones; the result is empty when there
// is none.
std::optional<lumora::Entity> camera_entity(lumora::World& world) {
    std::optional<lumora::Entity> found;
    world.each<lumora::Camera>([&](lumora::Entity entity, const lumora::Camera&) {
        if (!found) found = entity;
    });
    return found;
}

}  // namespace

void shake_camera(StageFrame& frame, float duration, float frequency, float magnitude) {
    const std::optional<lumora::Entity> camera = camera_entity(frame.world());
    if (!camera) return;
    // The option scales all three values together: at level 2, k is 0.5, so 0.4 s at 20 changes a
    // second becomes 0.2 s at 10, with half the magnitude. At level 0 the duration is zero, so the
    // step skips its timed branch.
    const float k = static_cast<float>(effective_screen_shake_level(frame.save)) * 0.25f;
    Shaker shaker{
        .duration = duration * k,
        .step_interval = 1.0f / (frequency * k),
        .magnitude = magnitude * k,
    };
    shaker.time_left = shaker.duration;
    shaker.direction_x = frame.random.range_f32(-1.0f, 1.0f);
    shaker.direction_y = frame.random.range_f32(-1.0f, 1.0f);
    (void)frame.world().insert(*camera, shaker);
}

void camera_shake_step(StageFrame& frame) {
    frame.world().each<Shaker, lumora::Camera>(
        [&](lumora::Entity, Shaker& shaker, lumora::Camera& camera) {
            if (shaker.time_left > 0.0f) {
                shaker.step_elapsed += frame.delta;
                // A long frame can hold several changes: from zero, 0.1 s against a 0.04 s
                // interval redraws twice and carries 0.02 s over. These draws share the frame's
                // generator with the card rolls.
                while (shaker.step_elapsed >= shaker.step_interval) {
                    shaker.step_elapsed -= shaker.step_interval;
                    const float old_x = shaker.direction_x;
                    const float old_y = shaker.direction_y;
                    shaker.direction_x = frame.random.range_f32(-1.0f, 1.0f);
                    shaker.direction_y = frame.random.range_f32(-1.0f, 1.0f);
                    // The strength falls in a straight line with the time left. This branch needs
                    // time_left above zero, so the duration it started from is not zero either.
                    const float s = shaker.time_left / shaker.duration * shaker.magnitude;
                    shaker.offset_x = ((shaker.direction_x - old_x) * frame.delta + old_x) * s;
                    shaker.offset_y = ((shaker.direction_y - old_y) * frame.delta + old_y) * s;
                }
                shaker.time_left = std::max(shaker.time_left - frame.delta, 0.0f);
            }
            camera.offset = {shaker.offset_x, shaker.offset_y};
        });
}

}  // namespace game
