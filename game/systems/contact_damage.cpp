/*
 * Goes through each hero's contacts from the physics world and calls for one point of damage where
 * a contact can hurt. What hurts is decided by the first enemy component found on the contact and,
 * for most kinds, by that enemy's current state, so this has to run after the step that sets those
 * states.
 */
#include "systems/contact_damage.hpp"

#include "components/enemy.hpp"
#include "components/grooble_king.hpp"
#include "systems/contacts.hpp"

namespace game {

namespace {

// King states in which its body does not hurt: walking in, gaining, the intro scream, and
// the states in the air, under ground and dying.
bool king_body_harmless(KingState state) {
    // A state not listed here hurts, so a new king state is harmful until it is added to the list.
    switch (state) {
        case KingState::WalkingIn:
        case KingState::Gaining:
        case KingState::IntroScream:
        case KingState::Jumping:
        case KingState::Tracking:
        case KingState::Falling:
        case KingState::Sinking:
        case KingState::Kneeling: return true;
        default: return false;
    }
}

// The first matching component settles the answer and the later tests are not reached. An entity
// with none of them is harmless.
bool is_harmful(const lumora::World& world, lumora::Entity entity) {
    if (const auto* flame = world.get<FlameEffect>(entity)) {
        return flame->state == FlameState::Burning;
    }
    if (const auto* grooble = world.get<Grooble>(entity)) {
        return grooble->state == GroobleState::Walking;
    }
    if (const auto* king = world.get<GroobleFinalBoss>(entity)) {
        return !king_body_harmless(king->state);
    }
    if (world.has<MagiBoss>(entity) || world.has<MungusCommander>(entity)) return true;
    if (const auto* laser = world.get<MagiLaser>(entity)) return laser->firing;
    if (const auto* mungus = world.get<Mungus>(entity)) {
        return mungus->state == MungusState::Walking;
    }
    if (const auto* slash = world.get<GKHitbox>(entity)) return slash->armed_frames > 0;
    return false;
}

}  // namespace

void contact_damage_step(StageFrame& frame) {
    lumora::World& world = frame.world();
    world.each<Hero>([&](lumora::Entity entity, Hero& hero) {
        for (lumora::Entity other : contacts_of(world, entity)) {
            // The timer is read again for each contact, so once a hurt has raised it, the hero's
            // other contacts in the same frame cost nothing.
            if (hero.invulnerable_left <= 0.0f && is_harmful(world, other)) {
                hurt_hero(frame, hero, 1);
            }
        }
    });
}

}  // namespace game
