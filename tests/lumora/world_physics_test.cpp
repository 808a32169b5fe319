// The World's physics: bodies and colliders on real Box2D, the step's Position authority,
// the overlap and contact lists, despawn and remove body, and the box shape cast.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "lumora/physics.hpp"
#include "lumora/world.hpp"

namespace {

using lumora::BodyDescription;
using lumora::BodyHandle;
using lumora::BodyKind;
using lumora::ColliderDescription;
using lumora::ColliderHandle;
using lumora::CollisionGroups;
using lumora::Entity;
using lumora::Position;
using lumora::ShapeCast;
using lumora::Vec2;
using lumora::World;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// Step length in seconds, 30 steps to a second. Tests that want round distances pass 0.5 instead,
// and those that only need bodies placed pass 0.
constexpr float frame = 1.0f / 30.0f;

// Half extents count from the centre, so the default box is 16 x 16 and two of them overlap when
// their centres are less than 16 apart on both axes.
ColliderDescription sensor_box(Vec2 half_extents = {8, 8}) {
    return {.half_extents = half_extents, .sensor = true};
}

class WorldPhysics : public testing::Test {
protected:
    // An entity at `at` with a body and one box collider.
    Entity spawn_box(Vec2 at, BodyDescription body = {}, ColliderDescription collider = {}) {
        // The Position has to be there first, because build_body refuses an entity without one.
        // With the default descriptions the result is a dynamic body with a solid 16 x 16 box.
        const Entity entity = world.spawn_with(Position{at.x, at.y});
        const lumora::Result<BodyHandle> handle = world.build_body(entity, body);
        EXPECT_TRUE(handle.has_value());
        // The checks here do not stop the function, as a fatal one cannot be used where a value is
        // returned, so the handle is tested again before it is read.
        if (handle) {
            EXPECT_TRUE(world.build_collider(*handle, collider).has_value());
        }
        return entity;
    }

    Position position_of(Entity entity) { return *world.get<Position>(entity); }
    // Writes the component only. The body, its overlap lists and the shape casts learn of the new
    // place at the next step_physics.
    void move_to(Entity entity, Position to) { *world.get<Position>(entity) = to; }
    BodyHandle body(Entity entity) { return *world.get<BodyHandle>(entity); }

    World world;
};

TEST_F(WorldPhysics, BuildingABodyWithoutAPositionFailsAndAddsNothing) {
    const Entity bare = world.spawn();
    const auto built = world.build_body(bare, {});
    ASSERT_FALSE(built.has_value());
    EXPECT_EQ(built.error().message, "Unable to build a body for an entity without a position");
    // A refused build must leave no trace: neither a handle on the entity nor a body or collider
    // in the world.
    EXPECT_FALSE(world.has<BodyHandle>(bare));
    EXPECT_FALSE(world.body_of(bare).has_value());
    EXPECT_THAT(world.colliders_of(bare), IsEmpty());
    EXPECT_THAT(world.collider_bounds(), IsEmpty());
}

TEST_F(WorldPhysics, BuildingABodyRecordsItOnTheEntity) {
    const Entity entity = world.spawn_with(Position{10, 20});
    const auto built = world.build_body(entity, {.kind = BodyKind::Kinematic});
    ASSERT_TRUE(built.has_value());
    ASSERT_NE(world.get<BodyHandle>(entity), nullptr);
    // The handle can be reached in two ways, as a component and through body_of, and the two must
    // agree.
    EXPECT_EQ(*world.get<BodyHandle>(entity), *built);
    EXPECT_EQ(world.body_of(entity), *built);
    EXPECT_EQ(world.body_kind(*built), BodyKind::Kinematic);

    // A second body would leave the first one simulated and unreachable.
    const auto again = world.build_body(entity, {});
    ASSERT_FALSE(again.has_value());
    EXPECT_EQ(again.error().message, "Unable to build a second body for an entity");
    EXPECT_EQ(world.body_of(entity), *built);
}

TEST_F(WorldPhysics, BodyAndColliderDescriptionsOutOfRangeAreRefused) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const Entity lost = world.spawn_with(Position{nan, 0});
    EXPECT_FALSE(world.build_body(lost, {}).has_value());
    EXPECT_FALSE(world.has<BodyHandle>(lost));
    const Entity fast = world.spawn_with(Position{0, 0});
    EXPECT_FALSE(world.build_body(fast, {.linear_velocity = {nan, 0}}).has_value());

