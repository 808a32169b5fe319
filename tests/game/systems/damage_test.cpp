// The sources of harm side by side: each reaches its own set of enemies, and where two reach
// the same one they wound it alike.

#include "systems/damage.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "components/enemy.hpp"

namespace {

using game::Grooble;
using game::GroobleState;
using game::MagiBoss;
using game::MagiState;
using game::Mungus;
using game::MungusState;
using lumora::Entity;
using lumora::World;

// What a source does to one target: the hit points it leaves and what it reports (a blow's
// registration, a shot's kill, a bite's bite; a bomb reports nothing).
using Source = std::function<bool(World&, Entity)>;

// In each source the last argument is the player who strikes, and the 1 before it, where there is
// one, is the damage. Only a blow returns a result of several fields; registered is the one
// compared here.
const Source blow = [](World& w, Entity e) {
    return game::strike_with_blow(w, e, 1, 1).registered;
};
const Source shot = [](World& w, Entity e) { return game::strike_with_shot(w, e, 1, 1); };
const Source bite = [](World& w, Entity e) { return game::strike_with_bite(w, e, 1); };
// The fixed false only fills the signature, so the reported column has no meaning for bomb rows
// and the hit points carry the check.
const Source bomb = [](World& w, Entity e) {
    game::strike_with_bomb(w, e, 1);
    return false;
};

// The last branch takes the entity for a MagiBoss without checking, so a further kind of target
// needs its own branch before it.
std::int8_t hp_of(const World& world, Entity entity) {
    if (const auto* grooble = world.get<Grooble>(entity)) return grooble->hp;
    if (const auto* mungus = world.get<Mungus>(entity)) return mungus->hp;
    return world.get<MagiBoss>(entity)->hp;
}

// Rows are the pairings of source and state that differ, with the hit points left and the value
// reported.
TEST(Damage, EachSourceReachesItsOwnEnemiesAndWoundsThemAlike) {
    struct Case {
        const char* name;
        std::function<Entity(World&)> target;
        Source source;
        // May be negative: a bite takes 10 and nothing stops at 0, so a mungus with 2 ends at -8
        // and a grooble with 1 at -9.
        int hp_after;
        bool reported;
    };
    const auto mungus = [](MungusState state, std::int8_t hp) {
        // Captures by value, because the inner function is called long after state and hp have
        // gone out of scope.
        return [=](World& w) { return w.spawn_with(Mungus{.state = state, .hp = hp}); };
    };
    const auto magi = [](MagiState state) {
        // Hit points stay at the default of 4, from which the mage rows count down.
        return [=](World& w) { return w.spawn_with(MagiBoss{.state = state}); };
    };
    const auto grooble = [](World& w) { return w.spawn_with(Grooble{}); };
    const Case cases[] = {
        {"a blow downs a walking mungus", mungus(MungusState::Walking, 2), blow, 1, true},
        {"a blow glances off a rising mungus", mungus(MungusState::Rising, 1), blow, 1, false},
        {"a shot fells a rising mungus", mungus(MungusState::Rising, 1), shot, 0, true},
        {"a bite takes ten from a walking mungus", mungus(MungusState::Walking, 2), bite, -8, true},
        {"a bite passes a downed mungus", mungus(MungusState::Downed, 1), bite, 1, false},
        {"a bomb flattens a mungus", mungus(MungusState::Walking, 2), bomb, 0, false},
        {"a blow registers on a mage in its intro", magi(MagiState::Intro), blow, 4, true},
        {"a blow hurts a casting mage", magi(MagiState::Casting), blow, 3, true},
        {"a shot does not kill a casting mage", magi(MagiState::Casting), shot, 3, false},
        {"a bite passes a mage", magi(MagiState::Casting), bite, 4, false},
        {"a bomb passes a mage", magi(MagiState::Casting), bomb, 4, false},
        {"a shot fells a grooble", grooble, shot, 0, true},
        {"a bite fells a grooble", grooble, bite, -9, true},
    };
    for (const Case& c : cases) {
        World world;
        const Entity target = c.target(world);
        // The strike happens inside this comparison, so it must come before the hit points are
        // read.
        EXPECT_EQ(c.source(world, target), c.reported) << c.name;
        EXPECT_EQ(hp_of(world, target), c.hp_after) << c.name;
    }
}

TEST(Damage, ABombedEnemyIsWorthHalfItsScoreAnd250EvenIfAlreadyDown) {
    World world;
    const Entity standing = world.spawn_with(Grooble{});
    const Entity dead = world.spawn_with(Grooble{.hp = 0, .state = GroobleState::Dead});
    const Entity mungus = world.spawn_with(Mungus{});
    // One bomb for each target, all credited to player 1, which the mungus then shows as its last
    // hitter.
    for (const Entity target : {standing, dead, mungus}) game::strike_with_bomb(world, target, 1);
    // Half of 1000 plus 250 is 750; for the mungus, half of 1250 plus 250 is 875. The dead grooble
    // gets the lower score as well, though its hit points and state are left alone.
    EXPECT_EQ(world.get<Grooble>(standing)->score, 750u);
    EXPECT_EQ(world.get<Grooble>(standing)->state, GroobleState::Dead);
    EXPECT_EQ(world.get<Grooble>(dead)->score, 750u);
    EXPECT_EQ(world.get<Grooble>(dead)->hp, 0);  // no second wound
    EXPECT_EQ(world.get<Mungus>(mungus)->score, 875u);
    EXPECT_EQ(world.get<Mungus>(mungus)->last_hitter, 1u);
}

}  // namespace
