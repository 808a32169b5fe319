// The final story stage around the Grooble King: his arrival after the third wave, his fall,
// the flood that follows, and the heroes' rest that leads to the story's next chapter.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <variant>

#include "builders/builders.hpp"
#include "components/effect.hpp"
#include "components/enemy.hpp"
#include "components/grooble_king.hpp"
#include "components/hero.hpp"
#include "lumora/aseprite.hpp"
#include "stage/stage_frame.hpp"
#include "support/stage_harness.hpp"
#include "systems/damage.hpp"

namespace {

using game::GroobleFinalBoss;
using game::KingState;
using game::WavePhase;
using lumora::Entity;
using test_support::StageHarness;
using test_support::StageSetup;

// Stages are numbered from 0, so 2 is the third one.
StageSetup final_stage() {
    return {.survival = false, .stage = 2};
}

// Needs a King on the field, as it takes the first result of the query without looking whether
// there is one. Tests that are unsure check the query's size or emptiness first.
Entity the_king(StageHarness& h) {
    return h.world().query<GroobleFinalBoss>().at(0);
}

// Tells whether the sound has been loaded, not whether it is heard; what is playing is checked
// through h.playing("BGM").
bool music_loaded(StageHarness& h, const std::string& path) {
    return h.engine().assets().find_sound({path, lumora::SoundFormat::Ogg}) != nullptr;
}

// Whether anything but the black of the HUD's band is drawn within 3 px of (x, y), a point of
// the screen with y up.
bool drawn_near(const lumora::Image& picture, int x, int y) {
    // Row 239 - y turns the y-up point into a row of a picture 240 px high: y = 222 is row 17, and
    // rows 14 to 20 are looked at. There is no bounds check, so the point must lie at least 3 px
    // inside the picture.
    for (int row = 239 - y - 3; row <= 239 - y + 3; ++row) {
        for (int column = x - 3; column <= x + 3; ++column) {
            const std::size_t at =
                (static_cast<std::size_t>(row) * picture.width + static_cast<std::size_t>(column)) *
                4;
            if (picture.rgba[at] + picture.rgba[at + 1] + picture.rgba[at + 2] > 0) return true;
        }
    }
    return false;
}

// The entity must have a sprite sheet, for the pointer is followed unchecked. The result refers
// into the component itself, so read it at once and do not keep it over a step.
const std::string& tag_of(StageHarness& h, Entity entity) {
    return h.world().get<lumora::Aseprite>(entity)->current_animation;
}

TEST(BossStage, TheThirdWaveClearedBringsTheKingInFromTheRightToHisOwnMusic) {
    StageHarness h(final_stage());
    ASSERT_TRUE(h.reach_playing());
    const lumora::Image playing = h.picture();
    // Two points of the HUD tell the bars apart: (20, 222) is drawn on while the village's health
    // shows, and (132, 224) while the King's does. After his arrival the two answers must have
    // swapped.
    EXPECT_TRUE(drawn_near(playing, 20, 222));
    EXPECT_FALSE(drawn_near(playing, 132, 224));
    // Something lying on the field before he comes, to show that the change of phase clears it
    // away.
    const Entity rock = h.build([](game::BuildContext& b) {
        return game::build_rolling_rock(b, {100, 20});
    });
    h.clear_last_wave();
    h.step();
    EXPECT_EQ(h.stage().phase, WavePhase::BossFadeOut);
    EXPECT_TRUE(music_loaded(h, "music/victory_sting.ogg"));
    EXPECT_FALSE(music_loaded(h, "music/boss_loop.ogg"));
    EXPECT_TRUE(h.world().query<GroobleFinalBoss>().empty()) << "not before the screen is black";

    ASSERT_TRUE(h.step_until([&] { return h.stage().phase == WavePhase::BossIntro; }, 400));
    EXPECT_EQ(h.stage().wave, 4u);
    EXPECT_FALSE(h.world().contains(rock)) << "the field is swept for him";
    ASSERT_EQ(h.world().query<GroobleFinalBoss>().size(), 1u);
    const Entity king = the_king(h);
    EXPECT_EQ(*h.world().get<lumora::Position>(king), (lumora::Position{196, 0}));
    EXPECT_EQ(tag_of(h, king), "walk_left");
    EXPECT_EQ(h.hero_at(), (lumora::Position{0, 0}));
    EXPECT_EQ(h.hero().facing, game::Facing::Right);
    EXPECT_EQ(tag_of(h, h.stage().heroes[0]), "idle_right");
    EXPECT_TRUE(music_loaded(h, "music/boss_loop.ogg"));
    // A single instance on the mixer, and it is the stage's own: the victory sting must not go on
    // under the King's music.
    const auto bgm = h.playing("BGM");
    ASSERT_EQ(bgm.size(), 1u);
    EXPECT_EQ(bgm.front(), h.stage().music);

    // The fade has to end before the picture is taken, or the HUD points would be read through the
    // darkness.
    ASSERT_TRUE(h.step_until([&] { return !h.stage().fade; }, 400));
    h.step(60);
    EXPECT_LT(h.world().get<lumora::Position>(king)->x, 196.0f) << "he walks in";
    const lumora::Image boss = h.picture();
    EXPECT_FALSE(drawn_near(boss, 20, 222)) << "the village's health gives way";
    EXPECT_TRUE(drawn_near(boss, 132, 224)) << "to the King's";
    h.write_picture(std::filesystem::path(SRV_SCREENSHOT_DIR) / "king_walks_in.png");
}

TEST(BossStage, WhileTheKingIsOnTheFieldTheVillageTakesNoHarmAndResumingReturnsToPlay) {
    StageHarness h(final_stage());
    ASSERT_TRUE(h.reach_king_fight());
    h.with_engine([&](lumora::EngineHandle& handle) {
        std::vector<game::AchievementKind> events;
        const lumora::InputSnapshot input;
        // Filled by position, so the values must follow the order of StageFrame's members. The
        // events and the empty input are locals that live as long as the frame does.
        game::StageFrame frame{h.stage(),   handle, input, h.save(),
                               h.random(),  events, 0.0f,  h.settings().controls,
                               h.settings()};
        game::damage_village(frame, 3);
    });
    EXPECT_EQ(h.stage().village_hp, game::WaveDefenseState::village_full_hp);

    // The King is not counted as an active enemy. Resuming with a count of 0 must therefore look
    // for him as well, or the pause would not lead back to Playing.
    EXPECT_EQ(game::active_enemy_count(h.stage()), 0u);
    h.step(1, test_support::keys({}, {lumora::Key::Escape}));
    ASSERT_EQ(h.stage().phase, WavePhase::Paused);
    h.step(1, test_support::keys({}, {lumora::Key::Z}));
    EXPECT_EQ(h.stage().phase, WavePhase::Playing) << "no enemy, but the King is there";
}

TEST(BossStage, TheKingFallsTheFloodComesAndTheHeroesRestIntoTheNextChapterNeverTheGameOver) {
    StageHarness h(final_stage());
    ASSERT_TRUE(h.reach_king_fight());
    // A clone of the hero left on the field, which has to be gone once the stage opens again.
    const Entity ghost = h.build([&](game::BuildContext& b) {
        return game::build_ghost_clone(b, h.stage().heroes[0], {-40, -40});
    });
    // Away from the middle, so that finding him at (0, 0) later shows he was really put back.
    h.hero_at() = {-100, 60};

    // The last hit, on a swing: he screams, kneels, and the stage fades to black.
    const auto king = [&]() -> GroobleFinalBoss& {
        // Looked up anew at each use, so that no reference to the component is held while the
        // world steps.
        return *h.world().get<GroobleFinalBoss>(the_king(h));
    };
    // One point of health against a blow of one makes this the last hit. He is put in the middle
    // of a swing so that his fall has to break off an attack; the query for GKHitbox further down
    // checks that nothing of it stays behind.
    king().hp = 1;
    king().state = KingState::Swinging;
    game::strike_with_blow(h.world(), the_king(h), 1, 0);
    h.step();
    EXPECT_EQ(king().state, KingState::DeathScream);
    ASSERT_TRUE(h.step_until([&] { return king().state == KingState::Kneeling; }, 200));
    h.step(30);
    h.write_picture(std::filesystem::path(SRV_SCREENSHOT_DIR) / "king_kneel.png");
    ASSERT_TRUE(h.step_until([&] { return h.stage().phase == WavePhase::KingFallen; }, 600));
    EXPECT_TRUE(h.stage().king_defeated);
    EXPECT_TRUE(h.stage().fade.has_value());
    EXPECT_EQ(h.hero().state, game::HeroState::Idle);
    EXPECT_EQ(h.hero().facing, game::Facing::Down);
    EXPECT_EQ(tag_of(h, h.stage().heroes[0]), "idle_down");
    // The count must be exactly 1, so that handing the achievement over twice would show as well.
    EXPECT_EQ(std::count(h.save().achievements.begin(), h.save().achievements.end(),
                         game::AchievementKind::KingDefeated),
              1);
    const auto hero_sheet = [&] { return h.world().get<lumora::Aseprite>(h.stage().heroes[0]); };
    // The sheet's running time serves as the measure of a frozen field: it must not grow during
    // ten frames of the fade, and must have grown by the time the stage opens again.
    const float held = hero_sheet()->total_elapsed;
    h.step(10);
    EXPECT_EQ(hero_sheet()->total_elapsed, held) << "the field stands still under the fade";

    ASSERT_TRUE(h.step_until([&] { return h.stage().phase == WavePhase::Opening; }, 400));
    EXPECT_GT(hero_sheet()->total_elapsed, held);
    EXPECT_TRUE(h.world().query<GroobleFinalBoss>().empty());
    EXPECT_FALSE(h.world().contains(ghost));
    EXPECT_EQ(h.hero_at(), (lumora::Position{0, 0}));
    ASSERT_TRUE(h.reach_playing(400));
    h.step();
    EXPECT_TRUE(h.world().query<game::GKHitbox>().empty()) << "his areas went with him";

    // A second later the field fills: fourteen groobles, one a frame.
    ASSERT_TRUE(h.step_until([&] { return h.stage().spawn_queue.size() == 14u; }, 70));
    // The queue still holds all 14 at this point, so 14 frames are just enough to bring out one a
    // frame.
    h.step(14);
    EXPECT_EQ(h.world().query<game::Grooble>().size(), 14u);
    EXPECT_EQ(h.stage().village_hp, game::WaveDefenseState::village_full_hp);

    // Health and state are both set by hand, so the hero is down without an enemy having to reach
    // him.
    h.hero().hp = 0;
    h.hero().state = game::HeroState::Downed;
    h.step();
    ASSERT_EQ(h.stage().phase, WavePhase::HeroesRest);
    ASSERT_TRUE(h.stage().rest_music.has_value());
    EXPECT_EQ(h.stage().rest_music->second, h.now()) << "the engine's clock, when it started";
    EXPECT_TRUE(music_loaded(h, "heroes_rest_intro.ogg"));
    const auto bgm = h.playing("BGM");
    ASSERT_EQ(bgm.size(), 1u);
    EXPECT_EQ(bgm.front(), h.stage().rest_music->first);
    EXPECT_EQ(tag_of(h, h.stage().heroes[0]), "death");

    ASSERT_TRUE(h.step_until([&] { return !game::is_stay(h.last_change()); }, 400));
    const auto* card = std::get_if<game::screen_change::StoryCard>(&h.last_change());
    ASSERT_NE(card, nullptr) << "the story goes on; there is no game-over screen";
    EXPECT_EQ(card->chapter, 3u);
    // The card receives the same pair of instance and start time, which lets it go on timing the
    // music from its real beginning.
    EXPECT_EQ(card->delayed_music, h.stage().rest_music);
}

}  // namespace
