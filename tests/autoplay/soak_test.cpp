// The soak: the whole game driven by random input for both players — every key of both
// control sets mashed at random, and virtual pads plugged in, mashed and pulled out — for a
// configurable wall time, checking that the heap stays flat. The one thing the mashing may
// not do is choose an exit: the soak means to keep one program running. Nor does it change
// the window's size or full-screen mode: the drawing buffers, and with them the heap, follow
// the window's size.
//
// The heap is read at one place only, the main menu, where no stage is held: every 20 s of
// game time the soak walks back there with the menus' own back and confirm keys, reads the
// heap, and goes on mashing. Readings elsewhere would compare a crowded stage with an empty
// menu. Before the first reading a two-player stage is played once, since the content a
// screen loads on its first visit stays loaded for good.
//
//   SRV_SOAK_SECONDS  wall seconds to run (default 60); scripts/soak sets it
//   SRV_SOAK_SEED     the input generator's seed (default 1)

#include <SDL.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "autoplay/game_run.hpp"
#include "lumora/keys.hpp"
#include "support/player_controls.hpp"
#include "support/scenario.hpp"
#include "support/virtual_pad.hpp"

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's own count of the bytes its allocator hands out (declared here, as
// the compiler's sanitizer headers are not always installed).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using game::ScreenState;
using lumora::Key;
using test_support::VirtualPad;

// Bytes the program holds on the heap now.
std::size_t heap_in_use() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

double env_number(const char* name, double fallback) {
    const char* text = std::getenv(name);
    return text ? std::strtod(text, nullptr) : fallback;
}

constexpr std::array accept_keys{Key::Z, Key::Enter, Key::G};
constexpr std::array sideways_keys{Key::Left, Key::Right, Key::A, Key::D};
constexpr std::array other_keys{Key::Up, Key::Down, Key::X, Key::C, Key::V,     Key::W,
                                Key::S,  Key::H,    Key::J, Key::K, Key::Escape};

