/*
 * Drives a real engine through scripted game callbacks and a hand-stepped clock, so frame times,
 * quitting, window events and start-up failures can be checked without waiting on real time. The
 * fixture's start helper installs the callbacks, hands the game to the engine and returns both.
 * Tests then advance the clock or push SDL events, call run_frame, and compare what the callbacks
 * recorded in local variables. Those locals are captured by reference, so they are declared ahead
 * of the engine and outlive it.
 */
#include "lumora/engine.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "core/window.hpp"
#include "rendering/renderer.hpp"
#include "support/headless.hpp"

namespace {

using lumora::EngineHandle;
using lumora::Status;
using test_support::ScriptedGame;
using test_support::SteppedClock;

// The engine holds the game; the raw pointer does not own it and is good only while the engine
// keeps it. Through it a test can swap callbacks after start-up.
struct Started {
    std::unique_ptr<lumora::Engine> engine;
    ScriptedGame* game = nullptr;
};

// The resize test relies on this width: it expects a 64-pixel target before it changes the window.
lumora::EngineSettings small_settings() {
    lumora::EngineSettings settings;
    settings.title = "Engine Test";
    settings.render_settings.resolution_width = 64;
    settings.render_settings.resolution_height = 48;
    return settings;
}

class Engine : public testing::Test {
protected:
    // The script runs before Engine::start because on_initialize is called during start-up; a
    // callback installed on the returned game would come too late for it. The default script
    // leaves the game's callbacks as they are.
    Started start(
        std::function<void(ScriptedGame&)> script = [](ScriptedGame&) {},
        lumora::EngineSettings settings = small_settings()) {
        auto game = std::make_unique<ScriptedGame>();
        ScriptedGame* raw = game.get();
        script(*raw);
        auto engine =
            lumora::Engine::start(std::move(game), std::move(settings), {.clock = clock.clock()});
        EXPECT_TRUE(engine) << engine.error().message;
        return {std::move(*engine), raw};
    }