    const Entity entity = world.spawn_with(Position{0, 0});
    const BodyHandle handle = *world.build_body(entity, {});
    // Each row breaks a single rule and leaves the other fields valid, so a failure points at one
    // check. The extent of 0.1 is positive but still refused, which shows that the lower limit
    // lies above zero.
    const std::vector<ColliderDescription> refused = {
        {.half_extents = {0, 8}},
        {.half_extents = {8, -1}},
        {.half_extents = {nan, 8}},
        {.half_extents = {0.1f, 8}},
        {.translation = {nan, 0}},
        {.friction = -1},
        {.density = std::numeric_limits<float>::infinity()},
    };
    for (const ColliderDescription& description : refused) {
        const auto built = world.build_collider(handle, description);
        ASSERT_FALSE(built.has_value());
        EXPECT_THAT(built.error().message, testing::StartsWith("Unable to build a collider"));
    }
    // None of the refusals may leave a half-built collider on the body.
    EXPECT_THAT(world.colliders_of(entity), IsEmpty());
}

TEST_F(WorldPhysics, CollidersAreListedInBuildOrderWithTheirBounds) {
    const Entity entity = world.spawn_with(Position{100, 50});
    const BodyHandle handle = *world.build_body(entity, {});
    const ColliderHandle first = *world.build_collider(handle, {.half_extents = {8, 4}});
    const ColliderHandle second = *world.build_collider(
        handle, {.half_extents = {3, 5}, .translation = {0, 10}, .sensor = true, .groups = {4, 9}});
    EXPECT_THAT(world.colliders_of(entity), ElementsAre(first, second));

    const auto bounds = world.collider_bounds();
    ASSERT_EQ(bounds.size(), 2u);
    EXPECT_EQ(bounds[0].entity, entity);
    EXPECT_EQ(bounds[0].collider, first);
    EXPECT_EQ(bounds[0].centre, (Vec2{100, 50}));
    EXPECT_EQ(bounds[0].half_extents, (Vec2{8, 4}));
    EXPECT_EQ(bounds[1].collider, second);
    // A collider's centre is the body's position plus its translation: (100, 50) + (0, 10).
    EXPECT_EQ(bounds[1].centre, (Vec2{100, 60}));
    EXPECT_EQ(bounds[1].half_extents, (Vec2{3, 5}));
    EXPECT_FALSE(bounds[0].sensor);
    EXPECT_EQ(bounds[0].groups, lumora::CollisionGroups{});
    EXPECT_TRUE(bounds[1].sensor);
    EXPECT_EQ(bounds[1].groups, (lumora::CollisionGroups{4, 9}));

    // The bounds follow the body.
    move_to(entity, {-20, 0});
    // A step of zero length carries the new Position to the body without simulating any time, so
    // the centre is exactly (-20, 0) + (0, 10).
    world.step_physics(0.0f);
    EXPECT_EQ(world.collider_bounds()[1].centre, (Vec2{-20, 10}));
}

TEST_F(WorldPhysics, CollidersOnAStaleBodyHandleAreRefused) {
    const Entity entity = spawn_box({0, 0});
    // Copied before the removal, since remove_body also takes the component off the entity.
    const BodyHandle stale = body(entity);
    ASSERT_TRUE(world.remove_body(entity).has_value());
    const auto built = world.build_collider(stale, {});
    ASSERT_FALSE(built.has_value());
    EXPECT_EQ(built.error().message, "Unable to build a collider for a body that does not exist");
    // A default handle names no body and is refused in the same way as a stale one.
    EXPECT_FALSE(world.build_collider(BodyHandle{}, {}).has_value());
}

