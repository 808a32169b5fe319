// The player's answers to the Grooble King on hand-made fields: the story run wins the fight
// only if the hero is out of the hammer's reach when it falls, strikes while it sits in the
// ground, keeps clear of him otherwise and holds a lane between his rocks.

#include "support/king_tactics.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "components/enemy.hpp"
#include "components/grooble_king.hpp"

namespace {

using game::Facing;
using game::KingState;
using test_support::Buttons;
using test_support::HeroView;

// The facing matters in one row only: the strike case passes Left so that the expected right press
// proves the turn towards the King. can_act is set in every view, so no row covers a hero who is
// unable to act.
HeroView hero_at(float x, float y, Facing facing = Facing::Right) {
    HeroView hero{.x = x, .y = y, .facing = facing, .can_act = true};
    hero.body = {0, -4, 5, 3};
    return hero;
}

struct Case {
    const char* what;
    KingState state;
    // Read against the swing_time of 0.8 given to the King below: 0.05 leaves 0.75 s, 0.3 leaves
    // 0.5 s and 0.65 leaves 0.15 s. Rows in other states pass 0.
    float swing_elapsed;  // of the 0.8 s swing
    HeroView hero;
    std::vector<lumora::Position> rocks;
    // True in the strike row alone, so the other rows also check that the hero holds his swing.
    bool attack;
    // All four directions are compared, so a row must name each one it expects; an empty list
    // stands for a hero who holds still.
    Buttons expected_moves;  // attack and fast-forward are not compared here
};

TEST(KingTactics, OutOfReachAsTheHammerFallsInToStrikeAndClearOfHimOtherwise) {
    const std::vector<Case> cases{
        {"at his side as he winds up, the hero backs out of the slash",
         KingState::WindingUp,
         0.0f,
         hero_at(-22, 2),
         {},
         false,
         {.left = true}},
        {"above him as he winds up, the hero backs out upwards",
         KingState::WindingUp,
         0.0f,
         hero_at(0, 26),
         {},
         false,
         {.up = true}},
        {"out of reach when the hammer falls, the hero steps in",
         KingState::Swinging,
         0.05f,
         hero_at(-36, 2),
         {},
         false,
         {.right = true}},
        {"at the strike point, the hero turns to him and swings",
         KingState::Swinging,
         0.3f,
         hero_at(-27, 2, Facing::Left),
         {},
         true,
         {.right = true}},
        {"a swing that would land after the hammer comes up is not started",
         KingState::Swinging,
         0.65f,
         hero_at(-27, 2),
         {},
         false,
         {}},
        {"his shadow close by, the hero moves away",
         KingState::Tracking,
         0.0f,
         hero_at(-10, 0),
         {},
         false,
         {.left = true}},
        {"chasing, he is let come: the wind-up starts at his sensors",
         KingState::Chasing,
         0.0f,
         hero_at(-60, 0),
         {},
         false,
         {}},
        {"as he sinks, the hero finds the lane between the rows of rocks",
         KingState::Sinking,
         0.0f,
         hero_at(-50, 5),
         {},
         false,
         {.down = true}},
        {"rocks still coming, the hero keeps away from him only along its lane",
         KingState::Tracking,
         0.0f,
         hero_at(-5, -22.5f),
         {{150, 0}, {150, -40}},
         false,
         {.left = true}},
    };
    // Each row builds its own stage, so no King or rock carries over into the next one.
    for (const Case& c : cases) {
        game::WaveDefenseState stage;
        game::GroobleFinalBoss king{
            .swing_elapsed = c.swing_elapsed, .swing_time = 0.8f, .hp = 8, .state = c.state};
        // With the King at the origin, a hero's position is also his offset from him: at x -27 he
        // stands 27 to the left, and right leads towards the King.
        stage.world.spawn_with(king, lumora::Position{0, 0});
        // Only the last row has rocks, at y 0 and -40; the hero at -22.5 is already near the
        // middle, -20, so no up or down is expected.
        for (const lumora::Position& at : c.rocks) {
            stage.world.spawn_with(game::RollingRock{}, at);
        }
        const std::optional<Buttons> b = test_support::face_the_king(stage, {}, c.hero);
        // An assertion, since the lines below dereference the result; a failure here ends the test
        // and skips the remaining rows, while a wrong button only marks its own row.
        ASSERT_TRUE(b.has_value()) << c.what;
        EXPECT_EQ(b->attack, c.attack) << c.what;
        EXPECT_EQ(b->up, c.expected_moves.up) << c.what;
        EXPECT_EQ(b->down, c.expected_moves.down) << c.what;
        EXPECT_EQ(b->left, c.expected_moves.left) << c.what;
        EXPECT_EQ(b->right, c.expected_moves.right) << c.what;
    }
}

// An empty result means the tactic has no answer, which is distinct from an answer with no button
// pressed.
TEST(KingTactics, WithoutAKingTheGeneralPlayLeads) {
    game::WaveDefenseState stage;
    EXPECT_FALSE(test_support::face_the_king(stage, {}, hero_at(0, 0)).has_value());
}

}  // namespace
