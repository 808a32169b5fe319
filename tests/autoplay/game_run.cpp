/*
 * Drives the game frame by frame and checks that it is on the expected screen along the way.
 * Frames go through step, which counts them and notes screen changes in the trace; tap, run_until
 * and play_frame are built on it. A broken expectation ends in fail, which completes the trace,
 * writes it out and throws. The helpers go in order: reach_main_menu, start_survival, play, then
 * enter_name_and_view_leaderboard from the game-over screen, and finish for a run that succeeded.
 */
#include "autoplay/game_run.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <iostream>

#include "game_root.hpp"

namespace autoplay {

using game::ScreenState;
using lumora::Key;

std::string RunTrace::text() const {
    std::ostringstream out;
    out << "run " << name << ": waves " << waves << ", score " << score << ", hits taken "
        << hits_taken;
    // The split per hero appears for two or more, as in "hits taken 4 (P1 3, P2 1)".
    if (hits_by_hero.size() > 1) {
        out << " (";
        for (std::size_t i = 0; i < hits_by_hero.size(); ++i) {
            out << (i ? ", " : "") << "P" << i + 1 << " " << hits_by_hero[i];
        }
        out << ")";
    }
    out << ", frames " << frames << ", wall time " << std::fixed << std::setprecision(1)
        << wall_seconds << " s\n  road:";
    for (const std::string& step : road) out << "\n    " << step;
    out << "\n";
    return out.str();
}

std::string_view screen_name(ScreenState state) {
    switch (state) {
        case ScreenState::BootUp: return "boot-up";
        case ScreenState::MainMenu: return "main menu";
        case ScreenState::StoryCard: return "story card";
        case ScreenState::WaveDefense: return "stage";
        case ScreenState::SurvivalSelect: return "survival select";
        case ScreenState::GameOver: return "game over";
        case ScreenState::Leaderboard: return "leaderboard";
    }
    return "unknown screen";
}

std::filesystem::path output_dir() {
    return SRV_AUTOPLAY_DIR;
}

GameRun::GameRun(std::string name, test_support::Scenario& scenario,
                 std::vector<test_support::PlayerControls> controls)
    : scenario_(scenario), player_(std::move(controls)), last_state_(scenario.root().state()) {
    trace_.name = std::move(name);
    // The road starts with the screen the run begins on, at frame 0; step notes a screen only when
    // it changes.
    note(std::string(screen_name(last_state_)));
}

void GameRun::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        if (!scenario_.step()) fail("the program ended");
        ++trace_.frames;
        const ScreenState now = root().state();
        if (now != last_state_) {
            last_state_ = now;
            note(std::string(screen_name(now)));
        }
    }
}

void GameRun::tap(Key key) {
    scenario_.press(key);
    step();
    // The key must be seen up for a frame, or a second tap of the same key would look like one
    // long press.
    scenario_.release(key);
    step();
}

void GameRun::tap(Key key, int times) {
    for (int i = 0; i < times; ++i) tap(key);
}

void GameRun::run_until(const std::function<bool()>& done, double seconds, std::string_view what) {
    const auto limit = static_cast<std::uint64_t>(std::ceil(seconds / frame));
    // done is asked before the limit is tested, so a condition met on the last allowed frame still
    // counts, and one that already holds runs no frame.
    for (std::uint64_t i = 0; !done(); ++i) {
        if (i == limit) fail(cat(what, " did not happen within ", seconds, " s"));
        step();
    }
}

void GameRun::expect(ScreenState state, std::string_view when) {
    if (root().state() != state) {
        fail(cat(when, ": expected the ", screen_name(state), ", found the ",
                 screen_name(root().state())));
    }
}

void GameRun::expect(bool holds, std::string_view what) {
    if (!holds) fail(cat("expected ", what));
}

void GameRun::note(std::string milestone) {
    // setw applies only to the frame number that follows it, so numbers of up to 7 digits line up
    // in the road.
    trace_.road.push_back(cat(std::setw(7), trace_.frames, " ", milestone));
}

void GameRun::play_frame(test_support::AutoPlayer::Mode mode) {
    if (root().state() != ScreenState::WaveDefense) {
        player_.release_all();
        fail("the stage ended");
    }
    const game::WaveDefenseState& stage = root().wave_defense();
    // wave counts from 0 and wave_seen_ starts there, so the first wave gets no line; when wave
    // becomes 1 the road says "wave 2".
    if (stage.wave != wave_seen_) {
        wave_seen_ = stage.wave;
        note(cat("wave ", stage.wave + 1, " (score ", game::total_score(stage), ", village ",
                 static_cast<int>(stage.village_hp), ", hits taken ", player_.hits_taken(), ")"));
    }
    trace_.waves = std::max(trace_.waves, stage.wave);
    // The highest value is kept, so a drop in the stage's score does not lower the trace; the
    // leaderboard check later compares against the score and wave kept here.
    trace_.score = std::max(trace_.score, game::total_score(stage));
    player_.play(stage, mode);
    step();
}