TEST_F(WorldPhysics, SensorsEnterAndLeaveEachOthersOverlapLists) {
    // Both boxes reach 8 px from their centres, so they overlap below a distance of 16: not at
    // 100, then at 10, and no longer at 40.
    const Entity a = spawn_box({0, 0}, {}, sensor_box());
    const Entity b = spawn_box({100, 0}, {}, sensor_box());
    world.step_physics(frame);
    EXPECT_THAT(world.overlapping_entities(a), IsEmpty());

    move_to(b, {10, 0});
    world.step_physics(frame);
    EXPECT_THAT(world.overlapping_entities(a), ElementsAre(b));
    EXPECT_THAT(world.overlapping_entities(b), ElementsAre(a));
    // Meetings with a sensor go to the overlap lists alone; the touching lists are for solid
    // contacts.
    EXPECT_THAT(world.touching_entities(a), IsEmpty());

    // Still overlapping: no new start, no duplicate.
    world.step_physics(frame);
    EXPECT_THAT(world.overlapping_entities(a), ElementsAre(b));

    move_to(b, {40, 0});
    world.step_physics(frame);
    EXPECT_THAT(world.overlapping_entities(a), IsEmpty());
    EXPECT_THAT(world.overlapping_entities(b), IsEmpty());
}

TEST_F(WorldPhysics, ASensorAgainstASolidColliderGoesToTheOverlapLists) {
    const Entity sensor = spawn_box({0, 0}, {}, sensor_box());
    const Entity solid = spawn_box({4, 0});
    world.step_physics(frame);
    EXPECT_THAT(world.overlapping_entities(sensor), ElementsAre(solid));
    EXPECT_THAT(world.overlapping_entities(solid), ElementsAre(sensor));
    EXPECT_THAT(world.touching_entities(solid), IsEmpty());
    // A sensor never pushes.
    EXPECT_EQ(position_of(solid), (Position{4, 0}));
}

TEST_F(WorldPhysics, TwoCollidersMeetingOneEntityListItTwice) {
    const Entity twin = world.spawn_with(Position{0, 0});
    const BodyHandle handle = *world.build_body(twin, {});
    // This box covers x from -4 to 4 and the next one 2 to 10. The other entity's box covers -1 to
    // 7, so it overlaps both at once.
    ASSERT_TRUE(world.build_collider(handle, sensor_box({4, 4})).has_value());
    ASSERT_TRUE(
        world
            .build_collider(handle, {.half_extents = {4, 4}, .translation = {6, 0}, .sensor = true})
            .has_value());
    const Entity other = spawn_box({3, 0}, {}, sensor_box({4, 4}));
    world.step_physics(frame);
    // The lists hold one entry for each pair of colliders and not one for each entity, so code
    // that counts entities must allow for repeats.
    EXPECT_THAT(world.overlapping_entities(other), ElementsAre(twin, twin));
    EXPECT_THAT(world.overlapping_entities(twin), ElementsAre(other, other));

    move_to(other, {100, 0});
    world.step_physics(frame);
    // Both entries have to go. Dropping one per entity would leave the pair listed as overlapping
    // after they part.
    EXPECT_THAT(world.overlapping_entities(other), IsEmpty());
    EXPECT_THAT(world.overlapping_entities(twin), IsEmpty());
}

TEST_F(WorldPhysics, ADynamicBodyPushesAnotherAndBothListTheContact) {
    // At 120 px/s the pusher moves 4 px a step and has a gap of 40 - 16 = 24 px to close, so
    // contact comes well within the 30 steps.
    const Entity pusher = spawn_box({0, 0}, {.linear_velocity = {120, 0}});
    const Entity pushed = spawn_box({40, 0});
    bool touched = false;
    for (int i = 0; i < 30; ++i) {
        // What the game's body sync does each frame: keep the pusher's velocity.
        ASSERT_TRUE(world.set_linear_velocity(body(pusher), {120, 0}).has_value());
        world.step_physics(frame);
        if (!world.touching_entities(pushed).empty()) {
            // Without this flag the checks inside the branch would pass unnoticed if the boxes
            // never met.
            touched = true;
            EXPECT_THAT(world.touching_entities(pushed), ElementsAre(pusher));
            EXPECT_THAT(world.touching_entities(pusher), ElementsAre(pushed));
        }
    }
    EXPECT_TRUE(touched);
    EXPECT_GT(position_of(pushed).x, 60.0f);
    EXPECT_THAT(world.overlapping_entities(pushed), IsEmpty());
    // The boxes never pass through each other.
    EXPECT_GE(position_of(pushed).x - position_of(pusher).x, 15.0f);

    // Pulled apart, the contact ends for both.
    move_to(pusher, {-200, 0});
    ASSERT_TRUE(world.set_linear_velocity(body(pusher), {0, 0}).has_value());
    // Moving the body away by its Position must end the contact in this very step, in both lists.
    world.step_physics(frame);
    EXPECT_THAT(world.touching_entities(pushed), IsEmpty());
    EXPECT_THAT(world.touching_entities(pusher), IsEmpty());
}

