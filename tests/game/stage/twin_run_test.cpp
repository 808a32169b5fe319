// The same seed and the same input give the same stage, frame for frame: nothing in a stage
// may depend on the wall clock, on addresses or on anything but the one generator.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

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

// Fingerprints every 300 frames of a two-player survival run.
std::vector<std::vector<std::int64_t>> play(int frames, std::uint64_t seed = 1234) {
    StageHarness h({.players = std::vector<game::PlayerPick>(2), .seed = seed});
    std::vector<std::vector<std::int64_t>> prints;
    for (int frame = 0; frame < frames; ++frame) {
        h.step(1, scripted_input(frame));
        if (frame % 300 == 299) prints.push_back(fingerprint(h));
    }
    return prints;
}

TEST(TwinRun, TheSameSeedAndInputGiveTheSameStageFrameForFrame) {
    const auto first = play(3600);
    const auto second = play(3600);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t k = 0; k < first.size(); ++k) {
        EXPECT_EQ(first[k], second[k]) << "the runs part before frame " << (k + 1) * 300;
    }
    // The run did something worth comparing: enemies came and the heroes scored.
    EXPECT_GT(first.back().size(), 20u);
}

}  // namespace
