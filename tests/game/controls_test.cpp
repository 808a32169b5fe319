// Controls the players choose: the bindings' swap rules, their place in settings.json, the
// controls panel driven with real keys and a pad, and the prompts that follow the keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "components/hero.hpp"
#include "controls/bindings.hpp"
#include "save/settings_file.hpp"
#include "support/scenario.hpp"
#include "support/virtual_pad.hpp"
#include "ui/prompt_glyphs.hpp"

namespace {

using game::Bindings;
using game::Check;
using game::Rebinding;
using lumora::GamepadButton;
using lumora::Key;
using test_support::Scenario;

// The panel's rows below the top one, down to an action.
constexpr int rows_down_to_controls = 7;

// Binary mode hands back the bytes as they are on disk. A file that cannot be opened gives an
// empty string, so a missing settings file shows up later as a failed decode.
std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Each case makes one rebinding from the defaults and checks its result, the keys it names and
// that the bindings are still playable. Two actions may share a key, so a swap works on keys and
// not on single actions: whatever sat on the wanted key goes to the old one, and whatever sat on
// the old key goes along to the wanted one.
TEST(Bindings, ATakenKeySwapsWithEveryActionOnEitherKeyAndAFreeOneMovesOneAction) {
    struct Case {
        const char* what;
        std::size_t player;
        Check action;
        Key key;
        Rebinding result;
        // What the player's keys are afterwards, for the actions named.
        std::vector<std::pair<Check, Key>> then;
    };
    // By default player 0 has confirm and start on Z and back on X. Asking for Space, which is
    // free, moves confirm alone and leaves start on Z. Asking for X, which is taken, moves confirm
    // and start to X together and gives Z to back.
    const Case cases[] = {
        {"a free key moves confirm alone off the key it shares with start",
         0,
         Check::Confirm,
         Key::Space,
         Rebinding::Changed,
         {{Check::Confirm, Key::Space}, {Check::Start, Key::Z}}},
        {"back's key swaps with Z, which confirm and start share: both move, back gets Z",
         0,
         Check::Confirm,
         Key::X,
         Rebinding::Changed,
         {{Check::Confirm, Key::X}, {Check::Start, Key::X}, {Check::Back, Key::Z}}},
        {"two moves swap",
         1,
         Check::Up,
         Key::S,
         Rebinding::Changed,
         {{Check::Up, Key::S}, {Check::Down, Key::W}}},
        {"the key it has is kept",
         0,
         Check::Back,
         Key::X,
         Rebinding::Kept,
         {{Check::Back, Key::X}}},
        {"Enter is start's for good",
         0,
         Check::Back,
         Key::Enter,
         Rebinding::Refused,
         {{Check::Back, Key::X}}},
        {"F11 flips full screen",
         1,
         Check::Up,
         Key::F11,
         Rebinding::Refused,
         {{Check::Up, Key::W}}},
        {"the other player's key would move both heroes",
         0,
         Check::Up,
         Key::W,
         Rebinding::Refused,
         {{Check::Up, Key::Up}}},
        {"a swap that hands the shared Escape to confirm",
         0,
         Check::Pause,
         Key::Z,
         Rebinding::Refused,
         {{Check::Pause, Key::Escape}, {Check::Confirm, Key::Z}}},
    };
    for (const Case& c : cases) {
        // Every case starts from its own defaults, since the keys it expects are worked out from
        // them. A swap carried over from the case before would change the answer.
        Bindings bindings = game::default_bindings();
        EXPECT_EQ(game::rebind_key(bindings, c.player, c.action, c.key), c.result) << c.what;
        // For a refused case these are the keys from before the call, so the loop also shows that
        // a refusal leaves them as they were.
        for (const auto& [action, key] : c.then) {
            EXPECT_EQ(bindings.player(c.player).key(action), key) << c.what;
        }
        // Checked after refusals too: whatever the result, the bindings must be fit to play with.
        EXPECT_TRUE(game::bindings_are_playable(bindings)) << c.what;
    }
}

TEST(Bindings, PadButtonsSwapWithinTheirPlayerOnly) {
    Bindings bindings = game::default_bindings();
    EXPECT_EQ(game::rebind_button(bindings, 1, Check::Back, GamepadButton::South),
              Rebinding::Changed);
    // Back takes South from start, and start gets East, the button back gives up.
    EXPECT_EQ(bindings.player(1).button(Check::Back), GamepadButton::South);
    EXPECT_EQ(bindings.player(1).button(Check::Start), GamepadButton::East);
    // The whole of player 0 is compared, so a swap that spilled over to the other player would
    // show in any action, not just in the two moved here.
    EXPECT_EQ(bindings.player(0), game::default_bindings().player(0));
    // Confirm and details share the left face button and move on together.
    EXPECT_EQ(game::rebind_button(bindings, 0, Check::Details, GamepadButton::RightShoulder),
              Rebinding::Changed);
    // Details asked for the shoulder button, and confirm is still expected on West.
    EXPECT_EQ(bindings.player(0).button(Check::Confirm), GamepadButton::West);
    EXPECT_TRUE(game::bindings_are_playable(bindings));
}

// Three things are asked of the settings text: what is encoded decodes to an equal value, a key
// the game does not know survives being read and written again, and controls that could not be
// played with are refused as a whole.
TEST(SettingsFile, KeepsTheControlsAndWhatANewerGameAddedAndRefusesUnplayableOnes) {
    game::Settings chosen;
    ASSERT_EQ(game::rebind_key(chosen.controls, 1, Check::Confirm, Key::Space), Rebinding::Changed);
    chosen.teach_story = false;
    const std::string text = game::encode_settings(chosen);
    EXPECT_EQ(game::decode_settings(text), chosen);

    auto newer = game::decode_settings(R"({"language": "English", "furthest": {"a": 1},
        "controls": {"player_2": {"up": {"key": "I"}}, "player_3": {}}})");
    ASSERT_TRUE(newer) << newer.error().message;
    EXPECT_EQ(newer->controls.player(1).key(Check::Up), Key::I);
    EXPECT_EQ(newer->controls.player(1).button(Check::Up), GamepadButton::DpadUp);
    // "furthest" is carried through the decoded settings and written out again, so saving does not
    // drop it.
    EXPECT_NE(game::encode_settings(*newer).find("\"furthest\""), std::string::npos);