TEST_F(WorldPhysics, SettingThePositionPlacesTheBodyWhateverItsVelocity) {
    const Entity entity = spawn_box({0, 0}, {.linear_velocity = {60, -30}});
    // Half a second at (60, -30) px/s is a move of (30, -15).
    world.step_physics(0.5f);
    EXPECT_NEAR(position_of(entity).x, 30.0f, 1e-3f);
    EXPECT_NEAR(position_of(entity).y, -15.0f, 1e-3f);

    move_to(entity, {100, 50});
    world.step_physics(0.0f);
    EXPECT_EQ(position_of(entity), (Position{100, 50}));
    // The step starts from the new Position and keeps the velocity.
    world.step_physics(0.5f);
    // Half a second more from the new place: 100 + 30 and 50 - 15. The velocity given at the start
    // has outlived the move.
    EXPECT_NEAR(position_of(entity).x, 130.0f, 1e-3f);
    EXPECT_NEAR(position_of(entity).y, 35.0f, 1e-3f);
}

TEST_F(WorldPhysics, BodiesAtRestForLongStillMeetWhenMovedByPosition) {
    // Long enough for a physics that puts resting bodies to sleep to have done so.
    const Entity hitbox = spawn_box({0, 0}, {}, sensor_box());
    const Entity target = spawn_box({100, 0}, {}, sensor_box());
    // Three seconds of simulated rest. Afterwards only the hitbox is moved, to within 5 px, and
    // the target, which nobody touched, must list it all the same.
    for (int i = 0; i < 90; ++i) world.step_physics(frame);

    move_to(hitbox, {95, 0});
    world.step_physics(frame);
    EXPECT_THAT(world.overlapping_entities(target), ElementsAre(hitbox));
}

TEST_F(WorldPhysics, AZeroDeltaStepStillPlacesBodiesAndReportsMeetings) {
    // The high velocity would show at once if a step let any time pass. The coordinates are exact
    // in binary, so they can be compared for equality after the round trip through the physics.
    const Entity a = spawn_box({0.25f, -3.5f}, {.linear_velocity = {500, 500}}, sensor_box());
    const Entity b = spawn_box({12.75f, 0}, {.kind = BodyKind::Fixed}, sensor_box());
    // Negative and NaN deltas are treated like zero: bodies are placed and meetings found, but
    // nothing travels.
    for (float delta : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        world.step_physics(delta);
        EXPECT_EQ(position_of(a), (Position{0.25f, -3.5f}));
        EXPECT_EQ(position_of(b), (Position{12.75f, 0}));
    }
    EXPECT_THAT(world.overlapping_entities(a), ElementsAre(b));
}

TEST_F(WorldPhysics, AFastBodyTravelsItsWholeDistance) {
    // 300 px/s is 10 px per 1/30 s step: far past Box2D's cap of 2 units per step, had
    // the world handed it pixels as metres.
    const Entity runner = spawn_box({0, 0}, {.linear_velocity = {300, 0}});
    for (int i = 0; i < 10; ++i) world.step_physics(frame);
    // Ten steps of 10 px each.
    EXPECT_NEAR(position_of(runner).x, 100.0f, 0.01f);
    EXPECT_NEAR(position_of(runner).y, 0.0f, 0.01f);
    // The velocity is handed back in pixels per second, the unit it was given in, with no rounding
    // from the conversion.
    EXPECT_EQ(world.linear_velocity(body(runner)), (Vec2{300, 0}));
}

