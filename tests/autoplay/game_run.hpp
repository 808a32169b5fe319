#pragma once
// One end-to-end run of the real game: the headless program driven screen by screen with
// real key and pad events, the stages played by the autoplayer, and a trace of the road
// taken. A run that finds the game anywhere but where it expects fails with its trace.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "lumora/keys.hpp"
#include "screen_change.hpp"
#include "support/autoplayer.hpp"
#include "support/scenario.hpp"

namespace autoplay {

// Every part streamed into one text.
template <class... Parts>
std::string cat(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}

// What a run reports: the waves reached, the score, the hits the heroes took, the frames
// run and the wall time, and every screen passed on the way.
struct RunTrace {
    std::string name;
    std::uint64_t waves = 0;  // wave index reached: the waves cleared
    std::uint32_t score = 0;
    std::uint64_t hits_taken = 0;
    std::vector<std::uint64_t> hits_by_hero;
    std::uint64_t frames = 0;
    double wall_seconds = 0.0;
    std::vector<std::string> road;  // screens and milestones, in order

    std::string text() const;
};

// Thrown when the game is not where the run expected it; the message holds the trace.
struct RunFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string_view screen_name(game::ScreenState state);

// Where the runs leave their traces and screenshots.
std::filesystem::path output_dir();

class GameRun {
public:
    static constexpr double frame = test_support::Scenario::frame;

    GameRun(std::string name, test_support::Scenario& scenario,
            std::vector<test_support::PlayerControls> controls);

    test_support::Scenario& scenario() { return scenario_; }
    game::GameRoot& root() { return scenario_.root(); }
    test_support::AutoPlayer& player() { return player_; }
    RunTrace& trace() { return trace_; }

    // One frame, counted, and the road noted when the screen changes.
    void step(int frames = 1);
    // A key down for one frame and up for the next.
    void tap(lumora::Key key);
    void tap(lumora::Key key, int times);

    // Runs frames until `done` holds, at most `seconds` of game time; fails otherwise.
    void run_until(const std::function<bool()>& done, double seconds, std::string_view what);
    // Fails unless the game shows `state` now.
    void expect(game::ScreenState state, std::string_view when);
    void expect(bool holds, std::string_view what);
    void note(std::string milestone);

    // The autoplayer plays one frame of the stage; the stage having ended fails the run.
    void play_frame(test_support::AutoPlayer::Mode mode = test_support::AutoPlayer::Mode::Defend);
    // The autoplayer plays the stage until `done` holds, at most `seconds` of game time.
    // The stage ending first fails the run.
    void play_until(const std::function<bool()>& done, double seconds, std::string_view what,
                    test_support::AutoPlayer::Mode mode = test_support::AutoPlayer::Mode::Defend);

    // The 256 x 240 target, saved as <output>/<run name>_<what>.png.
    void screenshot(std::string_view what);

    // Boot logo to the main menu.
    void reach_main_menu();
    // From the main menu, the survival entry, one or two players ready on their default
    // picks, and the stage's opening slide done.
    void start_survival(std::size_t players);
    // From the game-over screen: save the score, type `name` and confirm; then open the
    // leaderboard from the survival select, find the entry there, and back.
    void enter_name_and_view_leaderboard(std::string_view name);

    // Fills in the figures, prints the trace and writes <output>/<run name>.trace.
    const RunTrace& finish();

    [[noreturn]] void fail(std::string_view what);

private:
    void type_name(std::string_view name);

    test_support::Scenario& scenario_;
    test_support::AutoPlayer player_;
    RunTrace trace_;
    std::uint64_t wave_seen_ = 0;
    game::ScreenState last_state_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

}  // namespace autoplay