    // Each text breaks one rule: an unknown key name, a button given as a number, a key the other
    // player has, Enter for something other than start, a button already used by the same player's
    // up, and a word for teach_survival. The clashes are with actions the text leaves out, so the
    // check has to run after the defaults are filled in.
    for (const char* bad : {
             R"({"controls": {"player_1": {"up": {"key": "Nope"}}}})",
             R"({"controls": {"player_1": {"up": {"button": 4}}}})",
             R"({"controls": {"player_1": {"up": {"key": "W"}}}})",  // player 2's up
             R"({"controls": {"player_1": {"back": {"key": "Enter"}}}})",
             R"({"controls": {"player_2": {"back": {"button": "DpadUp"}}}})",
             R"({"teach_survival": "yes"})",
         }) {
        EXPECT_FALSE(game::decode_settings(bad)) << bad;
    }
}

TEST(SettingsFile, DamagedControlsStartTheGameOnTheDefaultKeysWithOneLineOnStderr) {
    // Capturing has to begin before the scenario is built, because the settings are read while it
    // starts up. It ends right after, so that only the start is counted below.
    testing::internal::CaptureStderr();
    Scenario s({.settings_file = R"({"controls": {"player_1": {"up": {"key": "Nope"}}}})"});
    const std::string said = testing::internal::GetCapturedStderr();
    // One bad name puts all the controls back on the defaults, not only the action it stood for.
    EXPECT_EQ(s.root().settings().controls, game::default_bindings());
    EXPECT_NE(said.find("settings.json"), std::string::npos) << said;
    EXPECT_EQ(std::ranges::count(said, '\n'), 1) << said;
    s.run_for(2.05);
    s.tap(Key::Down);  // the default keys steer the menu
    EXPECT_EQ(s.root().main_menu().cursor_index, 1u);
}

// Needs a fresh scenario whose Down and Z are still the default keys, as it walks there by
// presses: past the boot logo, down to the third menu entry, then down the options panel to its
// controls row. A failed ASSERT in here leaves this helper only, and the calling test runs on.
void open_controls_panel(Scenario& s) {
    s.run_for(2.05);
    ASSERT_EQ(s.root().main_menu().cursor_index, 0u);
    s.tap(Key::Down);
    s.tap(Key::Down);
    s.tap(Key::Z);  // options
    // The options panel needs this time to unfold before it is steered.
    s.run_for(0.5);
    for (int i = 0; i < rows_down_to_controls; ++i) s.tap(Key::Down);
    s.tap(Key::Z);
    ASSERT_TRUE(s.root().main_menu().options_panel->controls_panel().has_value());
}