TEST_F(WorldPhysics, AKinematicBodyGoesExactlyWhereItsPositionSaysAndPushes) {
    const Entity mover = spawn_box({0, 0}, {.kind = BodyKind::Kinematic});
    const Entity pushed = spawn_box({20, 0});
    for (int i = 1; i <= 20; ++i) {
        // The gap is 20 - 16 = 4 px and the mover advances 3 px a step, so it reaches the box on
        // the second step and pushes from then on.
        move_to(mover, {3.0f * static_cast<float>(i), 0});
        world.step_physics(frame);
        EXPECT_EQ(position_of(mover), (Position{3.0f * static_cast<float>(i), 0}));
    }
    // It moved 60 px into the pushed box's place, so the box was shoved ahead of it.
    EXPECT_GT(position_of(pushed).x, 70.0f);
    // A velocity does not move a kinematic body: only its Position does.
    ASSERT_TRUE(world.set_linear_velocity(body(mover), {500, 0}).has_value());
    world.step_physics(frame);
    EXPECT_EQ(position_of(mover), (Position{60, 0}));

    // Even a jump past the physics' per-step movement cap lands exactly.
    move_to(mover, {-300.3f, 0.1f});
    world.step_physics(frame);
    EXPECT_EQ(position_of(mover), (Position{-300.3f, 0.1f}));
}

TEST_F(WorldPhysics, BodiesThatAreNotDynamicNeverMeetEachOther) {
    // The two boxes overlap from the start, with centres 2 px apart, so the empty lists below come
    // from the kinds of body and not from the distance.
    const Entity fixed = spawn_box({0, 0}, {.kind = BodyKind::Fixed}, sensor_box());
    const Entity kinematic = spawn_box({2, 0}, {.kind = BodyKind::Kinematic});
    world.step_physics(frame);
    EXPECT_THAT(world.overlapping_entities(fixed), IsEmpty());
    EXPECT_THAT(world.touching_entities(kinematic), IsEmpty());

    const Entity dynamic = spawn_box({-2, 0}, {}, sensor_box());
    world.step_physics(frame);
    // One dynamic side is enough for a meeting, with a fixed as well as a kinematic body. The
    // order of the two is left open.
    EXPECT_THAT(world.overlapping_entities(dynamic), UnorderedElementsAre(fixed, kinematic));
}

TEST_F(WorldPhysics, CollisionGroupsMeetOnlyWhenBothSidesAccept) {
    struct Case {
        std::string what;
        CollisionGroups a;
        CollisionGroups b;
        bool meet;
    };
    // Each pair is memberships, then filter. Two colliders meet when the memberships of each share
    // a bit with the filter of the other. Player and enemy: 2 & 11 = 2 and 4 & 5 = 4, so they
    // meet. Hitbox and player: 1 & 5 = 1 but 2 & 5 = 0, so one refusal is enough to keep them
    // apart.
    const CollisionGroups player{2, 5}, enemy{4, 11}, card{1, 2}, wall{1, 2}, hitbox{1, 5},
        village{8, 5};
    const std::vector<Case> cases = {
        {"player and card", player, card, true},
        {"player and enemy", player, enemy, true},
        {"player and wall", player, wall, true},
        {"enemy and wall", enemy, wall, false},
        {"enemy and card", enemy, card, false},
        {"hitbox and enemy", hitbox, enemy, true},
        {"hitbox and player", hitbox, player, false},
        {"village and enemy", village, enemy, true},
        {"village and player", village, player, false},
        {"default and anything", {}, enemy, true},
        {"no memberships", {0, CollisionGroups::all}, {}, false},
    };
    for (const Case& c : cases) {
        // A world of its own for each case, so that bodies from earlier cases cannot appear in the
        // lists.
        World groups_world;
        const Entity a = groups_world.spawn_with(Position{0, 0});
        const Entity b = groups_world.spawn_with(Position{5, 0});
        ASSERT_TRUE(groups_world.build_collider(*groups_world.build_body(a, {}),
                                                {.sensor = true, .groups = c.a}));
        ASSERT_TRUE(groups_world.build_collider(*groups_world.build_body(b, {}),
                                                {.sensor = true, .groups = c.b}));
        groups_world.step_physics(frame);
        // Checked from both sides, because a meeting listed by only one of the two would be wrong
        // as well.
        EXPECT_EQ(!groups_world.overlapping_entities(a).empty(), c.meet) << c.what;
        EXPECT_EQ(!groups_world.overlapping_entities(b).empty(), c.meet) << c.what;
    }
}

