/*
 * Checks where a window is placed on a display, first as plain arithmetic over a table of desktops
 * and then on a real window under SDL's offscreen driver. The table covers panels, frames and
 * displays too small for the window, which the offscreen display does not have. The window tests
 * resize or leave full screen and then ask SDL for the position, so they show that the same
 * centring reaches the window.
 */
#include "core/window.hpp"

#include <gtest/gtest.h>

#include <array>

#include "core/window_placement.hpp"
#include "support/headless.hpp"

namespace {

using lumora::DesktopPoint;
using lumora::DesktopRect;
using lumora::FrameBorders;
using lumora::WindowSize;

// One desktop with its expected results: room is the largest client area that fits beside the
// frame, and origin is the client's top left corner, inside the frame. The frame lists its top
// first and its left second.
struct Placement {
    const char* desktop;
    DesktopRect usable;
    FrameBorders frame;
    WindowSize client;
    WindowSize room;
    DesktopPoint origin;
};

TEST(WindowPlacement, FramedWindowIsCentredInTheUsableBoundsAndTheRoomLeavesSpaceForTheFrame) {
    // In the panel case the framed window is 514 x 511, so x is (1366 - 514) / 2 + 1 = 427 and y
    // is 27 + (741 - 511) / 2 + 30 = 172. Where the window is too large, the negative margin
    // counts as 0, and a negative room becomes 0 too.
    const std::array cases{
        Placement{"no frame, no panel", {0, 0, 1024, 768}, {}, {768, 720}, {1024, 768}, {128, 24}},
        // A 27-pixel top panel and a 30-pixel title bar with 1-pixel borders.
        Placement{"1366 x 768 with a panel",
                  {0, 27, 1366, 741},
                  {30, 1, 1, 1},
                  {512, 480},
                  {1364, 710},
                  {427, 27 + 115 + 30}},
        Placement{"second display to the right",
                  {1920, 0, 1366, 768},
                  {},
                  {768, 720},
                  {1366, 768},
                  {1920 + 299, 24}},
        // Too tall for the display: the title bar stays at the top, still reachable.
        Placement{"5x on 1080 lines",
                  {0, 0, 1920, 1050},
                  {30, 0, 0, 0},
                  {1280, 1200},
                  {1920, 1020},
                  {320, 30}},
        Placement{"frame larger than the display",
                  {0, 0, 20, 20},
                  {30, 30, 0, 0},
                  {8, 8},
                  {0, 0},
                  {30, 30}},
    };
    for (const Placement& c : cases) {
        EXPECT_EQ(lumora::client_room(c.usable, c.frame), c.room) << c.desktop;
        EXPECT_EQ(lumora::centred_client_origin(c.usable, c.frame, c.client), c.origin)
            << c.desktop;
    }
}

// SDL's offscreen driver reports one 1024 x 768 display with no panels and no frames.
class OffscreenWindow : public testing::Test {
protected:
    void SetUp() override {
        lumora::EngineSettings settings;
        settings.title = "Window Test";
        settings.render_settings.resolution_width = 256;
        settings.render_settings.resolution_height = 240;
        auto opened = lumora::Window::open(settings);
        // A fatal failure here keeps the test body from running, so the tests can use window
        // without a null check.
        ASSERT_TRUE(opened) << opened.error().message;
        window = std::move(*opened);
    }

    DesktopPoint position() const {
        DesktopPoint at;
        SDL_GetWindowPosition(window->sdl_window(), &at.x, &at.y);
        return at;
    }

    std::unique_ptr<lumora::Window> window;
};

TEST_F(OffscreenWindow, GrowingTheWindowCentresItOnTheDisplay) {
    EXPECT_EQ(position(), (DesktopPoint{384, 264}));  // opened centred at 256 x 240
    window->set_size(768, 720);
    EXPECT_EQ(window->drawable_width(), 768.0f);
    // Half of what is left over: (1024 - 768) / 2 = 128 and (768 - 720) / 2 = 24.
    EXPECT_EQ(position(), (DesktopPoint{128, 24}));
    EXPECT_EQ(window->largest_size(), (WindowSize{1024, 768}));
}

TEST_F(OffscreenWindow, LeavingFullScreenCentresTheSizeAskedForMeanwhile) {
    window->set_fullscreen(true);
    // Asked for in full screen, the size has to be kept and applied on leaving.
    window->set_size(512, 480);
    window->set_fullscreen(false);
    EXPECT_EQ(window->drawable_width(), 512.0f);
    EXPECT_EQ(window->drawable_height(), 480.0f);
    EXPECT_EQ(position(), (DesktopPoint{256, 144}));
}

}  // namespace
