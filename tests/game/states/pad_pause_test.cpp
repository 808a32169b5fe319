// A pad pulled out in the middle of a stage pauses it, as the pause button would.

#include <gtest/gtest.h>

#include "components/enemy.hpp"
#include "support/stage_harness.hpp"

namespace {

using game::WavePhase;
using test_support::StageHarness;
using test_support::StageSetup;

// The frame after a poll that found pads pulled out, by the places they had.
lumora::InputSnapshot pads_pulled_out(std::vector<std::size_t> places, std::size_t pads_left = 0) {
    // gamepads lists the pads still plugged in after the poll, while the removed places are those
    // held before it. With two pads and place 1 pulled out, one pad is left.
    lumora::InputSnapshot input;
    input.gamepads.resize(pads_left);
    input.gamepads_removed = std::move(places);
    return input;
}

// Brings a fresh stage into the wanted phase. For the intermission it first waits for play, then
// empties the queue and the field, so that the wave counts as cleared within a few steps.
void reach(StageHarness& h, WavePhase phase) {
    ASSERT_TRUE(h.step_until([&] { return h.stage().phase == WavePhase::Playing; }, 200));
    if (phase != WavePhase::Intermission) return;
    h.stage().spawn_queue.clear();
    for (lumora::Entity grooble : h.world().query<game::Grooble>())
        (void)h.world().despawn(grooble);
    ASSERT_TRUE(h.step_until([&] { return h.stage().phase == WavePhase::Intermission; }, 5));
}

// Places match the players' order: place 0 belongs to player 1 and place 1 to player 2. In a run
// for one player, place 1 is therefore nobody's pad and the phase must stay as it was.
TEST(PadPause, APlayersPadPulledOutPausesPlayAndIntermissionAndNoOtherPad) {
    const struct {
        const char* name;
        std::size_t players;
        WavePhase phase;
        std::vector<std::size_t> removed;
        std::size_t pads_left;
        bool pauses;
    } cases[] = {
        {"player 1's pad in play", 1, WavePhase::Playing, {0}, 0, true},
        {"player 2's pad in the intermission", 2, WavePhase::Intermission, {1}, 1, true},
        {"both pads at once", 2, WavePhase::Playing, {0, 1}, 0, true},
        {"a pad nobody plays on", 1, WavePhase::Playing, {1}, 1, false},
        {"a third pad", 2, WavePhase::Intermission, {2}, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StageHarness h({.players = std::vector<game::PlayerPick>(c.players)});
        reach(h, c.phase);
        h.step(1, pads_pulled_out(c.removed, c.pads_left));
        EXPECT_EQ(h.stage().phase, c.pauses ? WavePhase::Paused : c.phase);
    }
}

TEST(PadPause, APadPulledOutDuringHitStopStillPauses) {
    StageHarness h;
    reach(h, WavePhase::Playing);
    // The single step below falls inside the three stopped frames, so the pull must be noticed
    // even while the field is held still.
    h.stage().run.hit_stop_frames = 3;
    h.step(1, pads_pulled_out({0}));
    EXPECT_EQ(h.stage().phase, WavePhase::Paused);
}

TEST(PadPause, TheOpeningFadeIsNotPausedAndPluggingBackInDoesNotResume) {
    StageHarness h;
    ASSERT_EQ(h.stage().phase, WavePhase::Opening);
    h.step(1, pads_pulled_out({0}));
    EXPECT_EQ(h.stage().phase, WavePhase::Opening);

    reach(h, WavePhase::Playing);
    h.step(1, pads_pulled_out({0}));
    ASSERT_EQ(h.stage().phase, WavePhase::Paused);
    // The pad is back: a new pad in place 0, nothing pressed.
    lumora::InputSnapshot plugged_in;
    plugged_in.gamepads.resize(1);
    // Half a minute is not needed: thirty frames with the pad present and no button pressed are
    // enough to show that its return alone changes nothing.
    h.step(30, plugged_in);
    EXPECT_EQ(h.stage().phase, WavePhase::Paused);
}

}  // namespace
