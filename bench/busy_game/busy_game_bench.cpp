// The busy frame of the real game: the whole program (engine, GameRoot, every screen's code)
// headless, a two-player survival stage reached through the menus like any other, then
// moved on to the wave level from which the table makes its largest waves (360 enemies for
// two players), with the heroes blessed twice as they would be by then. The autoplayer plays
// both heroes at triple speed and holds the line near the village, so the field stays
// crowded while cards, sparks and pop-ups come and go.
//
// Printed: time per frame for update and for draw, draw calls per frame, what was on the
// field, and the peak resident memory. Under callgrind (scripts/busy-frame-bench) only the
// measured frames are collected, and the script divides the inclusive instructions of
// GameRoot::update and GameRoot::draw by the frames.
//
//   SRV_BENCH_WARMUP  seconds of game time played before measuring (default 20)
//   SRV_BENCH_FRAMES  frames measured (default 600)

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <utility>

#include "../callgrind_toggle.hpp"
#include "autoplay/game_run.hpp"
#include "components/effect.hpp"
#include "components/item.hpp"
#include "game_root.hpp"
#include "rendering/renderer.hpp"
#include "stage/stage_frame.hpp"
#include "support/headless.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double process_cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The first level whose wave is as large as the table makes them: 2 x level + 10 reaches
// the cap of 200 (360 with two players) here, and the last record covers every level above.
constexpr std::uint32_t largest_wave_level = 95;

double env_number(const char* name, double fallback) {
    const char* text = std::getenv(name);
    return text ? std::strtod(text, nullptr) : fallback;
}

// Times the game's update and draw, and runs a setup step inside a frame when asked.
class MeteredGame final : public lumora::Game {
public:
    explicit MeteredGame(std::unique_ptr<lumora::Game> inner) : inner_(std::move(inner)) {}

