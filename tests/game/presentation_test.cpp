// The game's window on the desktop: the scale that fits a display, and where the window sits.

#include "presentation.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>

#include "core/window.hpp"
#include "save/save_data.hpp"
#include "support/scenario.hpp"
#include "widgets/options_widget.hpp"

namespace {

using lumora::Key;
using lumora::WindowSize;
using test_support::Scenario;

TEST(WindowScale, LargestScaleUpToTheChosenOneThatFitsTheRoom) {
    struct Case {
        std::uint64_t wanted;
        WindowSize room;
        std::uint64_t applied;
    };
    const std::array cases{
        Case{5, {1920, 1020}, 4},  // 1920 x 1080 less a title bar: 1280 x 1200 cannot fit
        Case{3, {1920, 1020}, 3},  // what fits is applied as chosen
        Case{3, {1364, 710}, 2},   // 1366 x 768 with a panel: 768 x 720 is too tall
        Case{4, {768, 720}, 3},    // exactly 3x fits
        Case{2, {200, 200}, 1},    // not even 1x fits: 1x, the window cannot be smaller
        Case{5, {}, 5},            // the platform cannot tell: the choice stands
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::fitting_window_scale(c.wanted, c.room), c.applied)
            << c.wanted << "x in " << c.room.width << " x " << c.room.height;
    }
}

// SDL's offscreen driver reports one 1024 x 768 display with no panels and no frames.
lumora::WindowSize window_size(Scenario& s) {
    return {static_cast<std::uint32_t>(s.engine().window().drawable_width()),
            static_cast<std::uint32_t>(s.engine().window().drawable_height())};
}

std::pair<int, int> window_position(Scenario& s) {
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(s.engine().window().sdl_window(), &x, &y);
    return {x, y};
}

TEST(GameWindow, ScaleTooLargeForTheDisplayStartsAtTheLargestThatFitsCentredAndIsKept) {
    game::SaveData windowed;
    windowed.fullscreen = false;
    windowed.window_scale = 5;
    Scenario s(game::encode_save_data(windowed));
    s.step();
    EXPECT_EQ(window_size(s), (WindowSize{768, 720}));
    EXPECT_EQ(window_position(s), (std::pair{128, 24}));
    EXPECT_EQ(s.root().save_data().window_scale, 5u);
}

TEST(GameWindow, TurningFullScreenOffInTheOptionsLeavesTheWindowCentred) {
    Scenario s;  // a fresh save: full screen at 3x
    s.run_for(2.05);
    ASSERT_EQ(s.root().state(), game::ScreenState::MainMenu);
    for (int i = 0; i < 2; ++i) s.tap(Key::Down);
    s.tap(Key::Z);  // the options entry
    s.run_for(0.5);
    ASSERT_EQ(s.root().main_menu().options_panel->phase(), game::OptionsPanelPhase::Open);
    for (int i = 0; i < 2; ++i) s.tap(Key::Down);  // to the full screen row
    s.tap(Key::Right);
    ASSERT_FALSE(s.root().save_data().fullscreen);
    s.step();
    EXPECT_EQ(window_size(s), (WindowSize{768, 720}));
    EXPECT_EQ(window_position(s), (std::pair{128, 24}));
}

}  // namespace
