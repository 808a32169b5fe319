// A story a player can come back to: the furthest chapter kept in the settings file, Story
// asking where to begin, a chapter skipped by holding confirm, a lost stage retried.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "components/enemy.hpp"
#include "components/hero.hpp"
#include "save/settings_file.hpp"
#include "support/scenario.hpp"
#include "support/stage_harness.hpp"  // keys()
#include "support/story_harness.hpp"

namespace {

using game::ScreenState;
using game::StoryPhase;
using lumora::Key;
using test_support::Scenario;

const std::filesystem::path screenshots(SRV_SCREENSHOT_DIR);

std::string reached(std::uint64_t chapter, std::string_view language = "English") {
    return R"({"language": ")" + std::string(language) + R"(", "furthest_chapter": )" +
           std::to_string(chapter) + "}";
}

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::optional<std::uint64_t> kept_chapter(Scenario& s) {
    const auto settings = game::decode_settings(read_text(s.user_folder() / "settings.json"));
    return settings ? settings->furthest_chapter : std::nullopt;
}

// From the boot logo to the main menu's story entry, chosen.
void choose_story(Scenario& s) {
    s.run_for(2.05);
    ASSERT_EQ(s.root().state(), ScreenState::MainMenu);
    s.tap(Key::Down);
    s.tap(Key::Z);
}

// The cards of the chapter the story opens on; false if none open within five seconds.
bool reach_cards(Scenario& s) {
    for (int frame = 0; frame < 300 && s.root().state() != ScreenState::StoryCard; ++frame) {
        s.step();
    }
    return s.root().state() == ScreenState::StoryCard;
}

// Confirm held through the skip, then let go; the chapter fades to what follows.
void hold_to_skip(Scenario& s) {
    s.press(Key::Z);
    s.run_for(game::story_skip_hold_time + 0.1);
    s.release(Key::Z);
    s.step();
}

bool run_until(Scenario& s, ScreenState state, double seconds) {
    for (int frame = 0; frame < seconds * 60 && s.root().state() != state; ++frame) s.step();
    return s.root().state() == state;
}

std::size_t music_playing(Scenario& s) {
    return s.engine().audio().mixer("BGM", s.engine().assets())->instances().size();
}

TEST(SettingsFile, KeepsTheFurthestChapterBesideTheLanguage) {
    const game::Settings both{.language = "Espa\xC3\xB1ol", .furthest_chapter = 4};
    EXPECT_EQ(game::decode_settings(game::encode_settings(both)), both);
    const game::Settings chapter_only{.furthest_chapter = 0};
    EXPECT_EQ(game::decode_settings(game::encode_settings(chapter_only)), chapter_only);
    EXPECT_EQ(game::decode_settings(R"({"language": "English"})")->furthest_chapter, std::nullopt)
        << "a file from before the story was kept";
}

TEST(StoryContinue, TheChoiceStartsTheStoryAtTheChapterPicked) {
    struct Case {
        std::uint64_t furthest;
        std::vector<Key> keys;  // after the question opens
        std::uint64_t chapter;  // the cards the story opens on
    };
    const Case cases[] = {
        {2, {Key::Z}, 2},                                   // continue where it stopped
        {2, {Key::Left, Key::Z}, 1},                        // an earlier chapter
        {2, {Key::Left, Key::Left, Key::Left, Key::Z}, 0},  // left stops at the first
        {2, {Key::Right, Key::Z}, 2},                       // and right at the furthest
        {2, {Key::Down, Key::Z}, 0},                        // a new story
        {2, {Key::Down, Key::Left, Key::Up, Key::Z}, 2},    // the chapter is Continue's alone
        {5, {Key::Left, Key::Left, Key::Z}, 3},             // after the King, with his rest's music
        {5, {Key::Z}, 5},
        {9, {Key::Z}, 5},  // a hand-edited chapter past the last is the last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("furthest " + std::to_string(c.furthest) + ", chapter " +
                     std::to_string(c.chapter));
        Scenario s({.settings_file = reached(c.furthest)});
        choose_story(s);
        ASSERT_TRUE(s.root().main_menu().story_choice.has_value()) << "Story asks first";
        for (const Key key : c.keys) s.tap(key);
        ASSERT_TRUE(reach_cards(s));
        EXPECT_EQ(s.root().story_card().chapter, c.chapter);
        EXPECT_EQ(music_playing(s), 1u) << "every chapter opens with music";
    }
}

