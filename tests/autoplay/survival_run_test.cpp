// Survival as a player meets it, start to end, played by the autoplayer: the menu, the
// select screen, ten waves or more, the fall, the game-over screen, a typed name and the
// leaderboard. One player on the keyboard; two players, the second on a gamepad.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "autoplay/game_run.hpp"
#include "save/save_data.hpp"
#include "support/virtual_pad.hpp"

namespace {

using autoplay::GameRun;
using game::ScreenState;
using test_support::AutoPlayer;
using test_support::PlayerControls;
using test_support::Scenario;

// The wave the run must clear before the heroes stop defending.
constexpr std::uint64_t target_wave = 10;
constexpr double wave_play_limit = 20.0 * 60.0;  // seconds of game time

std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void play_survival(GameRun& run, std::size_t players, std::string_view name) {
    run.reach_main_menu();
    run.start_survival(players);
    const game::WaveDefenseState& stage = run.root().wave_defense();
    bool busy_shot = false;
    run.play_until(
        [&] {
            if (!busy_shot && stage.wave >= 2 &&
                game::active_enemy_count(stage) > stage.spawn_queue.size() + 4) {
                run.screenshot("busy_field");
                busy_shot = true;
            }
            return stage.wave >= target_wave && stage.phase == game::WavePhase::Playing;
        },
        wave_play_limit, "wave 11");
    const auto& done = run.root().save_data().achievements;
    run.expect(std::ranges::count(done, game::AchievementKind::SurvivalWaveTen) == 1,
               "the wave-ten achievement");
    run.screenshot("wave_11");
    run.note("the heroes stop defending");
    run.play_until([&] { return stage.phase == game::WavePhase::GameOverFade; }, 300.0,
                   "the village to fall", AutoPlayer::Mode::GiveUp);
    run.run_until([&] { return run.root().state() == ScreenState::GameOver; }, 3.0,
                  "the game-over screen");
    run.expect(run.root().game_over().wave == run.trace().waves, "the reached wave on game over");
    run.trace().score = run.root().game_over().score;
    run.step(static_cast<int>(5.5 / GameRun::frame));  // a taunt drifts in
    run.screenshot("game_over");
    run.enter_name_and_view_leaderboard(name);
    const auto saved = game::decode_save_data(read_bytes(run.scenario().save_path()));
    run.expect(
        saved.has_value() && !saved->leaderboard.empty() && saved->leaderboard.front().name == name,
        "the entry in the save file");
    run.finish();
}

TEST(SurvivalRun, OnePlayerOnTheKeyboardClearsTenWavesThenFallsAndSignsTheLeaderboard) {
    Scenario scenario;
    GameRun run("survival_1p", scenario, {PlayerControls::keyboard(0)});
    play_survival(run, 1, "BOT1P");
    EXPECT_GE(run.trace().waves, target_wave);
}

TEST(SurvivalRun, TwoPlayersTheSecondOnAPadClearTenWavesThenFallAndSignTheLeaderboard) {
    if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a real joystick is plugged in";
    Scenario scenario;
    // A player's pad is the one at its own index: player 2 steers the second pad.
    test_support::VirtualPad first;
    test_support::VirtualPad second;
    GameRun run("survival_2p", scenario,
                {PlayerControls::keyboard(0), PlayerControls::pad(second)});
    play_survival(run, 2, "BOT2P");
    EXPECT_GE(run.trace().waves, target_wave);
}

}  // namespace
