#pragma once
// The one place an enemy's hit points change. Every source of harm has its own entry point,
// because each reaches a slightly different set of enemies; the wounds themselves (what a hit
// does to a grooble, a mungus, a commander, a magi boss or a rock) are shared by all of them.

#include <cstdint>

#include "components/grooble_king.hpp"
#include "lumora/world.hpp"

namespace game {

struct DamageResult {
    bool registered = false;  // the target counts as hit (a swing's hit list takes it)
    bool killed = false;      // the hit brought it down
    bool hurt_king = false;   // the hit landed on the Grooble King
};

// A hero's hit box or a hammer spark deals `damage` from player `player` to `target`, by the
// component it carries: a grooble, magi boss, mungus, mungus commander, rolling rock or the
// Grooble King (whose own rule counts hits, not damage). A blow registers on an enemy it
// cannot hurt at the moment (a magi boss in its intro, a downed mungus), so a swing does not
// strike it twice; anything else is not registered.
DamageResult strike_with_blow(lumora::World& world, lumora::Entity target, std::int8_t damage,
                              std::uint64_t player);

// A sniper's shot, on an enemy that stopped it. Unlike a blow it also hurts a mungus that is
// getting up. True if it killed.
bool strike_with_shot(lumora::World& world, lumora::Entity target, std::int8_t damage,
                      std::uint64_t player);

// A bomb card's blast: a grooble takes a bite's worth, a mungus is flattened whatever its hit
// points; either is then worth half its score and 250 (a bombed enemy is worth less than one
// beaten by hand). Other enemies are untouched.
void strike_with_bomb(lumora::World& world, lumora::Entity target, std::uint64_t player);

// A ravenous trap's bite, from the trap's owner: a standing grooble, a walking mungus or a
// commander takes a bite's worth. True if it was one a trap bites.
bool strike_with_bite(lumora::World& world, lumora::Entity target, std::uint64_t owner);

// One hit on a King. It hurts only while the King swings, one point whatever the damage, and
// a second hit in the frame finds the first one's reaction pending and costs nothing. In the
// air and under ground it does not even register; otherwise it registers without harm.
DamageResult hit_grooble_king(GroobleFinalBoss& king);

}  // namespace game