    test_support::TempWorkdir workdir;
    // Lent to the engine, and as a fixture member it outlives an engine held in a test body. Time
    // moves when a test calls advance, so deltas are exact inputs, not measurements.
    SteppedClock clock;
};

TEST_F(Engine, DefaultSettingsMatchTheEngineDefaults) {
    const lumora::EngineSettings settings;
    EXPECT_EQ(settings.title, "Lumora");
    EXPECT_EQ(settings.render_settings.resolution_width, 800u);
    EXPECT_EQ(settings.render_settings.resolution_height, 600u);
    EXPECT_EQ(settings.render_settings.background_color, (lumora::Color{100, 149, 237, 255}));
    EXPECT_FALSE(settings.render_settings.fullscreen);
    EXPECT_FALSE(settings.render_settings.high_dpi);
    EXPECT_TRUE(settings.render_settings.resizable_window);
    EXPECT_FALSE(settings.render_settings.icon.has_value());
}

TEST_F(Engine, WindowIconImagesMustHaveTheirExactSizes) {
    using Bytes = std::vector<std::uint8_t>;
    // The accepted byte counts equal 16 × 16, 32 × 32 and 64 × 64 pixels at four bytes a pixel.
    EXPECT_TRUE(lumora::WindowIcon::from_rgba(Bytes(1024), Bytes(4096), Bytes(16384)));
    // One byte short in the second image alone, so the error has to name that image and not merely
    // report a failure.
    auto wrong = lumora::WindowIcon::from_rgba(Bytes(1024), Bytes(4095), Bytes(16384));
    ASSERT_FALSE(wrong);
    EXPECT_NE(wrong.error().message.find("medium"), std::string::npos);
}

TEST_F(Engine, InitializeSeesZeroFpsAndDeltaAndTheFirstDeltaIncludesIt) {
    // Starts at values the engine should not report, so an on_initialize that is not called fails
    // the test instead of passing on a leftover zero.
    double init_fps = -1.0;
    float init_delta = -1.0f;
    double first_fps = 0.0;
    float first_delta = 0.0f;
    Started s = start([&](ScriptedGame& game) {
        game.on_initialize = [&](EngineHandle& h) {
            init_fps = h.fps();
            init_delta = h.delta();
            clock.advance(0.5);  // slow asset loading
        };
        game.on_update = [&](EngineHandle& h) {
            first_fps = h.fps();
            first_delta = h.delta();
            return Status{};
        };
    });
    EXPECT_EQ(init_fps, 0.0);
    EXPECT_EQ(init_delta, 0.0f);
    // Added to the 0.5 s spent in on_initialize, this makes the first delta 0.6 s. The fps is an
    // average over 50 frame times: 49 still hold the initial 1/60 s and one holds 0.6 s, giving 50
    // / 1.4167, about 35.3.
    clock.advance(0.1);
    ASSERT_TRUE(s.engine->run_frame());
    EXPECT_FLOAT_EQ(first_delta, 0.6f);
    // The clock counts from 1000 s, so the 0.6 s delta carries a little rounding.
    EXPECT_NEAR(first_fps, 50.0 / (49.0 / 60.0 + 0.6), 1e-9);
}

TEST_F(Engine, TheHandleTellsTheTimeByTheEnginesClock) {
    double seen = 0.0;
    Started s = start([&](ScriptedGame& game) {
        game.on_update = [&](EngineHandle& h) {
            seen = h.now();
            return Status{};
        };
    });
    clock.advance(2.5);
    ASSERT_TRUE(s.engine->run_frame());
    EXPECT_DOUBLE_EQ(seen, *clock.now) << "the stepped clock's time, not the wall's";
}

TEST_F(Engine, FpsSettlesAfterFiftySteadyFramesAndDrawSeesTheSameFigure) {
    double update_fps = 0.0;
    double draw_fps = 0.0;
    Started s = start([&](ScriptedGame& game) {
        game.on_update = [&](EngineHandle& h) {
            update_fps = h.fps();
            return Status{};
        };
        game.on_draw = [&](EngineHandle& h) { draw_fps = h.fps(); };
    });
    // Fifty frames replace the whole averaging window, so none of the initial 1/60 s entries is
    // left: 50 / (50 × 1/30) = 30. With fewer frames the figure would still lie between 30 and 60.
    for (int frame = 0; frame < 50; ++frame) {
        clock.advance(1.0 / 30.0);
        ASSERT_TRUE(s.engine->run_frame());
        EXPECT_DOUBLE_EQ(draw_fps, update_fps);
    }
    EXPECT_NEAR(update_fps, 30.0, 1e-9);
    // The window keeps a fixed length; new times push out old ones.
    EXPECT_EQ(s.engine->frame_times().size(), 50u);
}

TEST_F(Engine, QuitDuringUpdateStillDrawsThatFrameAndThenStops) {
    int updates = 0;
    int draws = 0;
    Started s = start([&](ScriptedGame& game) {
        game.on_update = [&](EngineHandle& h) {
            ++updates;
            return h.quit();
        };
        game.on_draw = [&](EngineHandle&) { ++draws; };
    });
    // A false result means the loop should end, yet the draw of the same frame has already taken
    // place.
    EXPECT_FALSE(s.engine->run_frame());
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(draws, 1);
    // Calling run after the quit returns exit code 0 without another update, so the count below
    // stays at 1.
    EXPECT_EQ(s.engine->run(), 0);
    EXPECT_EQ(updates, 1);
}

TEST_F(Engine, QuitClearsEveryMixer) {
    Started s = start();
    auto mixer = s.engine->audio().mixer("SFX", s.engine->assets());
    ASSERT_TRUE(mixer) << mixer.error().message;
    int instances_after_quit = -1;
    // Installed after start through the raw pointer, once the mixer exists. The quit status is
    // kept aside so the mixer can be inspected before the update returns; -1 would show that the
    // callback did not run.
    s.game->on_update = [&](EngineHandle& h) {
        Status quit = h.quit();
        instances_after_quit = static_cast<int>(h.mixer("SFX")->instances().size());
        return quit;
    };
    s.engine->run_frame();
    EXPECT_EQ(instances_after_quit, 0);
}

TEST_F(Engine, ClosingTheWindowTellsTheGameOnceAndEndsTheLoopBeforeTheNextUpdate) {
    int updates = 0;
    int closings = 0;
    Started s = start([&](ScriptedGame& game) {
        game.on_update = [&](EngineHandle&) {
            ++updates;
            return Status{};
        };
        game.on_closing = [&](EngineHandle&) { ++closings; };
    });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // SDL copies the event into its queue, so one struct can be pushed twice. Both are handled in
    // the same frame, and the game must still hear of the closing once.
    SDL_PushEvent(&quit);
    EXPECT_FALSE(s.engine->run_frame());
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(closings, 1);
}

TEST_F(Engine, WindowResizeRecreatesTheDefaultTargetOnceInTheNextDraw) {
    Started s = start();
    const lumora::TextureKey key("lumora_default_render_target");
    ASSERT_TRUE(s.engine->run_frame());
    const auto* before = s.engine->assets().find_texture(key);
    // Kept as a plain number, because the record under this key describes a different GL texture
    // after the resize. The record is looked up again after later frames for the same reason.
    const std::uint32_t gl_before = before->gl_texture();
    EXPECT_EQ(before->width(), 64);

    s.engine->window().set_size(128, 96);
    ASSERT_TRUE(s.engine->run_frame());
    const auto* after = s.engine->assets().find_texture(key);
    EXPECT_EQ(after->width(), 128);
    EXPECT_EQ(after->height(), 96);
    const std::uint32_t gl_after = after->gl_texture();
    EXPECT_NE(gl_after, gl_before);

    ASSERT_TRUE(s.engine->run_frame());  // same size: nothing is re-made
    EXPECT_EQ(s.engine->assets().find_texture(key)->gl_texture(), gl_after);
}

TEST_F(Engine, RenderTexturesAreNumberedFromTwo) {
    std::vector<std::string> keys;
    // The returned engine is dropped at once: the keys are collected during start-up and copied as
    // strings, so nothing refers to it afterwards.
    start([&](ScriptedGame& game) {
        game.on_initialize = [&](EngineHandle& h) {
            auto loader = h.loader();
            keys.push_back(loader.create_render_texture(256, 240)->text());
            keys.push_back(loader.create_render_texture(8, 8)->text());
        };
    });
    EXPECT_EQ(keys, (std::vector<std::string>{"vrx_render_texture_2", "vrx_render_texture_3"}));
}

TEST_F(Engine, KeyEventsBetweenFramesReachTheNextUpdate) {
    bool pressed = false;
    Started s = start([&](ScriptedGame& game) {
        game.on_update = [&](EngineHandle& h) {
            pressed = h.input().key_pressed(lumora::Key::Z);
            return Status{};
        };
    });
    // Queued while no frame is running. No key-up follows, so in the second frame Z is still down
    // but its press is over.
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.scancode = SDL_SCANCODE_Z;
    down.key.keysym.sym = SDLK_z;
    SDL_PushEvent(&down);
    ASSERT_TRUE(s.engine->run_frame());
    EXPECT_TRUE(pressed);
    ASSERT_TRUE(s.engine->run_frame());
    EXPECT_FALSE(pressed);  // held, but no longer an edge
}

using EngineDeathTest = Engine;

// The body runs in a child process, so the engine's exit does not end the test run. Both the exit
// code and the text on stderr must match.
TEST_F(EngineDeathTest, FailingGameUpdateStopsTheProgramWithItsMessage) {
    EXPECT_EXIT(
        {
            Started s = start([](ScriptedGame& game) {
                game.on_update = [](EngineHandle&) { return Status(lumora::fail("boom")); };
            });
            s.engine->run_frame();
        },
        testing::ExitedWithCode(1), "boom");
}

TEST_F(EngineDeathTest, WithoutADisplayTheProgramSaysSoAndStops) {
    EXPECT_EXIT(
        {
            // No display to reach, and no driver asked for: SDL would otherwise settle on
            // its offscreen driver. The game quits at once, should a window open after all.
            for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
                // Changes the child process's environment, leaving the other tests their headless
                // setup.
                unsetenv(name);
            }
            auto game = std::make_unique<ScriptedGame>();
            game->on_update = [](EngineHandle& h) { return h.quit(); };
            std::exit(lumora::run(std::move(game), small_settings()));
        },
        testing::ExitedWithCode(1), "No display was found");
}

}  // namespace