TEST(StoryContinue, BackClosesTheQuestionAndStoryAsksAgain) {
    Scenario s({.settings_file = reached(1)});
    choose_story(s);
    s.tap(Key::X);
    EXPECT_FALSE(s.root().main_menu().story_choice.has_value());
    s.run_for(2.0);
    EXPECT_EQ(s.root().state(), ScreenState::MainMenu) << "no story begins";
    s.tap(Key::Z);
    EXPECT_TRUE(s.root().main_menu().story_choice.has_value());
}

TEST(StoryContinue, AStoryThatNeverLeftItsFirstChapterBeginsAtOnce) {
    for (const std::string& settings : {std::string(), reached(0)}) {
        Scenario s({.settings_file = settings});
        choose_story(s);
        EXPECT_FALSE(s.root().main_menu().story_choice.has_value()) << settings;
        ASSERT_TRUE(reach_cards(s));
        EXPECT_EQ(s.root().story_card().chapter, 0u);
    }
}

// The road a player takes: chapter 0 skipped, its stage won, chapter 1 reached and kept on
// disk; after a restart Story offers to continue there.
TEST(StoryContinue, AChapterReachedIsKeptAndContinuedAfterARestart) {
    std::string settings;
    {
        Scenario s;
        choose_story(s);
        ASSERT_TRUE(reach_cards(s));
        EXPECT_EQ(kept_chapter(s), 0u);
        hold_to_skip(s);
        ASSERT_TRUE(run_until(s, ScreenState::WaveDefense, 3.0));
        game::WaveDefenseState& stage = s.root().wave_defense();
        stage.wave = stage.last_wave - 1;
        stage.spawn_queue.clear();
        for (lumora::Entity grooble : stage.world.query<game::Grooble>()) {
            (void)stage.world.despawn(grooble);
        }
        ASSERT_TRUE(run_until(s, ScreenState::StoryCard, 10.0));
        EXPECT_EQ(s.root().story_card().chapter, 1u);
        EXPECT_EQ(kept_chapter(s), 1u);
        settings = read_text(s.user_folder() / "settings.json");
    }
    Scenario restarted({.settings_file = settings});
    choose_story(restarted);
    ASSERT_TRUE(restarted.root().main_menu().story_choice.has_value());
    restarted.tap(Key::Z);
    ASSERT_TRUE(reach_cards(restarted));
    EXPECT_EQ(restarted.root().story_card().chapter, 1u);
}

TEST(StoryContinue, ADamagedSettingsFileStartsInTheDefaultsWithOneLineOnStderr) {
    for (const char* damaged : {R"({"furthest_chapter": "far"})", R"({"furthest_chapter": -1})",
                                R"({"furthest_chapter": 2)", "\x01\x02not json"}) {
        SCOPED_TRACE(damaged);
        testing::internal::CaptureStderr();
        Scenario s({.settings_file = damaged});
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("settings.json"), std::string::npos) << said;
        EXPECT_EQ(std::ranges::count(said, '\n'), 1) << said;
        choose_story(s);
        EXPECT_FALSE(s.root().main_menu().story_choice.has_value());
        ASSERT_TRUE(reach_cards(s));
        EXPECT_EQ(s.root().story_card().chapter, 0u);
        EXPECT_EQ(kept_chapter(s), 0u) << "the damaged file is replaced at the next write";
    }
}

TEST(StorySkip, HoldingConfirmForASecondSkipsTheChaptersCardsWithARingFilling) {
    Scenario s;
    choose_story(s);
    ASSERT_TRUE(reach_cards(s));
    const game::StoryCardState& story = s.root().story_card();
    s.press(Key::Z);
    s.run_for(0.6);
    EXPECT_NE(story.phase, StoryPhase::FadingOut) << "not yet";
    // The ring in the top right corner: its top dot lit, its last ones not yet.
    const lumora::Image picture = s.picture();
    const auto white_at = [&](std::uint32_t x, std::uint32_t y_from_bottom) {
        const std::size_t i = ((picture.height - 1 - y_from_bottom) * picture.width + x) * 4;
        return picture.rgba[i] == 255 && picture.rgba[i + 1] == 255 && picture.rgba[i + 2] == 255;
    };
    EXPECT_TRUE(white_at(240, 230)) << "the ring's first dot";
    EXPECT_FALSE(white_at(237, 229)) << "the ring's last dot";
    s.write_picture(screenshots / "story_skip.png");
    s.run_for(0.5);
    EXPECT_EQ(story.phase, StoryPhase::FadingOut);
    EXPECT_TRUE(story.queue.empty());
    s.release(Key::Z);
    ASSERT_TRUE(run_until(s, ScreenState::WaveDefense, 3.0));
    EXPECT_EQ(s.root().wave_defense().stage, 0u);
}

