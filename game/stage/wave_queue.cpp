/*
 * Turns a level's wave record into a queue of spawn entries. The record gives each enemy kind a
 * share of the wave's count, each share becomes entries built from that kind's table row, and the
 * finished list is then shuffled into the queue. All randomness comes from the caller's generator,
 * so the order of the draws decides the result. A level without a record gives an empty queue. A
 * second builder lays out a fixed queue with no draws.
 */
#include "stage/wave_queue.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace game {

namespace {

// The rows must stand in the order of WaveEnemyKind's values, since the lookup by kind uses the
// value as an index.
constexpr std::array<WaveEnemyRow, 9> wave_enemy_table{{
    {WaveEnemyKind::Grooble, "grooble", 0.0f, 144.0f, GroobleKind::Plain},
    {WaveEnemyKind::ArmoredGrooble, "armored_grooble", 0.0f, 144.0f, GroobleKind::Armored},
    {WaveEnemyKind::BomberGrooble, "bomber_grooble", 0.0f, 144.0f, GroobleKind::Bomber},
    {WaveEnemyKind::ArmoredBomberGrooble, "armored_bomber_grooble", 0.05f, 144.0f,
     GroobleKind::ArmoredBomber},
    {WaveEnemyKind::MagiGrooble, "magi_grooble", 1.0f, 116.0f, GroobleKind::Plain},
    {WaveEnemyKind::Mungus, "mungus", 0.05f, 144.0f, GroobleKind::Plain},
    {WaveEnemyKind::FlameGrooble, "flame_grooble", 0.0f, 144.0f, GroobleKind::Flame},
    {WaveEnemyKind::ArmoredFlameGrooble, "armored_flame_grooble", -0.05f, 144.0f,
     GroobleKind::ArmoredFlame},
    {WaveEnemyKind::MungusCommander, "mungus_commander", 0.0f, 144.0f, GroobleKind::Plain},
}};

// The range the wave's base delay is drawn from, by level.
struct DelayRange {
    float low;
    float high;
};
DelayRange base_delay_range(std::uint32_t level) {
    if (level <= 2) return {2.4f, 3.2f};
    if (level <= 5) return {2.4f, 3.0f};
    if (level <= 8) return {2.2f, 2.8f};
    if (level <= 10) return {2.0f, 2.4f};
    if (level <= 14) return {1.5f, 2.0f};
    return {1.0f, 2.0f};
}

// The cap of 200 covers only the computed size and comes before the players' factor: level 1 gives
// 12, or 21 for two players (21.6 cut down), and level 95 or above gives 200, or 360.
std::uint64_t wave_count(const WaveRecord& record, std::uint32_t level, std::uint64_t players) {
    std::uint64_t count =
        record.wave_size.value_or(std::min<std::uint64_t>(2 * std::uint64_t{level} + 10, 200));
    if (players >= 2) count = static_cast<std::uint64_t>(static_cast<double>(count) * 1.8);
    return count;
}

}  // namespace

const WaveEnemyRow& wave_enemy_row(std::string_view name) {
    for (const WaveEnemyRow& row : wave_enemy_table) {
        if (row.name == name) return row;
    }
    return wave_enemy_table.front();
}

const WaveEnemyRow& wave_enemy_row(WaveEnemyKind kind) {
    return wave_enemy_table[static_cast<std::size_t>(kind)];
}

SpawnQueue build_wave_queue(std::uint32_t level, std::uint64_t players, const GameData& data,
                            Random& random) {
    const DelayRange range = base_delay_range(level);
    // Drawn even when the record brings its own delay or there is no record, so the generator
    // advances alike in each case.
    const float drawn_delay = random.range_f32(range.low, range.high);
    const std::optional<WaveRecord> record = data.wave_record_for_level(level);
    if (!record) return {};

    const std::uint64_t count = wave_count(*record, level, players);
    const float base_delay = record->default_spawn_delay.value_or(drawn_delay);
    const float speed = record->spawn_speed_multiplier.value_or(1.0f);
    std::vector<SpawnEntry> entries;
    for (const EnemyShare& share : record->enemies) {
        const WaveEnemyRow& row = wave_enemy_row(share.name);
        const double share_count =
            static_cast<double>(share.percentage_of_wave) / 100.0 * static_cast<double>(count);
        // Fractions are dropped, so the shares can add up to less than the count: 33 percent of 12
        // is 3.96 and gives 3. The test keeps a negative share from the conversion to unsigned.
        const std::uint64_t n = share_count > 0.0 ? static_cast<std::uint64_t>(share_count) : 0;
        for (std::uint64_t i = 0; i < n; ++i) {
            entries.push_back({.delay = (row.extra_delay + base_delay) * speed - 0.01f,
                               .x = row.start_x,
                               .y = random.range_f32(-80.0f, 64.0f),
                               .kind = row.kind});
        }
    }
    SpawnQueue queue;
    while (!entries.empty()) {
        // Picks without replacement; the index must stay below entries.size(), so this relies on
        // range_int leaving out its upper bound.
        const auto i = random.range_int<std::size_t>(0, entries.size());
        queue.push_back(entries[i]);
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return queue;
}

SpawnQueue grooble_flood_queue() {
    SpawnQueue queue;
    for (int i = 0; i < 14; ++i) {
        queue.push_back({.delay = 0.0f, .x = 144.0f, .y = 60.0f - 10.0f * static_cast<float>(i)});
    }
    return queue;
}

}  // namespace game
