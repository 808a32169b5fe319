/*
 * Runs one stage inside a ScreenSession, giving the stage's frame function its input directly.
 * Stepping, building and drawing each pass through with_engine, so each happens inside an engine
 * frame, but only step moves the clock and runs the stage's own frame. The helpers that set up a
 * situation edit the stage's state between frames, and the frames that follow act on it.
 */
#include "support/stage_harness.hpp"

#include "components/enemy.hpp"
#include "components/grooble_king.hpp"
#include "states/wave_defense/wave_defense.hpp"

namespace test_support {

lumora::InputSnapshot keys(std::initializer_list<lumora::Key> held,
                           std::initializer_list<lumora::Key> pressed) {
    lumora::InputSnapshot input;
    for (lumora::Key key : held) input.keys[key] = {.is_pressed = true, .was_pressed = true};
    // Runs after the held keys, so a key in both lists counts as newly pressed.
    for (lumora::Key key : pressed) input.keys[key] = {.is_pressed = true, .was_pressed = false};
    return input;
}

StageHarness::StageHarness(const StageSetup& setup)
    : save_(setup.save),
      settings_(setup.settings),
      random_(setup.seed),
      session_([this, &setup](lumora::EngineHandle& handle) {
          lumora::AssetLoader loader = handle.loader();
          resources_ = or_throw(game::load_resource_manifest(loader));
          data_ = or_throw(game::load_game_data(loader));
          game::enter_wave_defense(handle, stage_, resources_, data_,
                                   {.stage = setup.stage,
                                    .survival = setup.survival,
                                    .players = setup.players,
                                    .unlocked_skins = save_.unlocked_skins,
                                    .teach_controls = setup.teach_controls},
                                   random_);
      }) {}

void StageHarness::with_engine(const std::function<void(lumora::EngineHandle&)>& action) {
    session_.with_engine(action);
}

void StageHarness::step(int frames, const lumora::InputSnapshot& input) {
    for (int i = 0; i < frames; ++i) {
        session_.clock().advance(frame);
        with_engine([&](lumora::EngineHandle& handle) {
            // The same snapshot serves each frame, so a key given as pressed reads as a fresh
            // press in each of them: three frames with Z pressed are three presses.
            last_change_ = game::run_stage_frame(handle, stage_, context(), input, frame);
        });
        if (!game::is_stay(last_change_)) return;
    }
}

bool StageHarness::step_until(const std::function<bool()>& done, int limit,
                              const lumora::InputSnapshot& input) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        step(1, input);
    }
    // The last look, after the final frame: with a limit of 3, a condition that comes true in the
    // third frame still counts.
    return done();
}

int StageHarness::frames_until(const std::function<bool()>& done, int limit) {
    for (int i = 0; i <= limit; ++i) {
        // Here i equals the frames already run: 0 if the condition held at the start, 2 if it took
        // two frames.
        if (done()) return i;
        step();
    }
    return -1;
}

// The result is ready on return, because with_builder runs its frame before it comes back.
lumora::Entity StageHarness::build(
    const std::function<lumora::Entity(game::BuildContext&)>& recipe) {
    lumora::Entity built;
    with_builder([&](game::BuildContext& b) { built = recipe(b); });
    return built;
}

void StageHarness::with_builder(const std::function<void(game::BuildContext&)>& recipes) {
    with_engine([&](lumora::EngineHandle& handle) {
        game::BuildContext b{handle, stage_.world, stage_.manifest, stage_.game_data};
        recipes(b);
    });
}

bool StageHarness::reach_playing(int limit) {
    return step_until([&] { return stage_.phase == game::WavePhase::Playing; }, limit);
}

void StageHarness::hold_the_wave() {
    // Replaces whatever was queued; groobles already in the world stay.
    stage_.spawn_queue = {game::SpawnEntry{.delay = 1.0e6f}};
    stage_.run.rocks_enabled = false;
}

void StageHarness::clear_last_wave() {
    // With last_wave at 5 the wave becomes 4. The queue and the living groobles must both go, or
    // something of the wave would remain.
    stage_.wave = stage_.last_wave - 1;
    stage_.spawn_queue.clear();
    for (lumora::Entity grooble : stage_.world.query<game::Grooble>()) {
        (void)stage_.world.despawn(grooble);
    }
}

bool StageHarness::reach_king_fight(int limit) {
    // Uses its own default limit, so these opening frames do not count against the one given here.
    if (!reach_playing()) return false;
    clear_last_wave();
    return step_until(
        [&] {
            // Both tests are needed. The phase is still Playing just after the wave is cleared, so
            // alone it would hold before a single frame had run, and the King is already there
            // during his entrance, before play resumes.
            return stage_.phase == game::WavePhase::Playing &&
                   !stage_.world.query<game::GroobleFinalBoss>().empty();
        },
        limit);
}

lumora::Entity StageHarness::still_grooble(lumora::Position at, std::int8_t hp) {
    const lumora::Entity built =
        build([&](game::BuildContext& b) { return game::build_grooble(b, {.at = at}); });
    // Changed after the recipe has run, so these values replace the speed and hit points it gave.
    auto* grooble = stage_.world.get<game::Grooble>(built);
    grooble->speed = 0.0f;
    grooble->hp = hp;
    return built;
}

game::Hero& StageHarness::hero(std::size_t i) {
    // An index past the heroes throws from at(); the entity must still have its Hero, since the
    // pointer is used unchecked.
    return *stage_.world.get<game::Hero>(stage_.heroes.at(i));
}

lumora::Position& StageHarness::hero_at(std::size_t i) {
    return *stage_.world.get<lumora::Position>(stage_.heroes.at(i));
}

std::vector<lumora::InstanceId> StageHarness::playing(std::string_view mixer) {
    return session_.playing(mixer);
}

// Costs an engine frame but does not step the stage or move the clock, so taking a picture leaves
// the stage's timing alone.
lumora::Image StageHarness::picture() {
    return session_.picture([&](lumora::EngineHandle& handle) {
        game::draw_wave_defense(handle, stage_, save_, resources_, options_panel_, settings_);
    });
}

void StageHarness::write_picture(const std::filesystem::path& png) {
    session_.write_picture(png, [&](lumora::EngineHandle& handle) {
        game::draw_wave_defense(handle, stage_, save_, resources_, options_panel_, settings_);
    });
}

}  // namespace test_support