TEST_F(WorldPhysics, AWallStopsWhatItAcceptsAndLetsTheRestThrough) {
    const CollisionGroups player{2, 5}, enemy{4, 11}, wall{1, 2};
    // It spans x from 42 to 58 and y from -100 to 100, so both walkers have to cross it. The wall
    // accepts the player, but for the enemy 4 & 2 = 0.
    const Entity barrier =
        spawn_box({50, 0}, {.kind = BodyKind::Fixed}, {.half_extents = {8, 100}, .groups = wall});
    const Entity hero = spawn_box({0, 0}, {}, {.half_extents = {8, 8}, .groups = player});
    // Player and enemy groups accept each other, so the 40 px between the lanes is what keeps
    // these two from touching.
    const Entity grooble = spawn_box({0, 40}, {}, {.half_extents = {8, 8}, .groups = enemy});
    bool hero_touched_wall = false;
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(world.set_linear_velocity(body(hero), {60, 0}).has_value());
        ASSERT_TRUE(world.set_linear_velocity(body(grooble), {60, 0}).has_value());
        world.step_physics(frame);
        // Gathered over all the steps, so the test does not depend on which of them has the
        // contact.
        hero_touched_wall |= !world.touching_entities(barrier).empty();
        EXPECT_THAT(world.touching_entities(grooble), IsEmpty());
    }
    EXPECT_TRUE(hero_touched_wall);
    // The hero is held with its centre near 50 - 16 = 34, while the other walks its full 60 steps
    // of 2 px to 120.
    EXPECT_LT(position_of(hero).x, 35.0f);
    EXPECT_NEAR(position_of(grooble).x, 120.0f, 0.01f);
    EXPECT_EQ(position_of(barrier), (Position{50, 0}));
}

TEST_F(WorldPhysics, DespawnCleansTheListsOfEverythingItTouched) {
    const Entity gone = spawn_box({0, 0}, {}, sensor_box());
    const Entity sensor_neighbour = spawn_box({5, 0}, {}, sensor_box());
    const Entity solid_neighbour = spawn_box({0, 40}, {.linear_velocity = {0, -200}});
    // A second, solid collider 20 px above the sensor, so that the entity has an overlap and a
    // contact at the same time. It covers y from 12 to 28 and stays clear of the sensor neighbour,
    // which ends at 8.
    ASSERT_TRUE(world.build_collider(body(gone), {.half_extents = {8, 8}, .translation = {0, 20}}));
    // The solid neighbour comes down at about 6.7 px a step over a gap of 32 - 28 = 4 px. The loop
    // ends at the first contact, and its limit keeps a missed contact from running on.
    for (int i = 0; i < 10 && world.touching_entities(gone).empty(); ++i) {
        world.step_physics(frame);
    }
    ASSERT_THAT(world.overlapping_entities(sensor_neighbour), ElementsAre(gone));
    ASSERT_THAT(world.touching_entities(solid_neighbour), ElementsAre(gone));
    // The handles are copied while the entity still has them; after the despawn they serve to show
    // that old handles reach nothing.
    const BodyHandle stale = body(gone);
    const std::vector<ColliderHandle> stale_colliders = world.colliders_of(gone);

    ASSERT_TRUE(world.despawn(gone).has_value());
    // In the same call, before any step.
    EXPECT_THAT(world.overlapping_entities(sensor_neighbour), IsEmpty());
    EXPECT_THAT(world.touching_entities(solid_neighbour), IsEmpty());
    EXPECT_THAT(world.overlapping_entities(gone), IsEmpty());
    EXPECT_THAT(world.colliders_of(gone), IsEmpty());
    // Reading through a stale handle gives an empty result and writing gives an error, so holders
    // of old handles can notice.
    EXPECT_FALSE(world.body_kind(stale).has_value());
    EXPECT_FALSE(world.set_linear_velocity(stale, {1, 1}).has_value());

    // Its body is gone from the simulation: nothing meets it any more, and no event
    // about it turns up later.
    world.step_physics(frame);
    EXPECT_THAT(world.overlapping_entities(sensor_neighbour), IsEmpty());
    EXPECT_THAT(world.touching_entities(solid_neighbour), IsEmpty());
    for (const auto& bounds : world.collider_bounds()) {
        EXPECT_NE(bounds.entity, gone);
        EXPECT_THAT(stale_colliders, testing::Not(testing::Contains(bounds.collider)));
    }

    // An entity can be despawned once; the second call reports an error and changes nothing the
    // test relies on.
    const auto again = world.despawn(gone);
    ASSERT_FALSE(again.has_value());
    EXPECT_THAT(again.error().message, testing::StartsWith("No such entity"));
}

