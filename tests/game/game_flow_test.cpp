// The game as a player meets it: boot logo, main menu, options panel, exit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/window.hpp"
#include "lumora/aseprite.hpp"
#include "save/save_data.hpp"
#include "support/scenario.hpp"
#include "support/virtual_pad.hpp"
#include "widgets/options_widget.hpp"

namespace {

using game::ScreenState;
using lumora::Key;
using test_support::Scenario;

// A file that cannot be opened gives no bytes, so a save that was not written fails in the decoder
// and not here.
std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Empty if the boot screen has no animated entity. With several, the last one visited would win.
std::string logo_animation(Scenario& s) {
    std::string animation;
    s.root().boot_up().world.each<lumora::Aseprite>(
        [&](lumora::Entity, const lumora::Aseprite& logo) { animation = logo.current_animation; });
    return animation;
}

// From the main menu: move the cursor to an entry and choose it.
void choose_menu_entry(Scenario& s, int index) {
    // Counts from wherever the cursor is, so it must be on the first entry. The tests here use 0
    // for survival, 2 for the options and 3 for exit.
    for (int i = 0; i < index; ++i) s.tap(Key::Down);
    s.tap(Key::Z);
}

// Needs the main menu with its cursor on the first entry. It returns once the panel is fully open,
// with the cursor on the top row, from which the tests count their presses.
void open_options(Scenario& s) {
    choose_menu_entry(s, 2);
    ASSERT_TRUE(s.root().main_menu().options_panel.has_value());
    s.run_for(0.5);  // the panel unfolds
    ASSERT_EQ(s.root().main_menu().options_panel->phase(), game::OptionsPanelPhase::Open);
}

// The bytes of a save that opens the game in a window at `scale`.
std::vector<std::uint8_t> windowed_save(std::uint64_t scale) {
    // Whatever is not set here keeps its default.
    game::SaveData windowed;
    windowed.fullscreen = false;
    windowed.window_scale = scale;
    return game::encode_save_data(windowed);
}

void reach_main_menu(Scenario& s) {
    // The logo gives way at two seconds; the little extra keeps the check off the very frame of
    // the change.
    s.run_for(2.05);
    ASSERT_EQ(s.root().state(), ScreenState::MainMenu);
}

TEST(GameFlow, BootLogoFlashesAtOneSecondAndTheMenuComesAtTwoWithItsMusic) {
    Scenario s;
    s.step();
    EXPECT_EQ(s.root().state(), ScreenState::BootUp);
    EXPECT_FALSE(s.root().boot_up().shine_played);
    // Two halves of a second, so that the picture can be taken midway, before the flash. Together
    // with the single step above they carry the clock just past one second.
    s.run_for(0.5);
    s.write_picture(std::filesystem::path(SRV_SCREENSHOT_DIR) / "boot_logo.png");
    s.run_for(0.5);
    EXPECT_TRUE(s.root().boot_up().shine_played);
    EXPECT_EQ(logo_animation(s), "flash");
    // The logo has no music; the track begins with the menu.
    EXPECT_EQ(s.sounds_playing("BGM"), 0u);

    s.run_for(1.0);
    EXPECT_EQ(s.root().state(), ScreenState::MainMenu);
    EXPECT_EQ(s.sounds_playing("BGM"), 1u);
    s.write_picture(std::filesystem::path(SRV_SCREENSHOT_DIR) / "main_menu.png");
    // The menu was entered, so the save file was written.
    EXPECT_TRUE(std::filesystem::exists(s.save_path()));
}

// The options panel names its back button as the device in hand presses it.
TEST(GameFlow, OptionsPanelShowsTheKeysOfAKeyboardPlayerAndTheButtonsOfAPadPlayer) {
    Scenario s;
    reach_main_menu(s);
    open_options(s);
    EXPECT_FALSE(s.root().main_menu().options_panel->gamepad_prompts());
    s.write_picture(std::filesystem::path(SRV_SCREENSHOT_DIR) / "options_keyboard.png");
    // Closes the panel and leaves the cursor on the options entry, so the pad below needs only one
    // press to open it again.
    s.tap(Key::X);
    s.run_for(0.5);

    test_support::VirtualPad pad;
    s.step();
    for (const bool down : {true, false}) {  // the pad's A chooses the options entry
        pad.set(SDL_CONTROLLER_BUTTON_A, down);
        s.step();
    }
    ASSERT_TRUE(s.root().main_menu().options_panel.has_value());
    // This panel was opened with the pad, and its prompts have changed over to match.
    EXPECT_TRUE(s.root().main_menu().options_panel->gamepad_prompts());
}

TEST(GameFlow, CursorStopsAtTheEndsSilently) {
    Scenario s;
    reach_main_menu(s);
    const auto before = s.newest_sound("SFX");
    s.tap(Key::Up);
    EXPECT_EQ(s.root().main_menu().cursor_index, 0u);
    EXPECT_LE(s.newest_sound("SFX"), before);  // an older sound may have ended
    // One press more than the four entries need, so the cursor is pushed against the end and must
    // stay on index 3.
    for (int i = 0; i < 5; ++i) s.tap(Key::Down);
    EXPECT_EQ(s.root().main_menu().cursor_index, 3u);
}

TEST(GameFlow, VolumeChangedInOptionsIsOnDiskOnceThePanelCloses) {
    Scenario s;
    reach_main_menu(s);
    open_options(s);
    s.write_picture(std::filesystem::path(SRV_SCREENSHOT_DIR) / "options.png");
    s.tap(Key::Right);  // music volume, the top row
    // One press adds a tenth to the default of 0.4.
    EXPECT_DOUBLE_EQ(s.root().save_data().bgm_volume, 0.5);
    s.tap(Key::X);
    s.run_for(0.5);
    EXPECT_FALSE(s.root().main_menu().options_panel.has_value());

    // The file is read only after the panel has gone, which is when the change has to be on disk.
    auto saved = game::decode_save_data(read_bytes(s.save_path()));
    ASSERT_TRUE(saved) << saved.error().message;
    EXPECT_DOUBLE_EQ(saved->bgm_volume, 0.5);
    // The mixer must follow the option too, and not only the saved number.
    EXPECT_FLOAT_EQ(s.engine().audio().mixer("BGM", s.engine().assets())->volume(), 0.5f);
}

TEST(GameFlow, ClosingTheWindowWithTheOptionsPanelOpenKeepsItsChanges) {
    Scenario s;
    reach_main_menu(s);
    open_options(s);
    for (int i = 0; i < 4; ++i) s.tap(Key::Left);  // music 0.4 down to 0
    // The panel is still open here, so the write that closing it would bring has not happened. The
    // step that sees the window close must save by itself, and it returns false because the game
    // is over.
    s.close_window();
    EXPECT_FALSE(s.step());

    auto saved = game::decode_save_data(read_bytes(s.save_path()));
    ASSERT_TRUE(saved) << saved.error().message;
    // Taking a tenth off 0.4 four times need not end on exactly zero in binary, so a tiny
    // remainder is allowed.
    EXPECT_NEAR(saved->bgm_volume, 0.0, 1e-9);
}

TEST(GameFlow, EscapeClosesTheOptionsPanelAsBackDoes) {
    Scenario s;
    reach_main_menu(s);
    open_options(s);
    s.tap(Key::Escape);
    // The panel is still there while it folds up; only after the wait is it gone.
    EXPECT_EQ(s.root().main_menu().options_panel->phase(), game::OptionsPanelPhase::Closing);
    s.run_for(0.5);
    EXPECT_FALSE(s.root().main_menu().options_panel.has_value());
    EXPECT_EQ(s.root().state(), ScreenState::MainMenu);
}

TEST(GameFlow, VolumeClimbsInTenthsToExactlyOne) {
    Scenario s;
    reach_main_menu(s);
    open_options(s);
    for (int i = 0; i < 6; ++i) s.tap(Key::Right);
    // Adding 0.1 to 0.4 six times gives this number in doubles and not 1.0. The comparison is
    // exact on purpose, so a change in how the steps are added up will show.
    EXPECT_EQ(s.root().save_data().bgm_volume, 0.9999999999999999);
    // The bars round to the nearest tenth; cutting the fraction off would show nine.
    EXPECT_EQ(game::volume_bars(s.root().save_data().bgm_volume), 10u);
    // A seventh press would go past the top and is held at exactly 1.0.
    s.tap(Key::Right);
    EXPECT_EQ(s.root().save_data().bgm_volume, 1.0);
}

// The save is loaded with its wild numbers, and each is brought into range where it is used: by
// the mixers, by the drawing of the panel and by the next press on its row.
TEST(GameFlow, OutOfRangeOptionsInTheSaveAreHeldToTheirRangesWhenAppliedAndShown) {
    game::SaveData wild;
    wild.bgm_volume = 1e9;  // drawn as a billion bars, the panel would never finish a frame
    wild.sfx_volume = std::nan("");
    wild.screen_shake_level = 255;
    wild.hit_stop_level = 200;
    Scenario s(game::encode_save_data(wild));
    reach_main_menu(s);
    EXPECT_FLOAT_EQ(s.engine().audio().mixer("BGM", s.engine().assets())->volume(), 1.0f);
    // Not-a-number has no nearest limit, so the volume falls back to 0.4.
    EXPECT_FLOAT_EQ(s.engine().audio().mixer("SFX", s.engine().assets())->volume(), 0.4f);
    open_options(s);  // draws the bars: ten for the music
    s.tap(Key::Left);
    // The step down is taken from the held value of 1.0; from the stored billion it would hardly
    // be noticed.
    EXPECT_DOUBLE_EQ(s.root().save_data().bgm_volume, 0.9);
    for (int row = 0; row < 5; ++row) s.tap(Key::Down);  // to screen shake
    s.tap(Key::Left);
    // One press Left from 255 lands on 3, so the level is brought into its range first and not
    // merely lowered to 254.
    EXPECT_EQ(s.root().save_data().screen_shake_level, 3);
}

TEST(GameFlow, WindowScaleStopsAtItsLimitsWithoutASound) {
    Scenario s(windowed_save(1));
    reach_main_menu(s);
    // The picture is 256 wide at scale 1, and the widths checked here and below are multiples of
    // that.
    EXPECT_EQ(s.engine().window().drawable_width(), 256.0f);
    open_options(s);
    for (int i = 0; i < 3; ++i) s.tap(Key::Down);  // to the window scale row
    ASSERT_EQ(s.root().main_menu().options_panel->row_cursor(),
              static_cast<std::uint8_t>(game::OptionsRow::WindowScale));
    const auto before = s.newest_sound("SFX");
    // Already at the smallest scale, so neither the value nor the newest sound may change.
    s.tap(Key::Left);
    EXPECT_EQ(s.root().save_data().window_scale, 1u);
    EXPECT_LE(s.newest_sound("SFX"), before);  // an older sound may have ended
    s.tap(Key::Right);
    EXPECT_EQ(s.root().save_data().window_scale, 2u);
    // The new size is read after another step has run.
    s.step();
    EXPECT_EQ(s.engine().window().drawable_width(), 512.0f);
}

TEST(GameFlow, LeavingFullScreenRestoresTheScaledWindow) {
    Scenario s(windowed_save(2));
    reach_main_menu(s);
    open_options(s);
    for (int i = 0; i < 2; ++i) s.tap(Key::Down);  // to the full screen row
    s.tap(Key::Right);
    EXPECT_TRUE(s.root().save_data().fullscreen);
    // The same press flips the setting back, and the window must return to scale 2, which is 512
    // by 480.
    s.tap(Key::Right);
    EXPECT_FALSE(s.root().save_data().fullscreen);
    s.step();
    EXPECT_EQ(s.engine().window().drawable_width(), 512.0f);
    EXPECT_EQ(s.engine().window().drawable_height(), 480.0f);
}

TEST(GameFlow, LanguageRowSwitchesTheMenuLanguageLive) {
    Scenario s;
    reach_main_menu(s);
    // A copy, because the language it is compared with changes below.
    const std::string first = s.root().resources().current_language();
    open_options(s);
    for (int i = 0; i < 4; ++i) s.tap(Key::Down);  // to the language row
    s.tap(Key::Right);
    EXPECT_NE(s.root().resources().current_language(), first);
    s.tap(Key::X);
    s.run_for(0.5);
    // The menu has resources of its own, and they must have followed the change of language.
    EXPECT_EQ(s.root().main_menu().resources.current_language(),
              s.root().resources().current_language());
}

TEST(GameFlow, ExitEndsTheProgramWithStatusZero) {
    Scenario s;
    reach_main_menu(s);
    for (int i = 0; i < 3; ++i) s.tap(Key::Down);
    // Pressed and not tapped: the step below is the one that takes the key and ends the game,
    // which it tells by returning false.
    s.press(Key::Z);
    EXPECT_FALSE(s.step());
    EXPECT_EQ(s.engine().run(), 0);
}

// Entering the menu writes the save, at that time with scale 2. A 3 in the file can therefore only
// come from a write made on the way out, which is tried through the exit entry and through closing
// the window.
TEST(GameFlow, ExitAndTheWindowsCloseKeepWhatChangedSinceTheLastWrite) {
    for (const bool by_exit : {true, false}) {
        Scenario s(windowed_save(2));
        reach_main_menu(s);
        // 1000 by 800 holds 256 by 240 three whole times: 3.9 times across but only 3.3 times
        // down, so the height decides and the scale becomes 3.
        s.resize_window_by_hand(1000, 800);  // holds the picture three times
        s.step();
        EXPECT_EQ(s.root().save_data().window_scale, 3u);
        if (by_exit) {
            for (int i = 0; i < 3; ++i) s.tap(Key::Down);
            s.press(Key::Z);
        } else {
            s.close_window();
        }
        EXPECT_FALSE(s.step());

        auto saved = game::decode_save_data(read_bytes(s.save_path()));
        ASSERT_TRUE(saved) << saved.error().message;
        EXPECT_EQ(saved->window_scale, 3u) << (by_exit ? "exit" : "close");
    }
}

TEST(GameFlow, F11AndAltEnterFlipFullScreenAndNoMenuTakesTheEnter) {
    Scenario s(windowed_save(2));
    reach_main_menu(s);
    s.tap(Key::F11);
    EXPECT_TRUE(s.root().save_data().fullscreen);
    // Alt has to be down before Enter is tapped and stay down until after it, or Enter would count
    // on its own.
    s.press(Key::LeftAlt);
    s.tap(Key::Enter);
    s.release(Key::LeftAlt);
    s.step();
    EXPECT_FALSE(s.root().save_data().fullscreen);
    EXPECT_EQ(s.root().state(), ScreenState::MainMenu);  // Enter alone starts the first entry
    EXPECT_EQ(s.engine().window().drawable_width(), 512.0f);
}

TEST(GameFlow, SaveFileCutInHalfGivesTheDefaultsSilently) {
    // Values set by hand before the cut, so that anything read from the half that is left would
    // make the comparison with the defaults fail.
    game::SaveData custom;
    custom.bgm_volume = 0.9;
    custom.fullscreen = false;
    std::vector<std::uint8_t> bytes = game::encode_save_data(custom);
    bytes.resize(bytes.size() / 2);
    Scenario s(bytes);
    s.step();
    EXPECT_EQ(s.root().save_data(), game::SaveData{});
}

// Survival: the select screen, where player 1 readies the first pick and starts.
void start_survival(Scenario& s) {
    // Expects the cursor on the first menu entry. On the select screen the first Z readies the
    // player and the second starts.
    choose_menu_entry(s, 0);
    ASSERT_EQ(s.root().state(), ScreenState::SurvivalSelect);
    s.tap(Key::Z);
    s.tap(Key::Z);
    s.run_for(1.7);  // the panels close over the select screen
}

TEST(GameFlow, SurvivalStartsAStageWithTheHammerHeroAndItsMusic) {
    Scenario s;
    reach_main_menu(s);
    start_survival(s);
    EXPECT_EQ(s.root().state(), ScreenState::WaveDefense);
    // One player, with the pick that a default PlayerPick stands for.
    EXPECT_EQ(s.root().wave_defense().players, std::vector<game::PlayerPick>{game::PlayerPick{}});
    EXPECT_TRUE(s.root().wave_defense().survival);
    EXPECT_EQ(s.sounds_playing("BGM"), 1u);
}

TEST(GameFlow, LeftAloneTheVillageFallsAndTheGameOverScreenComesWithTheSaveWritten) {
    Scenario s;
    reach_main_menu(s);
    start_survival(s);
    // The stage runs for a while before the save is deleted, so the file found at the end must
    // have been written after this point.
    s.run_for(20.0);
    std::filesystem::remove(s.save_path());
    int frames = 0;
    bool pictured = false;
    // Gives up after 7200 frames, two minutes at 60 a second, so a stage that does not end fails
    // the test instead of hanging it.
    while (s.root().state() == ScreenState::WaveDefense && frames < 120 * 60) {
        s.step();
        ++frames;
        const game::WaveDefenseState& stage = s.root().wave_defense();
        // Taken once, 0.4 into the fade, when the stage is still partly in view.
        if (!pictured && stage.phase == game::WavePhase::GameOverFade && stage.end_timer >= 0.4f) {
            s.write_picture(std::filesystem::path(SRV_SCREENSHOT_DIR) / "stage_lost.png");
            pictured = true;
        }
    }
    // Whole seconds, counted from after the 20 already run, so the limit below allows the village
    // nearly 80 seconds in all.
    const int seconds = frames / 60;
    EXPECT_EQ(s.root().state(), ScreenState::GameOver);
    EXPECT_LT(seconds, 60) << "an idle player loses within the first two waves";
    EXPECT_TRUE(std::filesystem::exists(s.save_path()));
}

}  // namespace