// Down from the panel's first action to the row of `action`.
void choose(Scenario& s, Check action) {
    const auto& listed = game::ControlsWidget::listed;
    // The place of the action in the panel's own list is the number of presses Down. This counts
    // from the first row, so the cursor must still be there when the helper is called.
    const auto at = std::ranges::find(listed, action) - listed.begin();
    for (int i = 0; i < at; ++i) s.tap(Key::Down);
    s.tap(Key::Z);
    ASSERT_TRUE(s.root().main_menu().options_panel->controls_panel()->waiting());
}

// Follows one rebinding all the way: from the panel to the live settings, to the file on disk, and
// into a stage, where the new key must attack and the old one must not.
TEST(ControlsPanel, AKeyChosenOnThePanelIsKeptAndAttacksInAStage) {
    Scenario s;
    open_controls_panel(s);
    choose(s, Check::Confirm);
    s.tap(Key::Space);
    EXPECT_FALSE(s.root().main_menu().options_panel->controls_panel()->waiting());
    EXPECT_EQ(s.root().settings().controls.player(0).key(Check::Confirm), Key::Space);
    // Back is still on X here, as only confirm was moved.
    s.tap(Key::X);  // leaves the controls
    s.tap(Key::X);  // and the options
    s.run_for(0.5);
    ASSERT_FALSE(s.root().main_menu().options_panel.has_value());
    // Read from the disk and not from memory, once the options have closed, so this shows that the
    // choice was really written.
    auto kept = game::decode_settings(read_text(s.user_folder() / game::settings_file_name));
    ASSERT_TRUE(kept) << kept.error().message;
    EXPECT_EQ(kept->controls.player(0).key(Check::Confirm), Key::Space);

    // Survival, on the keys as they now are: Z still starts.
    s.tap(Key::Up);
    // The cursor stayed on the options entry, index 2, so two presses Up bring it to the first
    // one.
    s.tap(Key::Up);
    s.tap(Key::Z);
    s.tap(Key::Z);  // ready
    s.tap(Key::Z);  // start
    // Waits for play to begin, at most 600 steps. If it never does, the loop still ends and the
    // checks below fail instead of the test hanging.
    for (int i = 0; i < 600 && s.root().wave_defense().phase != game::WavePhase::Playing; ++i) {
        s.step();
    }
    ASSERT_EQ(s.root().state(), game::ScreenState::WaveDefense);
    ASSERT_EQ(s.root().wave_defense().phase, game::WavePhase::Playing);
    // Looks the hero up again on each call and returns a copy, so every check sees the state after
    // the latest step.
    const auto hero = [&] {
        return *s.root().wave_defense().world.get<game::Hero>(s.root().wave_defense().heroes[0]);
    };
    // Z goes first: an attack begun with Space could still be running and would hide whether Z had
    // any effect.
    s.tap(Key::Z);
    EXPECT_NE(hero().state, game::HeroState::Attacking) << "Z no longer attacks";
    s.tap(Key::Space);
    EXPECT_EQ(hero().state, game::HeroState::Attacking);
}

TEST(ControlsPanel, APadAloneRebindsAButtonAndAKeyTakenByTheOtherPlayerIsRefused) {
    Scenario s;
    test_support::VirtualPad pad;
    s.step();
    // Down and up each get a step of their own. Set within a single step, the button would be up
    // again before the game looked at it.
    const auto press = [&](SDL_GameControllerButton button) {
        for (const bool down : {true, false}) {
            pad.set(button, down);
            s.step();
        }
    };
    s.run_for(2.05);
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(SDL_CONTROLLER_BUTTON_A);  // options
    s.run_for(0.5);
    for (int i = 0; i < rows_down_to_controls; ++i) press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(SDL_CONTROLLER_BUTTON_A);
    // A reference into the open options panel, so waiting() tells the present state each time. It
    // holds only while that panel stays open, which it does to the end of this test.
    const auto& panel = s.root().main_menu().options_panel->controls_panel();
    ASSERT_TRUE(panel.has_value());
    for (int i = 0; i < 9; ++i) press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // to pause
    press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(panel->waiting());
    // The wait takes a key or a button, whichever comes, and a refused one does not end it.
    s.tap(Key::W);  // player 2's up: refused, still waiting
    EXPECT_TRUE(panel->waiting());
    press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_FALSE(panel->waiting());
    const game::PlayerBindings& one = s.root().settings().controls.player(0);
    EXPECT_EQ(one.button(Check::Pause), GamepadButton::LeftShoulder);
    // Taking a button leaves the key of the same action alone.
    EXPECT_EQ(one.key(Check::Pause), Key::Escape);

    // The last row puts every key and button back.
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    // Pause is the last action on the panel, so a single press Down has reached the row below it.
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(s.root().settings().controls, game::default_bindings());
}