    void initialize(lumora::EngineHandle& handle) override { inner_->initialize(handle); }
    lumora::Status update(lumora::EngineHandle& handle) override {
        if (pending_) std::exchange(pending_, {})(handle);
        const auto start = Clock::now();
        lumora::Status status = inner_->update(handle);
        update_seconds += std::chrono::duration<double>(Clock::now() - start).count();
        return status;
    }
    void draw(lumora::EngineHandle& handle) override {
        const auto start = Clock::now();
        inner_->draw(handle);
        draw_seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    void closing(lumora::EngineHandle& handle) override { inner_->closing(handle); }

    // Runs `action` at the start of the next update, with the engine's handle.
    void before_next_update(std::function<void(lumora::EngineHandle&)> action) {
        pending_ = std::move(action);
    }

    double update_seconds = 0.0;
    double draw_seconds = 0.0;

private:
    std::unique_ptr<lumora::Game> inner_;
    std::function<void(lumora::EngineHandle&)> pending_;
};

struct FieldCount {
    std::size_t enemies = 0;
    std::size_t cards = 0;
    std::size_t effects = 0;  // sparks, pop-ups, kick-up dust, toasts
    std::size_t entities = 0;
};

FieldCount count_field(const game::WaveDefenseState& stage) {
    FieldCount count;
    count.enemies = game::active_enemy_count(stage) - stage.spawn_queue.size();
    const lumora::World& world = stage.world;
    count.cards = world.query<game::BuffCard>().size();
    count.effects =
        world.query<game::HammerSpark>().size() + world.query<game::ScorePopup>().size() +
        world.query<game::KickupEffect>().size() + world.query<game::ToastNotification>().size();
    count.entities = stage.world.size();
    return count;
}

int run_bench() {
    test_support::use_headless_drivers();
    const double warmup = env_number("SRV_BENCH_WARMUP", 20.0);
    const auto frames = static_cast<std::uint64_t>(env_number("SRV_BENCH_FRAMES", 600.0));

    MeteredGame* meter = nullptr;
    test_support::Scenario scenario({}, [&](std::unique_ptr<lumora::Game> game) {
        auto metered = std::make_unique<MeteredGame>(std::move(game));
        meter = metered.get();
        return metered;
    });
    autoplay::GameRun run(
        "busy_frame", scenario,
        {test_support::PlayerControls::keyboard(0), test_support::PlayerControls::keyboard(1)});
    run.reach_main_menu();
    run.start_survival(2);

    game::GameRoot& root = scenario.root();
    meter->before_next_update([&](lumora::EngineHandle& handle) {
        game::WaveDefenseState& stage = root.wave_defense();
        stage.wave = largest_wave_level;
        stage.spawn_queue =
            game::build_wave_queue(largest_wave_level, 2, stage.game_data, root.random());
        game::bless_heroes(handle, stage, false);  // wave 4's blessing
        game::bless_heroes(handle, stage, false);  // and wave 9's
    });
    run.player().keep_fast(true);
    const game::WaveDefenseState& stage = root.wave_defense();
    constexpr auto hold = test_support::AutoPlayer::Mode::HoldLine;
    for (double played = 0.0; played < warmup; played += autoplay::GameRun::frame) {
        run.play_frame(hold);
    }

    lumora::Renderer& renderer = scenario.engine().renderer();
    meter->update_seconds = meter->draw_seconds = 0.0;
    std::uint64_t measured = 0;
    std::uint64_t draw_calls = 0;
    std::uint64_t most_draw_calls = 0;
    FieldCount sum;
    FieldCount most;
    const auto wall_start = Clock::now();
    const double cpu_start = process_cpu_seconds();
    SRV_TOGGLE_COLLECT();
    for (; measured < frames && stage.phase == game::WavePhase::Playing; ++measured) {
        const std::uint64_t calls_before = renderer.draw_calls();
        run.play_frame(hold);
        const std::uint64_t calls = renderer.draw_calls() - calls_before;
        draw_calls += calls;
        most_draw_calls = std::max(most_draw_calls, calls);
        const FieldCount now = count_field(stage);
        sum.enemies += now.enemies;
        sum.cards += now.cards;
        sum.effects += now.effects;
        sum.entities += now.entities;
        most.enemies = std::max(most.enemies, now.enemies);
        most.cards = std::max(most.cards, now.cards);
        most.effects = std::max(most.effects, now.effects);
        most.entities = std::max(most.entities, now.entities);
    }
    SRV_TOGGLE_COLLECT();
    const double cpu_seconds = process_cpu_seconds() - cpu_start;
    const double wall_seconds = std::chrono::duration<double>(Clock::now() - wall_start).count();
    if (measured == 0) throw std::runtime_error("the stage was over before the measuring began");

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double n = static_cast<double>(measured);
    std::printf(
        "busy frame: two-player survival at wave level %u, %llu frames measured after %.0f s\n",
        largest_wave_level, static_cast<unsigned long long>(measured), warmup);
    std::printf(
        "  on the field (mean / most): enemies %.1f / %zu, cards %.1f / %zu, effects %.1f / %zu, "
        "entities %.1f / %zu\n",
        static_cast<double>(sum.enemies) / n, most.enemies, static_cast<double>(sum.cards) / n,
        most.cards, static_cast<double>(sum.effects) / n, most.effects,
        static_cast<double>(sum.entities) / n, most.entities);
    std::printf("  update %.3f ms per frame, draw %.3f ms per frame (wall time)\n",
                meter->update_seconds * 1000.0 / n, meter->draw_seconds * 1000.0 / n);
    // The draw hands the picture to the rasteriser's threads; what they do shows whole only
    // in the frame: the engine's wait for them, the present, every thread's CPU time.
    std::printf("  whole frame %.3f ms wall, %.3f ms of CPU (every thread)\n",
                wall_seconds * 1000.0 / n, cpu_seconds * 1000.0 / n);
    std::printf("  draw calls per frame: %.1f mean, %llu most\n",
                static_cast<double>(draw_calls) / n,
                static_cast<unsigned long long>(most_draw_calls));
    std::printf("  peak resident memory: %.1f MiB\n",
                static_cast<double>(usage.ru_maxrss) / 1024.0);
    std::printf("  frames measured: %llu\n", static_cast<unsigned long long>(measured));
    return 0;
}

}  // namespace

int main() {
    try {
        return run_bench();
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
}
