/*
 * Applies hits and blessings to a hero's own record, leaving sounds and other entities to the
 * caller.
 */
#include "components/hero.hpp"

namespace game {

bool Hero::take_damage(std::int8_t amount) {
    if (invulnerable_left > 0.0f) return false;
    // A boxer is unhurtable from the moment the punch lands until it ends.
    const bool punching = hero_class == HeroKind::Boxing && state == HeroState::Attacking &&
                          attack_elapsed >= attack_delay;
    if (punching) return false;
    bool hurt = false;
    if (hp > 0 && state != HeroState::Downed) {
        // The sum may pass below zero, as with 1 - 2 = -1, so the block below resets it to 0.
        hp = static_cast<std::int8_t>(hp - amount);
        hurt = true;
        if (hp < 1) {
            hp = 0;
            state = HeroState::Downed;
            downed_time = 0.0f;
        }
    }
    invulnerable_left = invulnerable_time;
    return hurt;
}

void Hero::bless() {
    // Tested before the increment, so only the first blessing doubles the times.
    if (hero_class == HeroKind::Boxing && blessings == 0) {
        max_charge *= 2.0f;
        base_attack_time *= 2.0f;
    }
    ++blessings;
}

}  // namespace game