void GameRun::play_until(const std::function<bool()>& done, double seconds, std::string_view what,
                         test_support::AutoPlayer::Mode mode) {
    const auto limit = static_cast<std::uint64_t>(std::ceil(seconds / frame));
    for (std::uint64_t i = 0; !done(); ++i) {
        // done has been asked first, so a caller may wait for the stage's own end; only an end it
        // did not wait for fails. The keys are let go before fail throws.
        if (root().state() != ScreenState::WaveDefense) {
            player_.release_all();
            fail(cat("the stage ended before ", what));
        }
        if (i == limit) fail(cat(what, " did not happen within ", seconds, " s of play"));
        play_frame(mode);
    }
    player_.release_all();
}

void GameRun::screenshot(std::string_view what) {
    scenario_.write_picture(output_dir() / cat(trace_.name, "_", what, ".png"));
}

void GameRun::reach_main_menu() {
    run_until([&] { return root().state() == ScreenState::MainMenu; }, 3.0, "the main menu");
}

void GameRun::start_survival(std::size_t players) {
    expect(ScreenState::MainMenu, "before survival");
    expect(root().main_menu().cursor_index == 0, "the menu cursor on survival");
    tap(Key::Z);
    expect(ScreenState::SurvivalSelect, "after choosing survival");
    if (players == 2) tap(Key::G);  // player 2 joins
    tap(Key::Z);                    // player 1 ready
    if (players == 2) tap(Key::G);  // player 2 ready on the next free skin
    screenshot("select");
    tap(Key::Z);
    // Read on the select screen, before the wait for the stage, so a press that was not taken is
    // told apart from a slow change of screen.
    expect(root().survival_select().starting, "the start to be taken");
    run_until([&] { return root().state() == ScreenState::WaveDefense; }, 3.0, "the stage");
    run_until([&] { return root().wave_defense().phase == game::WavePhase::Playing; }, 3.0,
              "the opening slide to end");
    expect(root().wave_defense().players.size() == players, "a stage for every player");
}

void GameRun::type_name(std::string_view name) {
    const game::LeaderboardState& board = root().leaderboard();
    for (std::size_t i = 0; i < name.size(); ++i) {
        const std::string wanted(1, name[i]);
        // Up walks the keyboard forwards; at most once round.
        for (std::size_t n = 0; board.name.substr(i, 1) != wanted; ++n) {
            // n counts the presses for this character: with 30 keys the run fails after 31, so a
            // character that no key types cannot loop forever.
            if (n > board.keyboard.size()) fail(cat("no key types '", wanted, "'"));
            tap(Key::Up);
        }
        // Start moves on to the next character; on the last one it confirms.
        if (i + 1 < name.size()) tap(Key::Right);
    }
    expect(board.name == name, cat("the name \"", name, "\" typed"));
}

void GameRun::enter_name_and_view_leaderboard(std::string_view name) {
    expect(ScreenState::GameOver, "after the fall");
    expect(root().game_over().cursor_index == 0, "the game-over cursor on save score");
    tap(Key::Z);
    expect(ScreenState::Leaderboard, "after save score");
    type_name(name);
    screenshot("name_entry");
    tap(Key::Z);  // start on the last character confirms
    expect(ScreenState::Leaderboard, "the run's rank after the name was confirmed");
    const game::LeaderboardState& ranked = root().leaderboard();
    // ranked_row is tested before it is dereferenced, and at throws if the row lies outside
    // entries.
    expect(ranked.mode == game::LeaderboardMode::Ranked && ranked.ranked_row &&
               ranked.entries.at(*ranked.ranked_row).name == name,
           cat("\"", name, "\" lit at its rank"));
    screenshot("rank");
    tap(Key::Z);  // moves on before the rank's time is up
    expect(ScreenState::SurvivalSelect, "after the run's rank");

    tap(Key::C);
    expect(ScreenState::Leaderboard, "after the leaderboard button");
    const auto& entries = root().leaderboard().entries;
    // All three must match, as another entry may carry the same name. Score and wave come from
    // play_frame, so the stage must have been played through it.
    const auto found = std::ranges::find_if(entries, [&](const game::LeaderboardEntry& e) {
        return e.name == name && e.score == trace_.score && e.wave == trace_.waves;
    });
    expect(found != entries.end(), cat("\"", name, "\" on the leaderboard with score ",
                                       trace_.score, " and wave ", trace_.waves));
    screenshot("leaderboard");
    tap(Key::X);
    expect(ScreenState::SurvivalSelect, "after leaving the leaderboard");
}

const RunTrace& GameRun::finish() {
    trace_.hits_taken = player_.hits_taken();
    trace_.hits_by_hero = player_.hits_by_hero();
    trace_.wall_seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    const std::string text = trace_.text();
    std::cout << text << std::flush;
    // ofstream does not create folders, so this comes first. A second run of the same name
    // overwrites its trace file.
    std::filesystem::create_directories(output_dir());
    std::ofstream(output_dir() / (trace_.name + ".trace")) << text;
    return trace_;
}

void GameRun::fail(std::string_view what) {
    // The order matters: the failure is noted first so that finish prints and saves it, and the
    // message is built last so that it holds the final figures.
    note(cat("FAILED: ", what));
    finish();
    throw RunFailure(cat("run ", trace_.name, " failed: ", what, "\n", trace_.text()));
}

}  // namespace autoplay
