/*
 * Blinks entities with two timers per flasher, one for the whole effect and one for the current
 * blink, then copies the flag to whichever drawables exist.
 */
#include "component_rules.hpp"

#include "components.hpp"
#include "lumora/aseprite.hpp"
#include "lumora/label.hpp"
#include "lumora/render_components.hpp"

namespace game {

void run_visibility_flashers(lumora::World& world, float delta) {
    world.each<VisibilityFlasher>([&](lumora::Entity entity, VisibilityFlasher& flasher) {
        flasher.elapsed += delta;
        flasher.interval_elapsed += delta;
        if (flasher.elapsed >= flasher.duration) {
            flasher.visible = true;
        } else if (flasher.interval_elapsed >= flasher.interval) {
            // Keeping the remainder stops the rhythm drifting; with interval 0.1 and delta 0.25 it
            // flips once and carries 0.15 into the next call.
            flasher.interval_elapsed -= flasher.interval;
            flasher.visible = !flasher.visible;
        }
        if (auto* sprite = world.get<lumora::Sprite>(entity)) sprite->visible = flasher.visible;
        if (auto* label = world.get<lumora::Label>(entity)) label->visible = flasher.visible;
        if (auto* sheet = world.get<lumora::Aseprite>(entity)) sheet->visible = flasher.visible;
    });
}

}  // namespace game
