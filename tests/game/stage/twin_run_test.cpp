// The same seed and the same input give the same stage, frame for frame: nothing in a stage
// may depend on the wall clock, on addresses or on anything but the one generator.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "components/enemy.hpp"
#include "components/hero.hpp"
#include "support/stage_harness.hpp"

namespace {

using lumora::Key;
using test_support::keys;
using test_support::StageHarness;
using test_support::StageSetup;

// Both players face right, step up and down their lane and swing every quarter second.
lumora::InputSnapshot scripted_input(int frame) {
    const bool swing = frame % 15 == 0;
    switch ((frame / 40) % 4) {
        case 0:
            return swing ? keys({Key::Right, Key::D}, {Key::Z, Key::G})
                         : keys({Key::Right, Key::D});
        case 1: return swing ? keys({Key::Up, Key::S}, {Key::Z, Key::G}) : keys({Key::Up, Key::S});
        case 2: return swing ? keys({}, {Key::Z, Key::G}) : keys({});
        default:
            return swing ? keys({Key::Down, Key::W}, {Key::Z, Key::G}) : keys({Key::Down, Key::W});
    }
}

// What a player could see of the stage, to the hundredth of a pixel, plus the generator's
// place in its sequence.
std::vector<std::int64_t> fingerprint(StageHarness& h) {
    std::vector<std::int64_t> seen{static_cast<std::int64_t>(h.stage().wave),
                                   static_cast<std::int64_t>(h.stage().phase), h.stage().village_hp,
                                   static_cast<std::int64_t>(h.stage().spawn_queue.size())};
    h.world().each<lumora::Position>([&](lumora::Entity, const lumora::Position& at) {
        seen.push_back(std::llround(at.x * 100.0f));
        seen.push_back(std::llround(at.y * 100.0f));
    });
    h.world().each<game::Hero>([&](lumora::Entity, const game::Hero& hero) {
        seen.push_back(hero.hp);
        seen.push_back(hero.score);
    });
    seen.push_back(h.random().next_u32());
    return seen;
}

struct PlayedRun {
    std::vector<std::vector<std::int64_t>> prints;  // every 300 frames
    std::size_t most_enemies = 0;                   // the most groobles on the field at once
    std::uint32_t score = 0;                        // both players', at the end
};

// A two-player survival run.
PlayedRun play(int frames, std::uint64_t seed = 1234) {
    StageHarness h({.players = std::vector<game::PlayerPick>(2), .seed = seed});
    PlayedRun run;
    for (int frame = 0; frame < frames; ++frame) {
        h.step(1, scripted_input(frame));
        run.most_enemies = std::max(run.most_enemies, h.world().query<game::Grooble>().size());
        if (frame % 300 == 299) run.prints.push_back(fingerprint(h));
    }
    run.score = game::total_score(h.stage());
    return run;
}

// FNV-1a over every number of every fingerprint, in order.
std::uint64_t hash_of(const PlayedRun& run) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const auto& print : run.prints) {
        for (const std::int64_t value : print) {
            for (int byte = 0; byte < 8; ++byte) {
                hash ^= static_cast<std::uint64_t>(value) >> (8 * byte) & 0xffu;
                hash *= 1099511628211ull;
            }
        }
    }
    return hash;
}

TEST(TwinRun, TheSameSeedAndInputGiveTheSameStageFrameForFrame) {
    const PlayedRun first = play(3600);
    const PlayedRun second = play(3600);
    ASSERT_EQ(first.prints.size(), second.prints.size());
    for (std::size_t k = 0; k < first.prints.size(); ++k) {
        EXPECT_EQ(first.prints[k], second.prints[k])
            << "the runs part before frame " << (k + 1) * 300;
    }
    // The run did something worth comparing: enemies came and the heroes scored.
    EXPECT_GE(first.most_enemies, 3u);
    EXPECT_GT(first.score, 0u);
}

// The stage as it plays today, pinned: any change in what a stage does, anywhere (a speed, a
// damage, the order of a frame, one more draw from the generator), changes this number. A
// change meant to keep behaviour must keep it; one meant to change it pins it again: run this
// test, check the run still looks right, and write the hash it prints here.
TEST(TwinRun, APinnedRunPlaysAsItAlwaysHas) {
    constexpr std::uint64_t pinned = 0x7fc6e9698401af28;
    const PlayedRun run = play(2400, 99);
    EXPECT_GE(run.most_enemies, 3u);
    EXPECT_GT(run.score, 0u);
    EXPECT_EQ(hash_of(run), pinned) << "pin again with 0x" << std::hex << hash_of(run);
}

}  // namespace
