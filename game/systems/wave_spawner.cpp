/*
 * Brings enemies and rolling rocks into the stage. The wave and the flood share one queue:
 * grooble_flood_step refills it and spawn_step takes entries from its front. Rocks bypass the
 * queue and go by a timer and interval kept in stage.run.
 */
#include "systems/wave_spawner.hpp"

#include "builders/builders.hpp"
#include "components/enemy.hpp"

namespace game {

namespace {

void build_enemy(StageFrame& frame, const SpawnEntry& entry) {
    BuildContext b = frame.builder();
    const lumora::Position at{entry.x, entry.y};
    switch (entry.kind) {
        case WaveEnemyKind::MagiGrooble: build_magi_boss(b, at); return;
        case WaveEnemyKind::Mungus: build_mungus(b, at); return;
        case WaveEnemyKind::MungusCommander: build_mungus_commander(b, at); return;
        // The remaining kinds are all groobles, told apart by their wave_enemy_row.
        default:
            // Bombers lay their first eggs at different times.
            build_grooble(b, {.kind = wave_enemy_row(entry.kind).grooble_kind,
                              .at = at,
                              .walk_elapsed = frame.random.range_f32(0.0f, 4.5f)});
            return;
    }
}

}  // namespace

void spawn_step(StageFrame& frame) {
    SpawnQueue& queue = frame.stage.spawn_queue;
    if (queue.empty()) return;
    SpawnEntry& front = queue.front();
    // At multiplier 3, a delta of 0.1 takes 0.3 off the delay.
    for (std::uint64_t i = 0; i < frame.stage.run.speed_multiplier; ++i) front.delay -= frame.delta;
    if (front.delay > 0.0f) return;
    // Copied because pop_front destroys the entry that front refers to.
    const SpawnEntry due = front;
    queue.pop_front();
    build_enemy(frame, due);
}

void grooble_flood_step(StageFrame& frame) {
    frame.stage.flood_timer += frame.delta;
    if (frame.stage.flood_timer < 1.0f) return;
    frame.stage.flood_timer = 0.0f;
    // Replaces the queue, dropping entries not yet spawned.
    frame.stage.spawn_queue = grooble_flood_queue();
}

void rock_step(StageFrame& frame) {
    WaveDefenseState& stage = frame.stage;
    const std::uint64_t magi_bosses = stage.world.query<MagiBoss>().size();
    // Equal counts also cover an empty field, 0 against 0. The timer is kept, so a rock already
    // due comes once the conditions allow.
    if (magi_bosses == active_enemy_count(stage) ||
        stage.run.rock_timer < stage.run.rock_interval || !stage.run.rocks_enabled) {
        return;
    }
    stage.run.rock_timer = 0.0f;
    const float y = frame.random.range_f32(-80.0f, 64.0f);
    BuildContext b = frame.builder();
    build_caution(b, {120.0f, y});
    build_rolling_rock(b, {260.0f, y});
    stage.run.rock_interval = frame.random.range_f32(13.0f, 16.0f);
}

}  // namespace game
