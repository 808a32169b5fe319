// A first stage that teaches: its controls drawn where they are used, with the player's own
// keys, each fading once used; never again until the options ask for it; and never a
// change to how the stage plays.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "save/settings_file.hpp"
#include "support/scenario.hpp"
#include "support/stage_harness.hpp"
#include "ui/teaching_prompts.hpp"
#include "widgets/character_details_widget.hpp"

namespace {

using game::Lesson;
using lumora::Key;
using test_support::keys;
using test_support::Scenario;
using test_support::StageHarness;

// Opened in binary so the bytes arrive as they are on disk; a file that cannot be opened reads as
// an empty string, not as an error.
std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(TeachingPrompts, EachFadesOnceItsPlayerUsesItAndPauseTeachesBoth) {
    StageHarness h({.players = std::vector<game::PlayerPick>(2), .teach_controls = true});
    ASSERT_TRUE(h.reach_playing());
    const game::TeachingPrompts& teaching = h.stage().teaching;
    // Before any input all eight prompts, four lessons for each of two players, stand fully
    // opaque.
    for (std::size_t p = 0; p < 2; ++p) {
        for (Lesson lesson : {Lesson::Move, Lesson::Attack, Lesson::FastForward, Lesson::Pause}) {
            EXPECT_EQ(teaching.alpha(p, lesson), 255);
        }
    }
    h.step(1, keys({Key::Right}));        // player 1 moves
    h.step(1, keys({Key::G}, {Key::G}));  // player 2 attacks
    // Use is kept per player and per lesson: the crossed checks show that one player's key does
    // not count for the other.
    EXPECT_TRUE(teaching.used(0, Lesson::Move));
    EXPECT_FALSE(teaching.used(1, Lesson::Move));
    EXPECT_TRUE(teaching.used(1, Lesson::Attack));
    EXPECT_FALSE(teaching.used(0, Lesson::Attack));
    // A lesson counts as used straight after the step, while its prompt needs time to fade, so
    // thirty steps pass before its alpha is expected to be 0.
    h.step(30);
    EXPECT_EQ(teaching.alpha(0, Lesson::Move), 0);
    // Pause has no owner: one press of Escape marks the lesson used for both players.
    h.step(1, keys({Key::Escape}, {Key::Escape}));
    EXPECT_TRUE(teaching.used(0, Lesson::Pause));
    EXPECT_TRUE(teaching.used(1, Lesson::Pause));
}

TEST(TeachingPrompts, AreDrawnWithTheKeysThePlayerHas) {
    StageHarness plain;
    StageHarness taught({.teach_controls = true});
    game::Settings moved_keys;
    (void)game::rebind_key(moved_keys.controls, 0, game::Check::Confirm, Key::Space);
    StageHarness rebound({.settings = moved_keys, .teach_controls = true});
    for (StageHarness* h : {&plain, &taught, &rebound}) ASSERT_TRUE(h->reach_playing());
    const lumora::Image without = plain.picture();
    const lumora::Image with = taught.picture();
    // The pictures are compared as whole buffers, so a single differing byte is enough; what
    // differs is left to the two screenshots.
    EXPECT_NE(without.rgba, with.rgba);
    EXPECT_NE(with.rgba, rebound.picture().rgba) << "the attack prompt shows Z, not Space";
    taught.write_picture(std::filesystem::path(SRV_SCREENSHOT_DIR) / "teaching_en.png");
    // The stage holds a manifest of its own, so the language is set on the harness's resources
    // first and then assigned to the stage before the second picture.
    taught.resources().language_cursor = 1;
    taught.stage().manifest = taught.resources();
    taught.write_picture(std::filesystem::path(SRV_SCREENSHOT_DIR) / "teaching_es.png");
}

// What the stage is, to the hundredth of a pixel: the prompts may move nothing.
std::vector<std::int64_t> field(StageHarness& h) {
    // Phase and wave lead the list, then two numbers per position in the order the world visits
    // them, so two stages match only if that order agrees too. An x of 12.344 is kept as 1234.
    std::vector<std::int64_t> seen{static_cast<std::int64_t>(h.stage().phase),
                                   static_cast<std::int64_t>(h.stage().wave)};
    h.world().each<lumora::Position>([&](lumora::Entity, const lumora::Position& at) {
        seen.push_back(std::llround(at.x * 100.0f));
        seen.push_back(std::llround(at.y * 100.0f));
    });
    // This draws from the stage's generator and so advances it: call field equally often on stages
    // that are compared. The number also exposes an extra random draw that has not yet moved
    // anything.
    seen.push_back(h.random().next_u32());
    return seen;
}

TEST(TeachingPrompts, AStageThatTeachesPlaysAsOneThatDoesNot) {
    StageHarness plain({.seed = 5});
    StageHarness taught({.seed = 5, .teach_controls = true});
    // Both stages share the seed and get the same snapshot each frame. They are compared after
    // frames 0, 150, 300, 450, 600 and 750, and the first difference ends the test.
    for (int frame = 0; frame < 900; ++frame) {
        const lumora::InputSnapshot input =
            frame % 20 == 0 ? keys({Key::Up}, {Key::Z, Key::C}) : keys({Key::Up});
        plain.step(1, input);
        taught.step(1, input);
        if (frame % 150 == 0) {
            ASSERT_EQ(field(plain), field(taught)) << "frame " << frame;
        }
    }
}

// Needs the menu's cursor on its first entry. ASSERT_EQ returns from this helper only, and needs
// it to be void; the calling test goes on with the failure recorded.
void start_survival(Scenario& s) {
    s.tap(Key::Z);  // survival, the menu's first entry
    s.tap(Key::Z);  // ready
    s.tap(Key::Z);  // start
    s.run_for(2.0);
    ASSERT_EQ(s.root().state(), game::ScreenState::WaveDefense);
}

// Back on the menu, the cursor stands on the entry the stage was started from; the key counts in
// the test below rely on that.
void leave_stage_for_the_menu(Scenario& s) {
    s.tap(Key::Escape);
    s.tap(Key::Down);
    s.tap(Key::Down);
    s.tap(Key::Z);  // main menu
    s.run_for(0.5);
    ASSERT_EQ(s.root().state(), game::ScreenState::MainMenu);
}

TEST(TeachingPrompts, OnlyTheFirstStageOfEachModeTeachesUntilTheOptionsAskAgain) {
    Scenario s;
    s.run_for(2.05);
    start_survival(s);
    EXPECT_TRUE(s.root().wave_defense().teaching.active);
    // The file is read while the stage is still on, so the flag must already be written by then,
    // not when the stage or the game ends.
    auto kept = game::decode_settings(read_text(s.user_folder() / game::settings_file_name));
    ASSERT_TRUE(kept) << kept.error().message;
    EXPECT_FALSE(kept->teach_survival);
    EXPECT_TRUE(kept->teach_story);
    leave_stage_for_the_menu(s);

    start_survival(s);
    EXPECT_FALSE(s.root().wave_defense().teaching.active);
    leave_stage_for_the_menu(s);

    // Story's first stage still teaches: through the first chapter's cards.
    s.tap(Key::Down);
    s.tap(Key::Z);
    // The number of taps is only bounded, not fixed: the loop stops at the stage, and the
    // assertion after it tells arrival from running out of tries.
    for (int i = 0; i < 400 && s.root().state() != game::ScreenState::WaveDefense; ++i) {
        s.tap(Key::Z);
    }
    ASSERT_EQ(s.root().state(), game::ScreenState::WaveDefense);
    EXPECT_TRUE(s.root().wave_defense().teaching.active);
    EXPECT_FALSE(s.root().wave_defense().survival);
    leave_stage_for_the_menu(s);

    // "Show controls", the options' last row, turns them back on.
    s.tap(Key::Down);
    s.tap(Key::Z);
    s.run_for(0.5);
    // The panel opens on its top row, and top_row taps of Down lead from there to the last one.
    for (int i = 0; i < game::OptionsWidget::top_row; ++i) s.tap(Key::Down);
    // One row serves both modes: a single Right sets both flags.
    s.tap(Key::Right);
    EXPECT_TRUE(s.root().settings().teach_survival);
    EXPECT_TRUE(s.root().settings().teach_story);
    s.tap(Key::X);
    s.run_for(0.5);
    // Two entries up, from the options past story to survival, as start_survival needs.
    s.tap(Key::Up);
    s.tap(Key::Up);
    start_survival(s);
    EXPECT_TRUE(s.root().wave_defense().teaching.active);
}

TEST(HowToPlay, LeftOrRightTurnsTheDetailsPanelToItAndBack) {
    Scenario s;
    s.run_for(2.05);
    s.tap(Key::Z);  // survival
    s.tap(Key::V);  // details
    s.run_for(0.5);
    // A reference to the optional itself, so the later checks see the panel open, turn and finally
    // go away; after closing, only has_value may be asked.
    const auto& details = s.root().survival_select().details;
    ASSERT_TRUE(details.has_value());
    ASSERT_EQ(details->phase(), game::DetailsPanelPhase::Open);
    s.tap(Key::Right);
    ASSERT_TRUE(details.has_value());
    EXPECT_TRUE(details->shows_how_to_play());
    s.tap(Key::Left);
    EXPECT_FALSE(details->shows_how_to_play());
    s.tap(Key::X);
    s.run_for(0.5);
    EXPECT_FALSE(details.has_value());
}

}  // namespace
