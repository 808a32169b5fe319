// The pause menu and the options panel used in the middle of a stage, as a player would: the
// field stands still while paused, a changed option is kept and saved, play resumes where it
// stopped, and the menu leads back to the main menu.

#include <gtest/gtest.h>

#include <vector>

#include "autoplay/game_run.hpp"
#include "components/enemy.hpp"
#include "lumora/world.hpp"

namespace {

using autoplay::GameRun;
using game::ScreenState;
using game::WavePhase;
using lumora::Key;
using test_support::PlayerControls;
using test_support::Scenario;

// Every enemy's position, in the world's order: what must not change while paused.
std::vector<lumora::Position> enemy_positions(const game::WaveDefenseState& stage) {
    std::vector<lumora::Position> positions;
    stage.world.each<game::Grooble, lumora::Position>(
        [&](lumora::Entity, const game::Grooble&, const lumora::Position& at) {
            positions.push_back(at);
        });
    return positions;
}

TEST(PauseRun, PausedMidStageTheFieldStandsStillTheOptionsChangeIsSavedAndPlayResumes) {
    Scenario scenario;
    GameRun run("pause", scenario, {PlayerControls::keyboard(0)});
    run.reach_main_menu();
    run.start_survival(1);
    const game::WaveDefenseState& stage = run.root().wave_defense();
    run.play_until(
        [&] {
            return stage.wave >= 1 &&
                   game::active_enemy_count(stage) > stage.spawn_queue.size() + 2;
        },
        180.0, "a second wave with enemies on the field");

    run.tap(Key::Escape);
    run.expect(stage.phase == WavePhase::Paused, "the stage paused");
    run.note("paused");
    const std::vector<lumora::Position> before = enemy_positions(stage);
    run.step(60);
    run.expect(enemy_positions(stage) == before, "nothing to move while paused");
    run.screenshot("pause_menu");

    const double volume = run.root().save_data().bgm_volume;
    run.tap(Key::Down);  // options
    run.tap(Key::Z);
    run.expect(run.root().stage_options_panel().has_value(), "the options panel open");
    run.run_until(
        [&] { return run.root().stage_options_panel()->phase() == game::OptionsPanelPhase::Open; },
        2.0, "the options panel to unfold");
    run.note("options open");
    run.tap(Key::Left);  // the music row: one step quieter
    run.expect(run.root().save_data().bgm_volume < volume, "the music turned down");
    run.screenshot("options");
    run.tap(Key::X);
    run.run_until([&] { return !run.root().stage_options_panel().has_value(); }, 2.0,
                  "the options panel to close");
    run.expect(stage.phase == WavePhase::Paused, "still paused after the options");
    run.expect(stage.run.pause_cursor == 1, "the cursor left on options");
    run.expect(enemy_positions(stage) == before, "nothing moved behind the options panel");

    run.tap(Key::X);  // back to resume
    run.tap(Key::Z);
    run.expect(stage.phase == WavePhase::Playing || stage.phase == WavePhase::Intermission,
               "play resumed");
    run.note("resumed");
    const std::uint64_t wave = stage.wave;
    run.play_until([&] { return stage.wave > wave; }, 180.0, "the next wave after the pause");

    run.tap(Key::Escape);
    run.expect(stage.phase == WavePhase::Paused, "paused again");
    run.expect(stage.run.pause_cursor == 0, "the cursor on resume, where it was left");
    run.tap(Key::Down, 2);  // main menu
    run.tap(Key::Z);
    run.expect(ScreenState::MainMenu, "after choosing the main menu");
    run.expect(run.root().save_data().bgm_volume < volume, "the quieter music kept");
    run.finish();
}

}  // namespace