// The panel with keys that have words for names, and the How to play card, for the README.
TEST(Screens, ControlsPanelAndHowToPlayInEachLanguage) {
    // The second name is spelled in UTF-8 bytes. The last escape ends before "ol" because o is not
    // a hex digit.
    for (const std::string language : {"English", "Espa\xC3\xB1ol"}) {
        const std::string suffix = language == "English" ? "_en.png" : "_es.png";
        Scenario s({.settings_file = R"({"language": ")" + language + "\"}"});
        open_controls_panel(s);
        choose(s, Check::Confirm);
        // Confirm moves to Space but start stays on Z, which is why Z goes on choosing rows and
        // menu entries below.
        s.tap(Key::Space);
        s.tap(Key::Down);  // back
        s.tap(Key::Z);
        s.tap(Key::LeftShift);
        for (int i = 0; i < 4; ++i) s.tap(Key::Down);  // details
        s.write_picture(std::filesystem::path(SRV_SCREENSHOT_DIR) / ("controls" + suffix));
        // With back on LeftShift, X would no longer leave the panel.
        s.tap(Key::LeftShift);  // back, now: leaves the controls
        s.tap(Key::LeftShift);  // and the options
        s.run_for(0.5);
        ASSERT_FALSE(s.root().main_menu().options_panel.has_value());

        s.tap(Key::Up);
        s.tap(Key::Up);
        s.tap(Key::Z);  // survival: Z is still start's
        ASSERT_EQ(s.root().state(), game::ScreenState::SurvivalSelect);
        s.tap(Key::V);
        s.run_for(0.5);
        s.tap(Key::Right);
        ASSERT_TRUE(s.root().survival_select().details->shows_how_to_play());
        s.write_picture(std::filesystem::path(SRV_SCREENSHOT_DIR) / ("how_to_play" + suffix));
    }
}

// Prompts follow the bindings passed in, for a key or a pad button, and fall back to a written
// name where there is no picture.
TEST(Prompts, ShowTheKeyOrButtonThePlayerHas) {
    Scenario s;
    const game::ResourceManifest& manifest = s.root().resources();
    Bindings bindings = game::default_bindings();
    // Gives the sprite's name if there is one and the text otherwise, so one comparison covers
    // both kinds. The bindings are captured by reference, so the rebindings further down are seen
    // by the later calls.
    const auto shown = [&](std::size_t player, Check check, bool pad) {
        const game::Glyph glyph = game::prompt_glyph(manifest, bindings, player, check, pad);
        return glyph.sprite.empty() ? glyph.name : glyph.sprite;
    };
    EXPECT_EQ(shown(0, Check::Leaderboard, false), "key_c");
    EXPECT_EQ(shown(1, Check::Details, false), "key_k");
    EXPECT_EQ(shown(0, Check::Back, true), "button_b");
    ASSERT_EQ(game::rebind_key(bindings, 0, Check::Leaderboard, Key::Space), Rebinding::Changed);
    ASSERT_EQ(game::rebind_key(bindings, 1, Check::Details, Key::Q), Rebinding::Changed);
    ASSERT_EQ(game::rebind_button(bindings, 0, Check::Back, GamepadButton::LeftShoulder),
              Rebinding::Changed);
    // Space, Q and the left shoulder have no sprite in the manifest, so the glyph's written name
    // comes back.
    EXPECT_EQ(shown(0, Check::Leaderboard, false), "Space");
    EXPECT_EQ(shown(1, Check::Details, false), "Q");
    EXPECT_EQ(shown(0, Check::Back, true), "LB");
}

}  // namespace
