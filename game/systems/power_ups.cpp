// Reads and ages the SpeedMultiplier and ScoreMultiplier components the card step inserts;
// writes velocities (for body sync) and the kick-up dust's animation, and removes what has
// run out after each loop. award_score reads the score multipliers that are left.

#include "systems/power_ups.hpp"

#include <vector>

#include "components/hero.hpp"
#include "components/item.hpp"
#include "lumora/aseprite.hpp"

namespace game {

void speed_multiplier_step(StageFrame& frame) {
    lumora::World& world = frame.world();
    std::vector<lumora::Entity> ended;
    world.each<SpeedMultiplier, Velocity>(
        [&](lumora::Entity entity, SpeedMultiplier& multiplier, Velocity& velocity) {
            multiplier.elapsed += frame.delta;
            if (multiplier.elapsed >= multiplier.duration) ended.push_back(entity);
            velocity.x *= multiplier.factor;
            velocity.y *= multiplier.factor;
        });
    for (lumora::Entity entity : ended) (void)world.remove<SpeedMultiplier>(entity);
}

void score_multiplier_step(StageFrame& frame) {
    lumora::World& world = frame.world();
    std::vector<lumora::Entity> ended;
    world.each<ScoreMultiplier>([&](lumora::Entity entity, ScoreMultiplier& multiplier) {
        multiplier.elapsed += frame.delta;
        if (multiplier.elapsed >= multiplier.duration) ended.push_back(entity);
    });
    for (lumora::Entity entity : ended) (void)world.remove<ScoreMultiplier>(entity);
}

void kickup_step(StageFrame& frame) {
    lumora::World& world = frame.world();
    std::vector<lumora::Entity> settled;
    world.each<KickupEffect, PositionTracker, lumora::Aseprite>(
        [&](lumora::Entity entity, const KickupEffect&, const PositionTracker& tracker,
            lumora::Aseprite& sheet) {
            const Hero* hero = world.get<Hero>(tracker.target);
            if (!hero || !world.has<SpeedMultiplier>(tracker.target)) {
                settled.push_back(entity);
                return;
            }
            sheet.play_and_loop(facing_word(hero->facing));
        });
    for (lumora::Entity entity : settled) (void)world.despawn(entity);
}

}  // namespace game
