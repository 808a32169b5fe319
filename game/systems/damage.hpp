#pragma once
// Who takes how much from a hit: the damage rule of each enemy kind, shared by hit boxes,
// sparks and sniper shots.

#include <cstdint>

#include "lumora/world.hpp"

namespace game {

struct DamageResult {
    bool registered = false;  // the target counts as hit (a swing's hit list takes it)
    bool killed = false;      // the hit brought it down
    bool hurt_king = false;   // the hit landed on the Grooble King
};

// Deals `damage` from player `player` to `target`, by the component it carries: a grooble,
// magi boss, mungus, mungus commander, rolling rock or the Grooble King (whose own rule counts
// hits, not damage). Anything else is not registered.
DamageResult deal_damage(lumora::World& world, lumora::Entity target, std::int8_t damage,
                         std::uint64_t player);

}  // namespace game
