#pragma once
// What heroes throw, pick up and place: sparks, shots, cards and traps, and the timed buffs
// cards give.

#include <cstdint>

#include "components/actor.hpp"
#include "lumora/entity.hpp"

namespace game {

// A spark thrown by a blessed sowmire hero's hammer.
struct HammerSpark {
    lumora::Entity owner;  // the hero
    Facing facing = Facing::Down;
    std::int8_t hits_left = 1;
    bool upgraded = false;
};

// A fading sniper shot trail.
struct SniperHeroShot {
    float elapsed = 0.0f;
    float spare = 0.0f;
};

// Dust kicked up by a sped-up hero.
struct KickupEffect {
    std::uint8_t marker = 0;
};

// The card kinds; the numbers are fixed because the card roll names them.
enum class CardKind : std::uint32_t {
    Heart = 0,
    Speed = 1,
    Bomb = 2,
    BonusScore = 3,
    Time = 4,
    PartyPopper = 5,
    Revive = 6,
    RepairVillage = 7,
    GhostClone = 8,
    RavenousTrap = 9,
};
inline constexpr std::uint32_t card_kind_count = 10;

// A power-up card lying on the field.
struct BuffCard {
    float param_a = 0.0f;
    float param_b = 0.0f;
    CardKind kind = CardKind::Heart;
    float elapsed = 0.0f;
};

struct RavenousTrap {
    std::uint64_t owner = 0;  // player index of the hero who placed it
    bool snapped = false;
};

// Multiplies the entity's Velocity by `factor` each frame until `duration` has passed.
struct SpeedMultiplier {
    float factor = 1.0f;
    float elapsed = 0.0f;
    float duration = 0.0f;
};

// Scales the score the hero earns until `duration` has passed.
struct ScoreMultiplier {
    float elapsed = 0.0f;
    float factor = 1.0f;
    float duration = 0.0f;
};

}  // namespace game
