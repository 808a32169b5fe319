// Reads the hats the enemy step marked broken; plays their break with the clang and removes
// each once it has shown long enough. Nothing later in the frame depends on it.

#include <vector>

#include "components/enemy.hpp"
#include "lumora/aseprite.hpp"
#include "systems/enemies.hpp"

namespace game {

void armour_hat_step(StageFrame& frame) {
    lumora::World& world = frame.world();
    bool struck = false;
    std::vector<lumora::Entity> gone;
    world.each<GroobleArmorHat, lumora::Aseprite>(
        [&](lumora::Entity entity, GroobleArmorHat& hat, lumora::Aseprite& sheet) {
            if (!hat.broken) return;
            if (hat.elapsed == 0.0f) {
                sheet.play_and_loop("break");
                struck = true;
            }
            hat.elapsed += frame.delta;
            if (hat.elapsed >= hat.break_time) gone.push_back(entity);
        });
    if (struck) play_sound(frame, "grooble_damaged");
    for (lumora::Entity hat : gone) (void)world.despawn(hat);
}

}  // namespace game
