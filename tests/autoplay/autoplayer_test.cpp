// The autoplayer's choices on small hand-made fields: the player the end-to-end runs rely on
// must swing in time, keep out of reach, share the enemies between two heroes and walk home
// when the field is clear.

#include "support/autoplayer.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using game::Facing;
using test_support::Buttons;
using test_support::Field;
using test_support::FieldThing;
using test_support::HeroView;

// The sowmire hero's boxes as the shipped data gives them.
HeroView hero_at(float x, float y, Facing facing = Facing::Right, std::uint64_t player = 0) {
    HeroView hero{.player = player, .x = x, .y = y, .facing = facing, .can_act = true};
    // One box on each side of the hero: above, below, left and right, with the centre first and
    // the half sizes after. The right one spans x + 5 to x + 23.
    hero.hitboxes = {{{0, 13, 9, 8}, {0, -14, 9, 7}, {-14, -2, 9, 7}, {14, -2, 9, 7}}};
    hero.body = {0, -4, 5, 3};
    return hero;
}

// Enemies come from the right, so vx is negative. The box spans x - 6 to x + 6: at x 31 its near
// edge is 25, just 2 beyond the right-hand box of a hero at 0, a gap closed in 0.08 seconds at
// this speed.
FieldThing grooble_at(float x, float y, float vx = -25.0f) {
    return {.x = x,
            .y = y,
            .vx = vx,
            .box_y = -2.0f,
            .half_w = 6.0f,
            .half_h = 4.0f,
            .wanted = true,
            .attackable = true,
            .harmful = true};
}

// Faster than a grooble, and wanted stays at its default. The box sits 2 above y, so a rock at y
// -4 covers -7 to 3, which takes in the body (-7 to -1) of a hero at 0.
FieldThing rock_at(float x, float y) {
    return {.x = x,
            .y = y,
            .vx = -65.0f,
            .box_y = 2.0f,
            .half_w = 8.0f,
            .half_h = 5.0f,
            .attackable = true,
            .harmful = true};
}

struct Case {
    const char* what;
    HeroView hero;
    std::vector<FieldThing> enemies;
    std::vector<Field::Beam> beams;
    bool attack;
    Buttons expected_moves;  // attack and fast-forward are not compared here
};

TEST(Autoplayer, ChoosesTheSwingTheDodgeOrTheWalkTheFieldCallsFor) {
    // Each row is a field and the answer expected for it. In the bottom-wall row the rock covers y
    // -76 to -66 and the hero's body -85 to -79: they already miss by 3, and a step up would bring
    // them together.
    const std::vector<Case> cases{
        {"a grooble walking into reach is met with a swing",
         hero_at(0, 0),
         {grooble_at(31, 0)},
         {},
         true,
         {}},
        {"facing away, the swing turns to it in the same press",
         hero_at(0, 0, Facing::Left),
         {grooble_at(31, 0)},
         {},
         true,
         {.right = true}},
        {"a grooble too far off is walked up to, not swung at",
         hero_at(0, 0),
         {grooble_at(80, 0)},
         {},
         false,
         {.right = true}},
        {"a grooble about to touch the hero is dodged, away and back",
         hero_at(0, 0),
         {grooble_at(9, 2)},
         {},
         false,
         {.down = true, .left = true}},
        {"a rock rolling down the hero's lane is dodged early",
         hero_at(0, 0),
         {rock_at(45, -4)},
         {},
         false,
         {.down = true, .left = true}},
        {"against the bottom wall the hero does not step up into the rock's lane",
         hero_at(0, -78),
         {rock_at(45, -73)},
         {},
         false,
         {.left = true}},
        {"in a magi's beam the hero steps out of its band",
         hero_at(0, 10),
         {},
         {{.y = 8.0f, .x_end = 110.0f}},
         false,
         {.down = true}},
        {"with nothing on the field the hero walks home",
         hero_at(40, 40),
         {},
         {},
         false,
         {.down = true, .left = true}},
    };
    for (const Case& c : cases) {
        Field field;
        field.heroes = {c.hero};
        field.enemies = c.enemies;
        field.beams = c.beams;
        const auto targets = test_support::assign_targets(field);
        // Each hero gets an index into enemies, or nothing when there is no one to go for, as in
        // the beam and empty-field rows; decide then gets a null target. The pointer holds as long
        // as field.enemies is unchanged.
        const FieldThing* target = targets[0] ? &field.enemies[*targets[0]] : nullptr;
        const Buttons b = test_support::decide(field, c.hero, target);
        EXPECT_EQ(b.attack, c.attack) << c.what;
        EXPECT_EQ(b.up, c.expected_moves.up) << c.what;
        EXPECT_EQ(b.down, c.expected_moves.down) << c.what;
        EXPECT_EQ(b.left, c.expected_moves.left) << c.what;
        EXPECT_EQ(b.right, c.expected_moves.right) << c.what;
    }
}

TEST(Autoplayer, TwoHeroesTakeTwoEnemiesTheOneNearestTheVillageFirst) {
    Field field;
    field.heroes = {hero_at(-60, 30), hero_at(-60, -30, Facing::Right, 1)};
    // Lower x is nearer the village, so the order is index 1 (-20), 0 (60), 2 (100). The second
    // hero is expected to take index 0 although index 2 stands at its own y of -30.
    field.enemies = {grooble_at(60, 30), grooble_at(-20, 30), grooble_at(100, -30)};
    const auto targets = test_support::assign_targets(field);
    // Stops the test here if the count is wrong, as the next lines index both entries.
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0], std::optional<std::size_t>(1)) << "the grooble nearest the village";
    EXPECT_EQ(targets[1], std::optional<std::size_t>(0)) << "the next one, not the same";

    field.enemies = {grooble_at(60, 30)};
    const auto shared = test_support::assign_targets(field);
    EXPECT_EQ(shared[0], shared[1]) << "with one enemy left both go for it";
}

}  // namespace