// The pad buttons a player uses, and the two that accept in menus.
constexpr std::array pad_buttons{
    SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_Y,       SDL_CONTROLLER_BUTTON_START,
};
constexpr std::array pad_sideways_buttons{SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                                          SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
constexpr std::array pad_accept_buttons{SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_X};

// True while an accept press could choose an exit: the main menu's exit entry, the pause
// menu's quit item, the game-over screen's quit entry, or the entry just above one of them
// (a down and an accept in the same frame move first, then accept).
bool exit_within_reach(const game::GameRoot& root) {
    switch (root.state()) {
        case ScreenState::MainMenu:
            return !root.main_menu().options_panel && root.main_menu().cursor_index >= 2;
        case ScreenState::WaveDefense:
            return root.wave_defense().phase == game::WavePhase::Paused &&
                   !root.stage_options_panel() && root.wave_defense().run.pause_cursor >= 2;
        case ScreenState::GameOver: {
            const auto entries = game::game_over_entries(root.game_over());
            return root.game_over().cursor_index + 2 >= entries.size();
        }
        default: return false;
    }
}

// True while a sideways press would change the window: an options panel open on its
// full-screen or window-size row.
bool window_setting_within_reach(const game::GameRoot& root) {
    const auto on_window_row = [](const std::optional<game::OptionsWidget>& panel) {
        if (!panel) return false;
        const auto row = static_cast<game::OptionsRow>(panel->row_cursor());
        return row == game::OptionsRow::Fullscreen || row == game::OptionsRow::WindowScale;
    };
    switch (root.state()) {
        case ScreenState::MainMenu: return on_window_row(root.main_menu().options_panel);
        case ScreenState::WaveDefense: return on_window_row(root.stage_options_panel());
        default: return false;
    }
}

// Which presses the mashing may make this frame.
struct Allowed {
    bool accept = true;
    bool sideways = true;
};

class Masher {
public:
    explicit Masher(unsigned seed) : random_(seed) {}

    // This frame's changes: every key and pad button flips now and then, pads come and go.
    void mash(Allowed allowed) {
        for (const Key key : other_keys) flip_key(key, 0.06);
        for (const Key key : sideways_keys) mash_key(key, 0.06, allowed.sideways);
        for (const Key key : accept_keys) mash_key(key, 0.08, allowed.accept);
        if (chance(1.0 / 400.0)) plug_or_pull();
        for (std::size_t p = 0; p < pads_.size(); ++p) mash_pad(p, allowed);
    }

    void release_all() {
        for (auto& [key, down] : held_) {
            if (down) test_support::push_key_event(key, false);
            down = false;
        }
    }

    std::size_t pads() const { return pads_.size(); }
    std::uint64_t plugs() const { return plugs_; }

private:
    bool chance(double p) { return std::uniform_real_distribution<>(0.0, 1.0)(random_) < p; }

    void set_key(Key key, bool down) {
        bool& held = held_[key];
        if (held == down) return;
        held = down;
        test_support::push_key_event(key, down);
    }
    void flip_key(Key key, double p) {
        if (chance(p)) set_key(key, !held_[key]);
    }
    // A key the mashing may not press this frame is let go.
    void mash_key(Key key, double p, bool allowed) {
        if (allowed) {
            flip_key(key, p);
        } else {
            set_key(key, false);
        }
    }

    void plug_or_pull() {
        if (pads_.size() < 2 && (pads_.empty() || chance(0.5))) {
            pads_.push_back(std::make_unique<VirtualPad>());
            ++plugs_;
        } else if (!pads_.empty()) {
            const std::size_t i =
                std::uniform_int_distribution<std::size_t>(0, pads_.size() - 1)(random_);
            pads_.erase(pads_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    void mash_pad(std::size_t p, Allowed allowed) {
        VirtualPad& pad = *pads_[p];
        for (const auto button : pad_buttons) {
            if (chance(0.05)) pad.set(button, chance(0.5));
        }
        for (const auto button : pad_sideways_buttons) {
            if (!allowed.sideways) {
                pad.set(button, false);
            } else if (chance(0.05)) {
                pad.set(button, chance(0.5));
            }
        }
        for (const auto button : pad_accept_buttons) {
            pad.set(button, allowed.accept && chance(0.5) && chance(0.1));
        }
        if (chance(0.05)) {
            const auto axis = chance(0.5) ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_LEFTY;
            pad.set(axis, static_cast<Sint16>(
                              std::uniform_int_distribution<int>(-32768, 32767)(random_)));
        }
    }

    std::mt19937 random_;
    std::map<Key, bool> held_;
    std::vector<std::unique_ptr<VirtualPad>> pads_;
    std::uint64_t plugs_ = 0;
};

// Presses its way back to the main menu from wherever the mashing left the game: back out
// of panels and lists, the pause menu's or the game-over screen's main-menu entry, a name
// confirmed. False if the road is longer than a minute of game time (a stage still opening,
// a screen with no way back yet).
bool walk_to_main_menu(autoplay::GameRun& run) {
    game::GameRoot& root = run.root();
    const auto to_cursor = [&](std::uint64_t at, std::uint64_t wanted) {
        run.tap(at < wanted ? Key::Down : Key::Up);
    };
    for (int taps = 0; taps < 1800; ++taps) {
        switch (root.state()) {
            case ScreenState::MainMenu:
                if (!root.main_menu().options_panel) return true;
                run.tap(Key::X);
                break;
            case ScreenState::SurvivalSelect: run.tap(Key::X); break;
            case ScreenState::Leaderboard:
                run.tap(root.leaderboard().mode == game::LeaderboardMode::Entry ? Key::Z : Key::X);
                break;
            case ScreenState::GameOver: {
                const std::uint64_t cursor = root.game_over().cursor_index;
                const auto entries = game::game_over_entries(root.game_over());
                const auto main_menu = static_cast<std::uint64_t>(
                    std::ranges::find(entries, game::GameOverEntry::MainMenu) - entries.begin());
                if (cursor == main_menu) {
                    run.tap(Key::Z);
                } else {
                    to_cursor(cursor, main_menu);
                }
                break;
            }
            case ScreenState::WaveDefense: {
                const game::WaveDefenseState& stage = root.wave_defense();
                if (stage.phase == game::WavePhase::Paused) {
                    if (root.stage_options_panel()) {
                        run.tap(Key::X);
                    } else if (stage.run.pause_cursor == 2) {
                        run.tap(Key::Z);
                    } else {
                        to_cursor(stage.run.pause_cursor, 2);
                    }
                } else if (stage.phase == game::WavePhase::Playing ||
                           stage.phase == game::WavePhase::Intermission) {
                    run.tap(Key::Escape);
                } else {
                    run.step();
                }
                break;
            }
            default: run.step(); break;
        }
    }
    return false;
}

TEST(Soak, RandomInputForBothPlayersWithPadsComingAndGoingKeepsTheHeapFlat) {
    if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a real joystick is plugged in";
    const double seconds = env_number("SRV_SOAK_SECONDS", 60.0);
    const auto seed = static_cast<unsigned>(env_number("SRV_SOAK_SEED", 1.0));
    test_support::Scenario scenario;
    autoplay::GameRun run("soak", scenario, {});
    Masher masher(seed);
    // The warm-up: a two-player stage visited once, so that its content, which stays loaded
    // for good, is in the heap before the first reading.
    run.reach_main_menu();
    run.start_survival(2);
    run.step(600);
    ASSERT_TRUE(walk_to_main_menu(run));

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    constexpr std::uint64_t frames_between_readings = 20 * 60;
    std::vector<std::size_t> readings;
    std::array<std::uint64_t, 7> frames_on{};
    std::uint64_t stages = 0;
    std::uint64_t mashed = 0;
    ScreenState last = scenario.root().state();
    while (elapsed() < seconds) {
        masher.mash({.accept = !exit_within_reach(scenario.root()),
                     .sideways = !window_setting_within_reach(scenario.root())});
        run.step();
        const ScreenState now = scenario.root().state();
        ++frames_on[static_cast<std::size_t>(now)];
        if (now == ScreenState::WaveDefense && last != now) ++stages;
        last = now;
        if (++mashed % frames_between_readings != 0) continue;
        masher.release_all();
        if (!walk_to_main_menu(run)) continue;
        run.step(30);  // the menu's music and sheets settled
        readings.push_back(heap_in_use());
        const auto mib = [](std::size_t bytes) {
            return static_cast<double>(bytes) / (1024.0 * 1024.0);
        };
        run.note(autoplay::cat("heap at the main menu: ", mib(readings.back()), " MiB"));
        last = scenario.root().state();
    }
    masher.release_all();
    run.note(autoplay::cat("stages entered: ", stages, ", pads plugged in: ", masher.plugs()));
    for (std::size_t s = 0; s < frames_on.size(); ++s) {
        run.note(autoplay::cat("frames mashed on the ",
                               autoplay::screen_name(static_cast<ScreenState>(s)), ": ",
                               frames_on[s]));
    }
    run.finish();
    ASSERT_GE(readings.size(), 2u) << "the soak ran too briefly to judge its memory";

    // The heap at the main menu may move with what the other screens keep from their last
    // visit, but not grow with the time played.
    const std::size_t first = readings.front();
    const std::size_t end = readings.back();
    EXPECT_LE(end, first + first / 20 + std::size_t{2} * 1024 * 1024)
        << "the heap at the main menu grew from " << first << " to " << end << " bytes";
}

}  // namespace
