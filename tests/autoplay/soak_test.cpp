// The soak: the whole game driven by random input for both players — every key of both
// control sets mashed at random, and virtual pads plugged in, mashed and pulled out — for a
// configurable wall time, checking that the heap stays flat. The one thing the mashing may
// not do is choose an exit: the soak means to keep one program running.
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
#include <random>
#include <string>
#include <vector>

#include "autoplay/game_run.hpp"
#include "lumora/keys.hpp"
#include "support/player_controls.hpp"
#include "support/scenario.hpp"
#include "support/virtual_pad.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/allocator_interface.h>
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
constexpr std::array other_keys{Key::Up, Key::Down, Key::Left, Key::Right, Key::X,
                                Key::C,  Key::V,    Key::W,    Key::S,     Key::A,
                                Key::D,  Key::H,    Key::J,    Key::K,     Key::Escape};

// The pad buttons a player uses, and the two that accept in menus.
constexpr std::array pad_buttons{
    SDL_CONTROLLER_BUTTON_DPAD_UP,   SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
    SDL_CONTROLLER_BUTTON_B,         SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_START,
};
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
                   !root.wave_defense().options_panel && root.wave_defense().pause_cursor >= 2;
        case ScreenState::GameOver: return root.game_over().cursor_index >= 2;
        default: return false;
    }
}

class Masher {
public:
    explicit Masher(unsigned seed) : random_(seed) {}

    // This frame's changes: every key and pad button flips now and then, pads come and go.
    void mash(bool accept_allowed) {
        for (const Key key : other_keys) flip_key(key, 0.06);
        for (const Key key : accept_keys) {
            if (accept_allowed) {
                flip_key(key, 0.08);
            } else {
                set_key(key, false);
            }
        }
        if (chance(1.0 / 400.0)) plug_or_pull();
        for (std::size_t p = 0; p < pads_.size(); ++p) mash_pad(p, accept_allowed);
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

    void mash_pad(std::size_t p, bool accept_allowed) {
        VirtualPad& pad = *pads_[p];
        for (const auto button : pad_buttons) {
            if (chance(0.05)) pad.set(button, chance(0.5));
        }
        for (const auto button : pad_accept_buttons) {
            pad.set(button, accept_allowed && chance(0.5) && chance(0.1));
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

TEST(Soak, RandomInputForBothPlayersWithPadsComingAndGoingKeepsTheHeapFlat) {
    if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a real joystick is plugged in";
    const double seconds = env_number("SRV_SOAK_SECONDS", 60.0);
    const auto seed = static_cast<unsigned>(env_number("SRV_SOAK_SEED", 1.0));
    test_support::Scenario scenario;
    autoplay::GameRun run("soak", scenario, {});
    Masher masher(seed);

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    // One heap reading per game second; the first tenth of the run is the warm-up (every
    // screen's content loaded once, the caches filled).
    std::vector<std::pair<double, std::size_t>> samples;
    std::array<std::uint64_t, 7> frames_on{};
    std::uint64_t stages = 0;
    ScreenState last = scenario.root().state();
    while (elapsed() < seconds) {
        // A stage that has to be won to be left would hold the soak there for ever: the
        // mashing only ever loses it, which is the other road out.
        masher.mash(!exit_within_reach(scenario.root()));
        run.step();
        const ScreenState now = scenario.root().state();
        ++frames_on[static_cast<std::size_t>(now)];
        if (now == ScreenState::WaveDefense && last != now) ++stages;
        last = now;
        if (run.trace().frames % 60 == 0) samples.emplace_back(elapsed(), heap_in_use());
    }
    masher.release_all();
    run.note(autoplay::cat("stages entered: ", stages, ", pads plugged in: ", masher.plugs()));
    for (std::size_t s = 0; s < frames_on.size(); ++s) {
        run.note(autoplay::cat("frames on the ", autoplay::screen_name(static_cast<ScreenState>(s)),
                               ": ", frames_on[s]));
    }
    ASSERT_GE(samples.size(), 8u) << "the soak ran too briefly to judge its memory";

    // The floor of the heap (its lowest reading) over the first and the last quarter after
    // the warm-up: a leak raises the floor, a busy screen only the peaks.
    const std::size_t warm = samples.size() / 10;
    const std::size_t quarter = (samples.size() - warm) / 4;
    const auto floor_of = [&](std::size_t from, std::size_t to) {
        std::size_t lowest = SIZE_MAX;
        for (std::size_t i = from; i < to; ++i) lowest = std::min(lowest, samples[i].second);
        return lowest;
    };
    const std::size_t start_floor = floor_of(warm, warm + quarter);
    const std::size_t end_floor = floor_of(samples.size() - quarter, samples.size());
    std::size_t peak = 0;
    for (const auto& sample : samples) peak = std::max(peak, sample.second);
    constexpr double mib = 1024.0 * 1024.0;
    run.note(autoplay::cat("heap at start ", start_floor / mib, " MiB, at end ", end_floor / mib,
                           " MiB, peak ", peak / mib, " MiB (", samples.size(), " readings)"));
    run.finish();
    EXPECT_LE(end_floor, start_floor + start_floor / 10 + std::size_t{4} * 1024 * 1024)
        << "the heap's floor grew from " << start_floor << " to " << end_floor << " bytes";
}

}  // namespace
