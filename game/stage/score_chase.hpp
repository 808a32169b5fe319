#pragma once
// The best score on the leaderboard, as a survival run chases it: the HUD shows it while the
// run is below it, and the frame the run goes past it is announced, once.

#include <cstdint>
#include <optional>

#include "save/save_data.hpp"
#include "stage/stage_frame.hpp"
#include "stage/wave_defense_state.hpp"

namespace game {

// The leaderboard's highest score; none while it is empty, and none in a story stage, whose
// scores never reach the leaderboard.
std::optional<std::uint32_t> score_to_beat(const WaveDefenseState& stage, const SaveData& save);

// True in the frame a run's score went from at most `best` to above it. Scores only grow, so
// this holds once per run.
bool best_just_beaten(std::optional<std::uint32_t> best, std::uint32_t before, std::uint32_t after);

// Announces "New best!" with its sound if this frame's points took the run past the best.
void announce_new_best(StageFrame& frame, std::uint32_t score_before);

}  // namespace game