TEST(StorySkip, AConfirmStillHeldFromTheMenuSkipsNothing) {
    Scenario s;
    s.run_for(2.05);
    s.tap(Key::Down);
    s.press(Key::Z);  // chooses Story, and stays down through the fade and the first card
    ASSERT_TRUE(reach_cards(s));
    s.run_for(2.0);
    EXPECT_NE(s.root().story_card().phase, StoryPhase::FadingOut);
    EXPECT_FALSE(s.root().story_card().queue.empty());
}

TEST(StorySkip, TheLastChaptersSkipGoesToTheCredits) {
    test_support::StoryHarness h;
    h.enter(game::last_story_chapter);
    h.step(test_support::keys({Key::Z}, {Key::Z}));
    h.step_until([&] { return h.story().phase == StoryPhase::Credits; }, 70,
                 test_support::keys({Key::Z}));
    EXPECT_EQ(h.story().phase, StoryPhase::Credits);
}

// The heroes' rest begins as chapter 3 opens; skipped within seconds, the chapter hands the
// music still waiting for its loop on to chapter 4, which switches it in time.
TEST(StorySkip, AChapterSkippedBeforeTheRestingMusicSwitchedHandsItOn) {
    test_support::StoryHarness h;
    const std::pair<lumora::InstanceId, double> resting{1234, h.now()};
    h.enter(3, resting);
    h.step(test_support::keys({Key::Z}, {Key::Z}));
    const game::ScreenChange change =
        h.step_until([] { return false; }, 300, test_support::keys({Key::Z}));
    const auto* next = std::get_if<game::screen_change::StoryCard>(&change);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->chapter, 4u);
    EXPECT_EQ(next->delayed_music, resting);
    EXPECT_LT(h.now() - resting.second, game::rest_music_delay);
}

// Story continued at a chapter in each language, its cards skipped, its stage lost: the
// game-over screen offers that stage again first, and it starts as the chapter left it.
TEST(StoryRetry, ALostStoryStageOffersToRetryThatStage) {
    for (const std::string language : {"English", "Espa\xC3\xB1ol"}) {
        const std::string suffix = language == "English" ? "_en.png" : "_es.png";
        Scenario s({.settings_file = reached(1, language)});
        choose_story(s);
        s.tap(Key::Right);  // already the furthest: nothing moves
        s.write_picture(screenshots / ("story_continue" + suffix));
        s.tap(Key::Z);
        ASSERT_TRUE(reach_cards(s));
        hold_to_skip(s);
        ASSERT_TRUE(run_until(s, ScreenState::WaveDefense, 3.0));
        s.root().wave_defense().village_hp = 0;
        ASSERT_TRUE(run_until(s, ScreenState::GameOver, 5.0));
        const game::GameOverState& over = s.root().game_over();
        const std::vector<game::GameOverEntry> entries(game::game_over_entries(over).begin(),
                                                       game::game_over_entries(over).end());
        EXPECT_EQ(entries, (std::vector{game::GameOverEntry::TryAgain,
                                        game::GameOverEntry::MainMenu, game::GameOverEntry::Quit}));
        s.run_for(0.5);
        s.write_picture(screenshots / ("story_game_over" + suffix));
        s.tap(Key::Z);
        ASSERT_EQ(s.root().state(), ScreenState::WaveDefense);
        const game::WaveDefenseState& stage = s.root().wave_defense();
        EXPECT_EQ(stage.stage, 1u);
        EXPECT_FALSE(stage.survival);
        const game::Hero* hero = stage.world.get<game::Hero>(stage.heroes.front());
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->blessings, 1u) << "the stage starts blessed, as after its chapter";
    }
}

}  // namespace
