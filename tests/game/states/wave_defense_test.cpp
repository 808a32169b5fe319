// A stage as it plays, driven frame by frame with a seeded generator and scripted input.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "builders/builders.hpp"
#include "components/effect.hpp"
#include "components/enemy.hpp"
#include "components/hero.hpp"
#include "lumora/label.hpp"
#include "support/stage_harness.hpp"

namespace {

using game::Hero;
using game::WavePhase;
using lumora::Key;
using test_support::keys;
using test_support::StageHarness;
using test_support::StageSetup;

// Removes every enemy and queued entry, so the next Playing frame ends the wave.
void clear_wave(StageHarness& h) {
    // Both parts must go: a queued entry would still send an enemy, and a walking grooble would
    // still hold the wave.
    h.stage().spawn_queue.clear();
    for (lumora::Entity grooble : h.world().query<game::Grooble>())
        (void)h.world().despawn(grooble);
}

std::vector<std::string> toast_texts(StageHarness& h) {
    std::vector<std::string> texts;
    h.world().each<game::ToastNotification, lumora::Label>(
        [&](lumora::Entity, const game::ToastNotification&, const lumora::Label& label) {
            texts.push_back(label.text);
        });
    // Sorted, so a test compares which toasts exist and not the order in which the world visits
    // them; equal texts stay as separate entries.
    std::sort(texts.begin(), texts.end());
    return texts;
}

// The second list given to keys() holds the keys that go down in that frame, the first those held
// through it.
TEST(WaveDefense, APausePressedInAPlayingFrameEndsItBeforeTheSpawner) {
    StageHarness h;
    ASSERT_TRUE(h.reach_playing());
    h.stage().spawn_queue.front().delay = 0.001f;  // due this frame
    // Counted after the front entry is made due, so a spawner that still ran in the pause frame
    // would show as a shorter queue and as a grooble in the world.
    const std::size_t queued = h.stage().spawn_queue.size();
    h.step(1, keys({}, {Key::Escape}));
    EXPECT_EQ(h.stage().phase, WavePhase::Paused);
    EXPECT_EQ(h.stage().spawn_queue.size(), queued);
    EXPECT_TRUE(h.world().query<game::Grooble>().empty());
    h.write_picture(std::filesystem::path(SRV_SCREENSHOT_DIR) / "pause.png");

    h.step(1, keys({}, {Key::Z}));  // resume: enemies are still queued
    EXPECT_EQ(h.stage().phase, WavePhase::Playing);
}

// Living enemies are no sign of the phase to resume into: here one walks during the break, and
// going by it would return to Playing with an empty queue.
TEST(WaveDefense, APauseInAnIntermissionResumesIntoItThoughAGroobleStillWalks) {
    StageHarness h;
    ASSERT_TRUE(h.reach_playing());
    clear_wave(h);
    // Placed after clear_wave, which would have despawned it too.
    const lumora::Entity layer = h.still_grooble({60, 0});
    h.world().get<game::Grooble>(layer)->kind = game::GroobleKind::Bomber;
    h.world().get<game::Grooble>(layer)->state = game::GroobleState::LayingEgg;
    h.step();  // a grooble laying an egg does not hold the wave
    ASSERT_EQ(h.stage().phase, WavePhase::Intermission);
    // The counter starts at 0 and moves on as the intermission begins, not as it ends, so it must
    // still read 1 once the next wave plays.
    ASSERT_EQ(h.stage().wave, 1u);
    h.world().get<game::Grooble>(layer)->state = game::GroobleState::Walking;  // and walks on

    h.step(1, keys({}, {Key::Escape}));
    ASSERT_EQ(h.stage().phase, WavePhase::Paused);
    h.step(1, keys({}, {Key::Z}));
    EXPECT_EQ(h.stage().phase, WavePhase::Intermission);
    ASSERT_TRUE(h.step_until([&] { return h.stage().phase == WavePhase::Playing; }, 200));
    EXPECT_FALSE(h.stage().spawn_queue.empty()) << "the second wave comes";
    EXPECT_EQ(h.stage().wave, 1u);
}

TEST(WaveDefense, EscapePausesTheOpeningAndTheMenuAndResumesWhereItWas) {
    StageHarness h;
    h.step(5);
    ASSERT_EQ(h.stage().phase, WavePhase::Opening);
    h.step(1, keys({}, {Key::Escape}));
    ASSERT_EQ(h.stage().phase, WavePhase::Paused);
    h.write_picture(std::filesystem::path(SRV_SCREENSHOT_DIR) / "pause_opening.png");
    h.step(1, keys({}, {Key::Down}));  // the cursor away from resume
    // With the cursor on another entry a confirm would not resume, so the return to Opening shows
    // that Escape resumes wherever the cursor stands.
    h.step(1, keys({}, {Key::Escape}));
    EXPECT_EQ(h.stage().phase, WavePhase::Opening);
    EXPECT_TRUE(h.reach_playing());
}

TEST(WaveDefense, AnAchievementWonInAStageIsOnDiskAtOnce) {
    StageHarness h;
    ASSERT_TRUE(h.reach_playing());
    h.hold_the_wave();
    h.hero().score = 800'000;
    // The score is set by hand, so this single frame has to notice it, grant the achievement and
    // write the save.
    h.step();
    game::SaveData on_disk;
    // Read back through the loader while the stage is still running, so neither the state in
    // memory nor a save made on leaving can satisfy the checks below.
    h.with_engine([&](lumora::EngineHandle& handle) {
        lumora::AssetLoader loader = handle.loader();
        on_disk = game::load_save_data(loader, std::cerr);
    });
    EXPECT_EQ(on_disk.achievements,
              std::vector<game::AchievementKind>{game::AchievementKind::LuckySevens});
    // Searched for and not compared as a whole list, since other heroes may be unlocked as well.
    EXPECT_NE(std::find(on_disk.unlocked_heroes.begin(), on_disk.unlocked_heroes.end(),
                        game::HeroKind::Sniper),
              on_disk.unlocked_heroes.end());
}

TEST(WaveDefense, AHeroStopsAtThePalisade) {
    StageHarness h;
    ASSERT_TRUE(h.reach_playing());
    h.hold_the_wave();
    h.step(60 * 3, keys({Key::Left}));
    // The accepted range is -88.5 up to just under -85: the lower bound shows that the palisade
    // holds, the upper one that the hero really walked up to it in three seconds.
    EXPECT_GE(h.hero_at().x, -96.0f + 8.0f - 0.5f) << "the picture keeps in front of the stakes";
    EXPECT_LT(h.hero_at().x, -85.0f);
    h.write_picture(std::filesystem::path(SRV_SCREENSHOT_DIR) / "hero_at_palisade.png");
}

TEST(WaveDefense, HitStopFreezesAOnePlayerStageAndNeverATwoPlayerOne) {
    for (const std::size_t players : {1u, 2u}) {
        StageHarness h({.players = std::vector<game::PlayerPick>(players)});
        ASSERT_TRUE(h.reach_playing());
        // One frame is used up per step: after two of the three, a lone player's stage has 1 left
        // and its hero has not moved, while with two players the count is already 0 and the hero
        // walks.
        h.stage().run.hit_stop_frames = 3;
        const lumora::Position before = h.hero_at();
        h.step(2, keys({Key::Right}));
        if (players == 1) {
            EXPECT_EQ(h.hero_at(), before);
            EXPECT_EQ(h.stage().run.hit_stop_frames, 1);
        } else {
            EXPECT_GT(h.hero_at().x, before.x);
            EXPECT_EQ(h.stage().run.hit_stop_frames, 0);
        }
    }
}

TEST(WaveDefense, AwardScoreAppliesTheSpeedBonusAndOneMultiplierToNonGhostHeroes) {
    // A bare state without engine or harness is enough, as award_score works on the run's speed
    // and the hero entities.
    game::WaveDefenseState stage;
    stage.run.speed_multiplier = 3;
    const auto hero =
        stage.world.spawn_with(Hero{.player_index = 0}, game::ScoreMultiplier{.factor = 2.0f});
    // Shares player index 0 with the living hero, so matching by index alone would pay the ghost
    // too.
    const auto ghost = stage.world.spawn_with(Hero{.player_index = 0, .ghost = true});
    const auto other = stage.world.spawn_with(Hero{.player_index = 1});
    // 1000 points become 1400 at speed 3, and the picked-up factor of 2 doubles that to 2800; the
    // return value is what was added after both.
    EXPECT_EQ(game::award_score(stage, 1000, 0), 2800u);
    EXPECT_EQ(stage.world.get<Hero>(hero)->score, 2800u);
    EXPECT_EQ(stage.world.get<Hero>(ghost)->score, 0u);
    EXPECT_EQ(stage.world.get<Hero>(other)->score, 0u);
    EXPECT_EQ(game::total_score(stage), 2800u);
}

TEST(WaveDefense, AScoreMultiplierScalesOnlyThePointsOfThePlayerWhoPickedIt) {
    game::WaveDefenseState stage;
    const auto first = stage.world.spawn_with(Hero{.player_index = 0});
    const auto second =
        stage.world.spawn_with(Hero{.player_index = 1}, game::ScoreMultiplier{.factor = 2.0f});
    // The run is at its default speed, which adds no bonus, so the difference between 1000 and
    // 2000 comes from the second player's factor alone.
    EXPECT_EQ(game::award_score(stage, 1000, 0), 1000u);
    EXPECT_EQ(game::award_score(stage, 1000, 1), 2000u);
    EXPECT_EQ(stage.world.get<Hero>(first)->score, 1000u);
    EXPECT_EQ(stage.world.get<Hero>(second)->score, 2000u);
}

TEST(WaveDefense, ADownedSurvivalHeroGetsUpAtTheNextWaveWithOneSound) {
    StageHarness h;
    ASSERT_TRUE(h.reach_playing());
    h.hero().hp = 0;
    h.hero().state = game::HeroState::Downed;
    h.stage().village_hp = 8;
    // Another hero keeps the stage from being lost meanwhile.
    h.with_engine([&](lumora::EngineHandle& handle) {
        game::BuildContext b{handle, h.world(), h.stage().manifest, h.stage().game_data};
        game::build_hero(b, 1, 0, {}, {0, 0});
    });
    clear_wave(h);
    // Counted after the second hero is built and the wave cleared, so the difference belongs to
    // the one frame that ends the wave.
    const std::size_t sounds_before = h.playing("SFX").size();
    h.step();
    EXPECT_EQ(h.stage().wave, 1u);
    EXPECT_EQ(h.stage().phase, WavePhase::Intermission);
    // Getting up gives back a single hit point, not full health.
    EXPECT_EQ(h.hero().hp, 1);
    EXPECT_EQ(h.hero().state, game::HeroState::Idle);
    EXPECT_EQ(h.playing("SFX").size(), sounds_before + 1);
}

TEST(WaveDefense, SurvivalBlessesEveryHeroAtWavesThreeAndEightWithAToastEach) {
    StageHarness h({.players = {game::PlayerPick{}, game::PlayerPick{}}});
    ASSERT_TRUE(h.reach_playing());
    for (const std::uint64_t reaching : {3u, 8u}) {
        // Ending a wave adds one to the counter, so it is set one short: 2 becomes 3, and 7
        // becomes 8.
        h.stage().wave = reaching - 1;
        // Set back by hand, because the pass before ended its wave and went into an intermission.
        h.stage().phase = WavePhase::Playing;
        clear_wave(h);
        h.step();
        EXPECT_EQ(h.stage().wave, reaching);
        // Blessings add up on the same hero across the two passes: 1 after wave 3, 2 after wave 8.
        EXPECT_EQ(h.hero().blessings, reaching == 3 ? 1u : 2u);
        EXPECT_EQ(toast_texts(h), (std::vector<std::string>{"P1 blessed!", "P2 blessed!"}));
        // About 3.3 seconds; toasts left over from wave 3 would otherwise be listed with those of
        // wave 8 and make four texts.
        h.step(200);  // the toasts go
    }
}

TEST(WaveDefense, TheFirstWaveHasNoTitleAndTheSecondIsTitledWave2) {
    StageHarness h;
    ASSERT_TRUE(h.reach_playing());
    EXPECT_TRUE(h.world().query<game::WaveLabel>().empty());
    clear_wave(h);
    h.step();
    const auto titles = h.world().query<game::WaveLabel>();
    ASSERT_EQ(titles.size(), 1u);
    // The counter is 1 here and the title shows it plus one, as players count waves from 1.
    EXPECT_EQ(h.world().get<lumora::Label>(titles.front())->text, "Wave 2");
    ASSERT_TRUE(h.step_until([&] { return h.stage().phase == WavePhase::Playing; }, 200));
    EXPECT_FALSE(h.stage().spawn_queue.empty());
}

TEST(WaveDefense, AHammerSwingHitsAGroobleOnceHoweverLongItOverlaps) {
    StageHarness h;
    ASSERT_TRUE(h.reach_playing());
    // With the queue empty no other enemy can walk into the swing or hurt the hero.
    h.stage().spawn_queue.clear();
    const lumora::Position at = h.hero_at();
    h.step(1, keys({}, {Key::Right}));  // face right
    // Within the hammer's reach on the side the hero faces, with 3 hit points so that it outlives
    // both swings: 3, then 2, then 1.
    const lumora::Entity grooble = h.still_grooble({at.x + 16, at.y}, 3);
    h.step(1);                      // the physics sees it overlap
    h.step(1, keys({}, {Key::Z}));  // swing
    h.step(40);                     // the whole swing and more, overlapping
    EXPECT_EQ(h.world().get<game::Grooble>(grooble)->hp, 2);
    // What a swing has already hit counts for that swing alone, so a new one may hurt the same
    // grooble again.
    h.step(1, keys({}, {Key::Z}));  // a second swing hits again
    h.step(40);
    EXPECT_EQ(h.world().get<game::Grooble>(grooble)->hp, 1);
}

TEST(WaveDefense, AKilledGroobleScoresForItsHitterWithAPopup) {
    StageHarness h;
    ASSERT_TRUE(h.reach_playing());
    h.stage().spawn_queue.clear();
    const lumora::Position at = h.hero_at();
    h.step(1, keys({}, {Key::Right}));
    // Built without a hit point count, it dies from one swing, unlike the one above with 3.
    const lumora::Entity grooble = h.still_grooble({at.x + 16, at.y});
    h.step(1);
    h.step(1, keys({}, {Key::Z}));
    h.step(20);
    EXPECT_FALSE(h.world().contains(grooble));
    EXPECT_EQ(h.hero().score, 1000u);
    EXPECT_FALSE(h.world().query<game::ScorePopup>().empty());
}

TEST(WaveDefense, ContactHurtsAHeroOnceThenNotWhileItIsInvulnerable) {
    StageHarness h;
    ASSERT_TRUE(h.reach_playing());
    h.stage().spawn_queue.clear();
    const lumora::Position at = h.hero_at();
    h.still_grooble(at);
    // The hit lands in one of these three frames. After 40 more it is at most 42 frames old, 0.70
    // s, and after another ten at least 50, 0.83 s, so the two later checks fall on either side of
    // the 0.8 s limit.
    h.step(3);
    EXPECT_EQ(h.hero().hp, 9);
    h.step(40);  // 0.67 s: still unhurtable
    EXPECT_EQ(h.hero().hp, 9);
    h.step(10);  // past 0.8 s
    EXPECT_EQ(h.hero().hp, 8);
}

TEST(WaveDefense, ToastsStackYoungestLowest) {
    StageHarness h;
    std::vector<lumora::Entity> toasts;
    for (int i = 0; i < 3; ++i) {
        for (lumora::Entity older : toasts) {
            // Ages the toasts by hand, as no frame is stepped here; without it they would share
            // one age and none would be the youngest. At the end the ages are 1.0, 0.5 and 0
            // seconds.
            h.world().get<game::EntityLifetime>(older)->elapsed += 0.5f;
        }
        h.with_engine([&](lumora::EngineHandle& handle) {
            game::BuildContext b{handle, h.world(), h.stage().manifest, h.stage().game_data};
            toasts.push_back(game::build_toast(b, "toast " + std::to_string(i)));
        });
    }
    // Building a toast already places the stack, since no frame runs before these checks: the
    // newest sits at -80 and the older ones move up 14 apiece.
    EXPECT_FLOAT_EQ(h.world().get<lumora::Position>(toasts[2])->y, -80.0f);
    EXPECT_FLOAT_EQ(h.world().get<lumora::Position>(toasts[1])->y, -66.0f);
    EXPECT_FLOAT_EQ(h.world().get<lumora::Position>(toasts[0])->y, -52.0f);
}

TEST(WaveDefense, AStageInPlay) {
    StageHarness h;
    ASSERT_TRUE(h.reach_playing());
    // Fourteen seconds of play with the hero walking right, to fill the picture; the check asks
    // just that some grooble is on the field.
    h.step(60 * 14, keys({Key::Right}));
    h.write_picture(std::filesystem::path(SRV_SCREENSHOT_DIR) / "stage.png");
    EXPECT_FALSE(h.world().query<game::Grooble>().empty());
}

// A stage tried again after a loss starts its run afresh: rocks come again even after the King
// stopped them, at the speed a run starts at. The next stage of a story carries the run on.
TEST(WaveDefense, ARunStartsAfreshOnATriedAgainStageAndCarriesOnToTheNextStageOfAStory) {
    StageHarness h({.survival = false, .stage = 2});
    const game::RunCarry late_in_a_run{.speed_multiplier = 3,
                                       .pause_cursor = 2,
                                       .rock_timer = 9.0f,
                                       .rock_interval = 13.5f,
                                       .rocks_enabled = false,
                                       .hit_stop_frames = 4,
                                       .uses_gamepad_prompts = true};
    for (const bool carries_run : {false, true}) {
        // Set again for each pass, because entering the stage in the first pass replaces the run.
        h.stage().run = late_in_a_run;
        // A copy, since the original lives inside the very state that enter_wave_defense is given
        // to set up anew.
        const game::GameData data = h.stage().game_data;
        h.with_engine([&](lumora::EngineHandle& handle) {
            game::enter_wave_defense(handle, h.stage(), h.resources(), data,
                                     {.stage = 2,
                                      .survival = false,
                                      .start_music = false,
                                      .players = {game::PlayerPick{}},
                                      .carries_run = carries_run},
                                     h.random());
        });
        // A retry resets the run to its defaults except for the prompt style, which follows the
        // player's input device and not the progress of the run.
        const game::RunCarry expected =
            carries_run ? late_in_a_run : game::RunCarry{.uses_gamepad_prompts = true};
        EXPECT_EQ(h.stage().run, expected) << "carries the run: " << carries_run;
    }
}

}  // namespace
