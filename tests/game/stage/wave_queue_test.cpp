/*
 * Builds wave queues from small hand-written tables and seeded generators, then checks what comes
 * out: how many entries, of which kinds, how long they wait and where they start. The helpers wrap
 * the input, so a test states just the start levels and shares it cares about. Where an expected
 * value depends on chance, a second generator with the same seed supplies it, so the order of
 * draws in the builder is part of what is pinned down. The last two tests cover the lookup by
 * enemy name and the fixed flood queue, neither of which takes a generator.
 */
#include "stage/wave_queue.hpp"

#include <gtest/gtest.h>

#include <map>

namespace {

using game::GameData;
using game::WaveEnemyKind;
using game::WaveRecord;

GameData table(std::vector<WaveRecord> records) {
    GameData data;
    data.wave_metadata = std::move(records);
    return data;
}

WaveRecord record(std::uint32_t start, std::vector<game::EnemyShare> shares) {
    return {.start = start, .enemies = std::move(shares)};
}

TEST(WaveQueue, CountsDelaysAndStartPointsFollowTheRecordForTheLevel) {
    struct Case {
        const char* what;
        std::vector<WaveRecord> records;
        std::uint32_t level;
        std::uint64_t players;
        std::size_t expected_count;
    };
    // At level 0 the full size is 10, so shares of 100 and 50 give 10 + 5 = 15, while a share of 5
    // comes to half an enemy and gives 0. The cap is applied before the players' factor: 200 * 1.8
    // = 360.
    const Case cases[] = {
        {"default size at level 0", {record(0, {{100, "grooble"}})}, 0, 1, 10},
        {"the size is capped at 200", {record(0, {{100, "grooble"}})}, 95, 1, 200},
        {"two players get 1.8 times", {record(0, {{100, "grooble"}})}, 95, 2, 360},
        {"shares over 100 enlarge the wave",
         {record(0, {{100, "grooble"}, {50, "mungus"}})},
         0,
         1,
         15},
        {"a share below one enemy adds none", {record(0, {{5, "grooble"}})}, 0, 1, 0},
        {"a level before the first record is empty", {record(3, {{100, "grooble"}})}, 2, 1, 0},
        {"the last record passed holds",
         {record(0, {{100, "grooble"}}), record(5, {{50, "grooble"}})},
         7,
         1,
         12},
    };
    for (const Case& c : cases) {
        // A new generator with the same seed for each case keeps its result independent of the
        // cases before it.
        game::Random random(11);
        const game::SpawnQueue queue =
            game::build_wave_queue(c.level, c.players, table(c.records), random);
        EXPECT_EQ(queue.size(), c.expected_count) << c.what;
    }
}

TEST(WaveQueue, EntriesWaitTheDrawnBaseDelayPlusTheirKindsAndStartAtTheirKindsX) {
    game::Random random(3);
    const game::SpawnQueue queue = game::build_wave_queue(
        0, 1, table({record(0, {{50, "grooble"}, {50, "magi_grooble"}})}), random);
    ASSERT_EQ(queue.size(), 10u);
    // Replays the seed to learn the base delay; this holds as long as that delay is the builder's
    // first draw. A base of 2.8 would mean 2.79 for a plain grooble and 3.79 for a magi one.
    game::Random replay(3);
    const float base = replay.range_f32(2.4f, 3.2f);
    std::map<WaveEnemyKind, int> counts;
    for (const game::SpawnEntry& entry : queue) {
        ++counts[entry.kind];
        EXPECT_GE(entry.y, -80.0f);
        EXPECT_LT(entry.y, 64.0f);
        if (entry.kind == WaveEnemyKind::MagiGrooble) {
            EXPECT_FLOAT_EQ(entry.x, 116.0f);
            EXPECT_FLOAT_EQ(entry.delay, (1.0f + base) - 0.01f);
        } else {
            EXPECT_FLOAT_EQ(entry.x, 144.0f);
            EXPECT_FLOAT_EQ(entry.delay, base - 0.01f);
        }
    }
    EXPECT_EQ(counts[WaveEnemyKind::MagiGrooble], 5);
    EXPECT_EQ(counts[WaveEnemyKind::Grooble], 5);
}

TEST(WaveQueue, TheShuffleUsesTheOneGeneratorSoASeedGivesTheSameWave) {
    const GameData data = table({record(0, {{50, "grooble"}, {50, "mungus"}})});
    game::Random first(99);
    game::Random second(99);
    const game::SpawnQueue a = game::build_wave_queue(4, 1, data, first);
    const game::SpawnQueue b = game::build_wave_queue(4, 1, data, second);
    ASSERT_EQ(a.size(), b.size());
    bool mixed = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].kind, b[i].kind);
        EXPECT_EQ(a[i].y, b[i].y);
        if (i > 0 && a[i].kind != a[i - 1].kind) mixed = true;
    }
    EXPECT_TRUE(mixed) << "the kinds are shuffled together, not left in share order";
    // Equal end states mean that later draws from the two generators agree as well.
    EXPECT_EQ(first.state(), second.state());
}

TEST(WaveQueue, UnknownNamesArePlainGroobles) {
    EXPECT_EQ(game::wave_enemy_row("dragon").kind, WaveEnemyKind::Grooble);
    EXPECT_EQ(game::wave_enemy_row("armored_flame_grooble").grooble_kind,
              game::GroobleKind::ArmoredFlame);
}

TEST(WaveQueue, TheFloodIsFourteenGroobesDownTheRightEdgeDueAtOnce) {
    const game::SpawnQueue flood = game::grooble_flood_queue();
    ASSERT_EQ(flood.size(), 14u);
    // From 60 down to -70 is 130 px over 13 gaps, which is 10 px apart if they are evenly spread.
    EXPECT_FLOAT_EQ(flood.front().y, 60.0f);
    EXPECT_FLOAT_EQ(flood.back().y, -70.0f);
    for (const game::SpawnEntry& entry : flood) EXPECT_EQ(entry.delay, 0.0f);
}

}  // namespace
