// The three heroes as they play: the hammer, the boxer's charged punch, the sniper's shot.

#include <gtest/gtest.h>

#include "builders/builders.hpp"
#include "components/effect.hpp"
#include "components/enemy.hpp"
#include "components/hero.hpp"
#include "support/stage_harness.hpp"

namespace {

using game::Hero;
using game::HeroKind;
using game::HeroState;
using game::WavePhase;
using lumora::Key;
using test_support::keys;
using test_support::StageHarness;

TEST(HeroClasses, APunchingBoxerIgnoresDamageOnceItsPunchLands) {
    Hero boxer{.state = HeroState::Attacking, .attack_delay = 0.0f, .hero_class = HeroKind::Boxing};
    boxer.attack_elapsed = 0.0f;
    EXPECT_FALSE(boxer.take_damage(1));
    EXPECT_EQ(boxer.hp, 10);
    EXPECT_EQ(boxer.invulnerable_left, 0.0f);

    Hero downed{.state = HeroState::Downed, .hp = 0};
    EXPECT_FALSE(downed.take_damage(1));
    EXPECT_EQ(downed.invulnerable_left, downed.invulnerable_time)
        << "a hit on a downed hero only restarts its invulnerability";
}

TEST(HeroClasses, AFullChargeGivesACriticalPunchThatFreezesOnlyAOnePlayerStage) {
    for (const std::size_t players : {1u, 2u}) {
        StageHarness h({.players = std::vector<game::PlayerPick>(
                            players, {HeroKind::Boxing, game::SkinKind::Default})});
        ASSERT_TRUE(h.reach_playing());
        h.hold_the_wave();
        h.hero().blessings = 1;
        h.hero().max_charge = 0.8f;
        h.step(1, keys({}, {Key::Right}));
        const lumora::Position at = h.hero_at();
        const lumora::Entity grooble = h.still_grooble({at.x + 20, at.y}, 3);
        h.step(1, keys({Key::Z}, {Key::Z}));
        EXPECT_EQ(h.hero().state, HeroState::Charging);
        EXPECT_FALSE(h.hero().charge_sound == std::nullopt) << "the charge hums";
        h.step(60, keys({Key::Z}));  // a full second: well past the 0.8 s charge
        EXPECT_FLOAT_EQ(h.hero().charge_elapsed, 0.8f);
        EXPECT_EQ(h.hero().charge_sound, std::nullopt) << "the hum stops when the charge is full";
        h.step(1);  // release
        EXPECT_EQ(h.hero().attack_power, 2);
        h.step_until([&] { return h.world().get<game::Grooble>(grooble)->hp < 3; }, 30);
        EXPECT_EQ(h.world().get<game::Grooble>(grooble)->hp, 1) << "a critical punch deals 2";
        h.step(1);
        if (players == 1) {
            EXPECT_EQ(h.stage().run.hit_stop_frames, 4) << "one critical freezes five frames";
        } else {
            EXPECT_EQ(h.stage().run.hit_stop_frames, 0);
        }
    }
}

TEST(HeroClasses, AnUnblessedBoxerNeverCrits) {
    StageHarness h({.players = {{HeroKind::Boxing, game::SkinKind::Default}}});
    ASSERT_TRUE(h.reach_playing());
    h.hold_the_wave();
    h.step(1, keys({Key::Z}, {Key::Z}));
    h.step(60, keys({Key::Z}));
    h.step(1);
    EXPECT_EQ(h.hero().state, HeroState::Attacking);
    EXPECT_EQ(h.hero().attack_power, 1);
    EXPECT_FLOAT_EQ(h.hero().attack_time, 0.4f);
}

TEST(HeroClasses, ASniperShotStopsAtTheFirstLivingEnemyAndPassesCards) {
    StageHarness h({.players = {{HeroKind::Sniper, game::SkinKind::Default}}});
    ASSERT_TRUE(h.reach_playing());
    h.hold_the_wave();
    h.step(1, keys({}, {Key::Right}));
    const lumora::Position at = h.hero_at();
    lumora::Entity card;
    h.with_engine([&](lumora::EngineHandle& handle) {
        game::BuildContext b{handle, h.world(), h.stage().manifest, h.stage().game_data};
        card = h.world().spawn_with(lumora::Position{at.x + 30, at.y + 3}, game::BuffCard{});
        (void)h.world().build_body(card);
        (void)game::build_collision_boxes(b, card, "card");
    });
    const lumora::Entity dead = h.still_grooble({at.x + 50, at.y + 3});
    h.world().get<game::Grooble>(dead)->state = game::GroobleState::Dead;
    const lumora::Entity near = h.still_grooble({at.x + 80, at.y + 3}, 2);
    const lumora::Entity far = h.still_grooble({at.x + 110, at.y + 3}, 2);
    h.step(1);  // the physics places them
    h.step(1, keys({}, {Key::Z}));
    EXPECT_EQ(h.world().get<game::Grooble>(near)->hp, 1);
    EXPECT_EQ(h.world().get<game::Grooble>(far)->hp, 2);
    EXPECT_EQ(h.world().query<game::SniperHeroShot>().size(), 1u);
}

TEST(HeroClasses, AKillingShotOfATwiceBlessedSniperSplitsIntoTwoSideShotsOnce) {
    StageHarness h({.players = {{HeroKind::Sniper, game::SkinKind::Default}}});
    ASSERT_TRUE(h.reach_playing());
    h.hold_the_wave();
    h.hero().blessings = 2;
    h.step(1, keys({}, {Key::Right}));
    const lumora::Position at = h.hero_at();
    h.still_grooble({at.x + 60, at.y + 3});
    const lumora::Entity above = h.still_grooble({at.x + 53, at.y + 43});
    h.step(1);
    h.step(1, keys({}, {Key::Z}));
    EXPECT_EQ(h.world().query<game::SniperHeroShot>().size(), 3u) << "the shot and two side shots";
    EXPECT_FALSE(h.world().contains(above)) << "the upward side shot kills it";
    EXPECT_EQ(h.hero().score, 2000u);
}

}  // namespace
