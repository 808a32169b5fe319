/*
 * Checks the depth sort, the position trackers and the lifetimes on small hand-built worlds, with
 * no stage or engine around them. Each test spawns bare components, calls a rule directly and
 * reads the result back from the same world, so what one call leaves behind is the input of the
 * next.
 */
#include "systems/component_rules.hpp"

#include <gtest/gtest.h>

#include "components/actor.hpp"
#include "lumora/aseprite.hpp"
#include "lumora/label.hpp"

namespace {

using lumora::Position;

TEST(ComponentRules, DepthSortDrawsLowerEntitiesOverHigherOnesWithAZPerDrawable) {
    lumora::World world;
    const auto high = world.spawn_with(Position{0, 50}, game::YSortKey{}, lumora::Sprite{});
    // Two drawables on one entity take two numbers in a row, sprite first and label on top, so no
    // other entity can slip between them.
    const auto low =
        world.spawn_with(Position{0, -50}, game::YSortKey{}, lumora::Sprite{}, lumora::Label{});
    // Equal heights keep the order of spawning; x plays no part.
    const auto tie_first = world.spawn_with(Position{5, 0}, game::YSortKey{}, lumora::Sprite{});
    const auto tie_second = world.spawn_with(Position{-5, 0}, game::YSortKey{}, lumora::Sprite{});
    game::sort_by_depth(world);
    EXPECT_EQ(world.get<lumora::Sprite>(high)->z_index, 1001.0f);
    EXPECT_EQ(world.get<lumora::Sprite>(tie_first)->z_index, 1002.0f);
    EXPECT_EQ(world.get<lumora::Sprite>(tie_second)->z_index, 1003.0f);
    EXPECT_EQ(world.get<lumora::Sprite>(low)->z_index, 1004.0f);
    EXPECT_EQ(world.get<lumora::Label>(low)->z_index, 1005.0f);
}

TEST(ComponentRules, TrackersFollowAndGoWithTheirTargetAndLifetimesEnd) {
    lumora::World world;
    const auto target = world.spawn_with(Position{10, 20});
    // The offset is added to the target's place: (10 + 1, 20 - 1).
    const auto follower = world.spawn_with(Position{}, game::PositionTracker{target, 1, -1});
    game::run_position_trackers(world);
    EXPECT_EQ(*world.get<Position>(follower), (Position{11, 19}));
    (void)world.despawn(target);
    game::run_position_trackers(world);
    EXPECT_FALSE(world.contains(follower));

    const auto instant = world.spawn_with(game::EntityLifetime{.lifetime = 0.0f});
    const auto lasting = world.spawn_with(game::EntityLifetime{.lifetime = 1.0f});
    game::run_lifetimes(world, 0.5f);
    EXPECT_FALSE(world.contains(instant));
    EXPECT_TRUE(world.contains(lasting));
}

}  // namespace