TEST_F(WorldPhysics, RemoveBodyKeepsTheEntityAndDropsItsBody) {
    const Entity entity = spawn_box({0, 0}, {}, sensor_box());
    const Entity neighbour = spawn_box({4, 0}, {}, sensor_box());
    world.step_physics(frame);
    ASSERT_THAT(world.overlapping_entities(neighbour), ElementsAre(entity));
    const BodyHandle old_body = body(entity);

    // The removed body's handle is returned, so a caller can still recognise it after the
    // component has gone.
    EXPECT_EQ(world.remove_body(entity), old_body);
    EXPECT_TRUE(world.contains(entity));
    EXPECT_TRUE(world.has<Position>(entity));
    EXPECT_FALSE(world.has<BodyHandle>(entity));
    EXPECT_THAT(world.overlapping_entities(neighbour), IsEmpty());
    EXPECT_THAT(world.colliders_of(entity), IsEmpty());
    // With no body left to remove, the call fails, although the entity itself is still there.
    EXPECT_FALSE(world.remove_body(entity).has_value());

    // A new body may reuse the old one's slot; the old handle still reaches nothing.
    const BodyHandle new_body = *world.build_body(entity, {.kind = BodyKind::Fixed});
    EXPECT_NE(new_body, old_body);
    EXPECT_FALSE(world.body_kind(old_body).has_value());
    EXPECT_EQ(world.body_kind(new_body), BodyKind::Fixed);
}

TEST_F(WorldPhysics, APositionThatIsNotFiniteLeavesTheBodyWhereItWas) {
    const Entity entity = spawn_box({10, 10});
    move_to(entity, {std::numeric_limits<float>::quiet_NaN(), 0});
    world.step_physics(frame);
    // The step writes the body's last good place back over the component. The whole Position is
    // replaced, including the y of 0, which was finite.
    EXPECT_EQ(position_of(entity), (Position{10, 10}));
}

TEST_F(WorldPhysics, AMovedWorldKeepsSimulating) {
    const Entity a = spawn_box({0, 0}, {}, sensor_box());
    World moved = std::move(world);
    // Giving the old variable a fresh world destroys whatever the move left in it, and that must
    // not take the moved simulation along.
    world = World();
    const Entity b = moved.spawn_with(Position{5, 0});
    ASSERT_TRUE(moved.build_collider(*moved.build_body(b, {}), sensor_box()));
    moved.step_physics(frame);
    // The first entity was made before the move and the second after it, so old handles and new
    // bodies must work in the same simulation.
    EXPECT_THAT(moved.overlapping_entities(a), ElementsAre(b));
}

class ShapeCastTest : public WorldPhysics {
protected:
    // A unit-direction sweep along +x from the origin, 1 px deep and 4 px wide.
    ShapeCast shot(float max_distance = 500) {
        return {.half_extents = {1, 4},
                .origin = {0, 0},
                .direction = {1, 0},
                .max_distance = max_distance};
    }
};

TEST_F(ShapeCastTest, StopsAtTheNearestColliderAndReportsTheDistance) {
    // Spawned before the nearer box, so a cast that returned the first collider built would fail
    // here.
    const Entity far = spawn_box({200, 0});
    // Raised by 3 px, it covers y from -5 to 11 and still lies across the sweep, which covers -4
    // to 4.
    const Entity near = spawn_box({100, 3});
    spawn_box({50, 40});  // beside the line of fire
    const auto hit = world.cast_shape(shot());
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->entity, near);
    EXPECT_EQ(hit->collider, world.colliders_of(near)[0]);
    // The swept box's front (x + 1) meets the near box's side (100 - 8).
    EXPECT_NEAR(hit->distance, 91.0f, 0.05f);
    (void)far;
}

