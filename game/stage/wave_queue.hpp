#pragma once
// The enemies of one wave: the wave table's record for a level turned into a shuffled queue
// of spawn entries, each waiting its delay at the front before its enemy is built.

#include <cstdint>
#include <deque>
#include <string_view>

#include "components/enemy.hpp"
#include "random.hpp"
#include "resources/game_data.hpp"

namespace game {

// The wave enemy kinds, by the names the wave table uses.
enum class WaveEnemyKind : std::uint32_t {
    Grooble = 0,
    ArmoredGrooble = 1,
    BomberGrooble = 2,
    ArmoredBomberGrooble = 3,
    MagiGrooble = 4,
    Mungus = 5,
    FlameGrooble = 6,
    ArmoredFlameGrooble = 7,
    MungusCommander = 8,
};

struct SpawnEntry {
    float delay = 0.0f;  // seconds still to wait at the front of the queue
    float x = 0.0f;
    float y = 0.0f;
    WaveEnemyKind kind = WaveEnemyKind::Grooble;
};

using SpawnQueue = std::deque<SpawnEntry>;

// What a wave enemy kind is: its name in the table, the delay it adds to the wave's, where
// it enters, and for the groobles the Grooble kind it is built as.
struct WaveEnemyRow {
    WaveEnemyKind kind;
    std::string_view name;
    float extra_delay;  // seconds
    float start_x;
    GroobleKind grooble_kind;  // for the kinds built as groobles
};

// The row of a name; any name not in the table is a plain grooble.
const WaveEnemyRow& wave_enemy_row(std::string_view name);
const WaveEnemyRow& wave_enemy_row(WaveEnemyKind kind);

// The queue of a wave at `level` for `players` players. Draws from the generator in a fixed
// order: the base delay, then one y per entry in share order, then the shuffle.
SpawnQueue build_wave_queue(std::uint32_t level, std::uint64_t players, const GameData& data,
                            Random& random);

// The flood after the King falls: 14 plain groobles down the right edge, due at once.
SpawnQueue grooble_flood_queue();

}  // namespace game
