// The recipes on the shipped content: each builds, with the components, colliders and drawing
// options the stage relies on.

#include "builders/builders.hpp"

#include <gtest/gtest.h>

#include "components/effect.hpp"
#include "components/enemy.hpp"
#include "components/grooble_king.hpp"
#include "hero_looks.hpp"
#include "lumora/aseprite.hpp"
#include "support/stage_harness.hpp"

namespace {

using game::BuildContext;
using game::HeroKind;
using game::SkinKind;
using test_support::StageHarness;

// Building is most of the test, since a recipe that can't find its content fails here. The entity
// counts at the end catch a recipe that ran but left out its component.
TEST(Builders, EveryRecipeBuildsOnTheShippedContent) {
    StageHarness h;
    h.with_builder([](BuildContext& b) {
        // Tries each hero with each skin, including skins that belong to another class, because
        // such a pair must still find a look to draw.
        for (std::uint8_t hero = 0; hero < game::hero_kind_count; ++hero) {
            for (std::uint8_t skin = 0; skin < game::skin_kind_count; ++skin) {
                game::build_hero(b, 0, 0, {HeroKind{hero}, SkinKind{skin}}, {0, 0});
            }
        }
        // This hero has to exist before the recipes below, which take it as an argument: the
        // blessing, the sparks, the ghost and the effects.
        const lumora::Entity hero = game::build_hero(b, 1, 1, {}, {10, 10});
        game::build_blessing_effects(b, hero);
        for (const game::GroobleKind kind :
             {game::GroobleKind::Plain, game::GroobleKind::Armored, game::GroobleKind::Flame,
              game::GroobleKind::ArmoredFlame, game::GroobleKind::Bomber,
              game::GroobleKind::ArmoredBomber}) {
            game::build_grooble(b, {.kind = kind, .at = {50, 0}});
        }
        // Built without a kind, so the defaults apply; the hat and the flames are then attached to
        // it.
        const lumora::Entity grooble = game::build_grooble(b, {.at = {40, 0}});
        game::build_armor_hat(b, grooble);
        game::build_flame_effects(b, grooble);
        game::build_mungus(b, {0, 0});
        game::build_mungus_commander(b, {0, 0});
        game::build_spore(b, {0, 0});
        game::build_magi_boss(b, {116, 0});
        game::build_magi_laser(b, game::Facing::Left, {116, 0});
        game::build_bomber_egg(b, {0, 0});
        game::build_egg_splatter(b, {0, 0});
        game::build_rolling_rock(b, {0, 0});
        game::build_caution(b, {0, 0});
        for (const SkinKind skin : {SkinKind::Default, SkinKind::CatsMcbats}) {
            game::build_hammer_spark(b, game::Facing::Left, {0, 0}, {-54, 0}, hero, skin);
        }
        game::build_score_popup(b, 1000, {0, 0});
        game::build_toast(b, "P1 blessed!");
        for (std::uint32_t kind = 0; kind < game::card_kind_count; ++kind) {
            game::build_card(b, game::CardKind{kind}, 0, 0, {20, 20});
        }
        game::build_ravenous_trap(b, {0, 0}, 1);
        game::build_ghost_clone(b, hero, {30, 0});
        game::build_kickup_effect(b, hero);
        game::build_time_card_effect(b, hero, 4.0f);
        game::build_score_multiplier_effect(b, hero, 5.0f);
        game::build_bomb_effect(b, {0, 0});
        game::build_party_pop_effect(b, {0, 0});
        game::build_gk_jump_effect(b, {0, 272}, 0);
        game::build_gk_hammer_spin(b, {83, 325}, 1.0f, 0);
        game::build_grooble_king(b, {196, 0});
    });
    EXPECT_EQ(h.world().query<game::Hero>().size(),
              1u + 21u + 1u + 1u);  // the stage's own, 21 looks, one more, its ghost
    // The loop above makes one card of each kind, so a higher number would mean that another
    // recipe spawned a card too.
    EXPECT_EQ(h.world().query<game::BuffCard>().size(), game::card_kind_count);
}

// Where each of the King's areas lies, and how big it is, once it has caught up with him.
std::vector<lumora::ColliderBounds> bounds_of(StageHarness& h, lumora::Entity entity) {
    std::vector<lumora::ColliderBounds> found;
    // The world lists the colliders of all entities together, so this keeps the ones of the given
    // entity. The callers check the size of the result first, which also catches an entity with no
    // collider or with two.
    for (const lumora::ColliderBounds& bounds : h.world().collider_bounds()) {
        if (bounds.entity == entity) found.push_back(bounds);
    }
    return found;
}

TEST(Builders, TheKingTakesItsTimesFromItsSheetAndCarriesFourSlashAreasAndFourSensors) {
    StageHarness h;
    lumora::Entity king;
    // Keeps the entity from the callback, so that the checks can look up its components once the
    // building is done.
    h.with_builder([&](BuildContext& b) { king = game::build_grooble_king(b, {196, 0}); });
    const auto& boss = *h.world().get<game::GroobleFinalBoss>(king);
    const auto& sheet = *h.world().get<lumora::Aseprite>(king);
    EXPECT_EQ(sheet.current_animation, "walk_left");
    EXPECT_TRUE(sheet.looping);
    // Compared with the sheet rather than with fixed numbers, so the art can be retimed without
    // touching this test.
    EXPECT_FLOAT_EQ(boss.windup_time, sheet.animation_duration("attack_left_windup"));
    EXPECT_FLOAT_EQ(boss.swing_time, sheet.animation_duration("attack_left"));
    EXPECT_FLOAT_EQ(boss.death_scream_time, sheet.animation_duration("scream"));
    // The comparisons above would also hold if both sides were zero, so one time is checked to be
    // a real one.
    EXPECT_GT(boss.windup_time, 0.0f);
    EXPECT_EQ(boss.hp, 0);
    EXPECT_EQ(boss.max_hp, 10);
    // Negative x is to the left, in keeping with the walk_left animation checked above.
    EXPECT_EQ(h.world().get<game::Velocity>(king)->x, -24.0f);

    const auto king_bounds = bounds_of(h, king);
    ASSERT_EQ(king_bounds.size(), 1u);
    EXPECT_TRUE(king_bounds[0].sensor);
    EXPECT_EQ(king_bounds[0].half_extents, (lumora::Vec2{8, 8}));

    const auto& slashes = *h.world().get<game::GKSlashHitBoxes>(king);
    const auto& sensors = *h.world().get<game::GKSlashSensors>(king);
    // What is expected on each side of the King. Sizes are half extents, so a slash area of 12 by
    // 16 is 24 wide and 32 high. The areas above and below have width and height exchanged, and
    // positive y points up.
    struct Area {
        lumora::Entity slash;
        lumora::Entity sensor;
        lumora::Vec2 offset;
        lumora::Vec2 slash_half;
        lumora::Vec2 sensor_half;
    };
    const Area areas[] = {
        {slashes.left, sensors.left, {-15, 0}, {12, 16}, {6, 12}},
        {slashes.right, sensors.right, {15, 0}, {12, 16}, {6, 12}},
        {slashes.up, sensors.up, {0, 15}, {16, 12}, {12, 6}},
        {slashes.down, sensors.down, {0, -15}, {16, 12}, {12, 6}},
    };
    for (const Area& area : areas) {
        // A slash area starts with no armed frames. Its sensor has no GKHitbox at all, which is
        // how the two are told apart.
        EXPECT_EQ(h.world().get<game::GKHitbox>(area.slash)->armed_frames, 0);
        EXPECT_FALSE(h.world().has<game::GKHitbox>(area.sensor));
        // A slash area and its sensor share one offset and both follow the King; they differ in
        // size, the sensor being the smaller.
        for (const auto& [entity, half] :
             {std::pair{area.slash, area.slash_half}, std::pair{area.sensor, area.sensor_half}}) {
            const auto tracker = *h.world().get<game::PositionTracker>(entity);
            EXPECT_EQ(tracker.target, king);
            EXPECT_EQ((lumora::Vec2{tracker.offset_x, tracker.offset_y}), area.offset);
            const auto found = bounds_of(h, entity);
            ASSERT_EQ(found.size(), 1u);
            EXPECT_TRUE(found[0].sensor);
            EXPECT_EQ(found[0].half_extents, half);
        }
    }
}

TEST(Builders, ABlessedBoxerChargesTwiceAsLongOnceAndSkinsOfAnotherClassFallBack) {
    StageHarness h;
    lumora::Entity boxer;
    h.with_builder([&](BuildContext& b) {
        boxer = game::build_hero(b, 0, 3, {HeroKind::Boxing, SkinKind::Default}, {0, 0});
    });
    // The 3 passed to build_hero must not double the charge three times. Going by the test's name,
    // 0.8 is one doubling of 0.4, where three would give 3.2.
    EXPECT_FLOAT_EQ(h.world().get<game::Hero>(boxer)->max_charge, 0.8f);
    EXPECT_FLOAT_EQ(h.world().get<game::Hero>(boxer)->base_attack_time, 0.72f);

    // A skin is used when it belongs to the hero's class, as Globule does for Boxing. For any
    // other pair the name falls back to the hero's own look.
    EXPECT_EQ(game::look_name(HeroKind::Sniper, SkinKind::CatsMcbats), "sniper_hero");
    EXPECT_EQ(game::look_name(HeroKind::Boxing, SkinKind::Globule), "globule");
    EXPECT_EQ(game::look_name(HeroKind::Sowmire, SkinKind::CyberSniper), "sowmire_hero");
}

TEST(Builders, CollisionBoxesNeedABodyAndKeepTheirGroupsAndSensorFlag) {
    StageHarness h;
    h.with_builder([&](BuildContext& b) {
        // This entity has a position but no body. The recipe must hand back an error that names
        // the boxes it was asked for, rather than stop the program.
        const lumora::Entity bare = h.world().spawn_with(lumora::Position{0, 0});
        const auto failed = game::build_collision_boxes(b, bare, "grooble");
        // The ASSERT leaves just this callback when it fails, which keeps error() from being read
        // on a result that has none.
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error().message, "Unable to build collision boxes for grooble");
    });
    EXPECT_EQ(game::collision_group("player"), (lumora::CollisionGroups{2, 5}));
    EXPECT_EQ(game::collision_group("card"), (lumora::CollisionGroups{1, 2}));
    // An unknown name gives an empty result instead of some default group, so the caller has to
    // check before using it.
    EXPECT_FALSE(game::collision_group("nothing"));
}

}  // namespace