TEST_F(ShapeCastTest, PassesThroughCollidersTheFilterRejects) {
    const Entity dead = spawn_box({60, 0}, {}, sensor_box());
    const Entity wall = spawn_box({120, 0}, {.kind = BodyKind::Fixed});
    const Entity living = spawn_box({300, 0});
    std::vector<Entity> asked;
    // The filter decides for each collider it is shown whether the cast may stop there: false lets
    // the sweep go on to what lies behind.
    const auto hit = world.cast_shape(shot(), [&](ColliderHandle collider, Entity owner) {
        EXPECT_EQ(world.colliders_of(owner)[0], collider);
        asked.push_back(owner);
        return owner == living;
    });
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->entity, living);
    // The centre at 300 less the box's 8 and the sweep's own 1.
    EXPECT_NEAR(hit->distance, 291.0f, 0.05f);
    // All three were offered to the filter, in an order the test leaves open; a filter should not
    // count on being asked nearest first.
    EXPECT_THAT(asked, UnorderedElementsAre(dead, wall, living));

    // Without the filter the nearest one stops it, sensor or not.
    EXPECT_EQ(world.cast_shape(shot())->entity, dead);
}

TEST_F(ShapeCastTest, HonoursGroupsAndTheMaximumDistance) {
    spawn_box({100, 0}, {}, {.groups = {.memberships = 2, .filter = 5}});
    const Entity enemy = spawn_box({200, 0}, {}, {.groups = {.memberships = 4, .filter = 11}});
    ShapeCast only_enemies = shot();
    // Casts follow the same two-sided rule as colliders. For the first box 1 & 5 = 1 but 2 & 4 =
    // 0, so the sweep passes it; for the enemy 1 & 11 = 1 and 4 & 4 = 4.
    only_enemies.groups = {.memberships = 1, .filter = 4};
    ASSERT_TRUE(world.cast_shape(only_enemies).has_value());
    EXPECT_EQ(world.cast_shape(only_enemies)->entity, enemy);

    // The first box is met at 100 - 8 - 1 = 91, so a reach of 90 falls just short and 92 is just
    // enough.
    EXPECT_FALSE(world.cast_shape(shot(90)).has_value());
    EXPECT_TRUE(world.cast_shape(shot(92)).has_value());

    // The distance counts in multiples of the direction.
    ShapeCast doubled = shot(100);
    doubled.direction = {2, 0};
    ASSERT_TRUE(world.cast_shape(doubled).has_value());
    // The same 91 px in steps of 2 px gives 45.5. To get pixels, multiply the distance by the
    // length of the direction.
    EXPECT_NEAR(world.cast_shape(doubled)->distance, 45.5f, 0.05f);
}

TEST_F(ShapeCastTest, HitsAtOnceWhatItStartsInsideAndNothingInAnEmptyWorld) {
    EXPECT_FALSE(world.cast_shape(shot()).has_value());
    const Entity around = spawn_box({2, 0});
    const auto hit = world.cast_shape(shot());
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->entity, around);
    // The sweep's box starts within the x range -6 to 10 of this one, so the hit comes before any
    // travel and the distance is exactly 0.
    EXPECT_EQ(hit->distance, 0.0f);

    // Casting downwards and upwards through a moved body uses where the last step left it.
    move_to(around, {0, -100});
    // Casts look at the bodies and not at the Position components, so this step is needed before
    // the new place counts.
    world.step_physics(0.0f);
    ShapeCast down = shot();
    down.direction = {0, -1};
    // Turned with the direction, so the box is again 1 px deep along its path: 100 - 8 - 1 = 91.
    down.half_extents = {4, 1};
    ASSERT_TRUE(world.cast_shape(down).has_value());
    EXPECT_NEAR(world.cast_shape(down)->distance, 91.0f, 0.05f);
    down.direction = {0, 1};
    // The same line cast the other way finds nothing, so a cast does not look behind its origin.
    EXPECT_FALSE(world.cast_shape(down).has_value());

    ShapeCast broken = shot();
    broken.max_distance = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(world.cast_shape(broken).has_value());
}

}  // namespace
