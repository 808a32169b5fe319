#pragma once
// The leaderboard's best score a survival run chases, on a small black tab that rises from
// the HUD's bottom band over the players' scores. The stage draws it while the run is below
// the best; once past it, the tab goes and "New best!" has been announced.

#include <cstdint>

#include "lumora/engine.hpp"
#include "stage/wave_defense_state.hpp"

namespace game {

// Draws nothing once the run's score is above `best`.
void draw_best_score(lumora::EngineHandle& handle, const WaveDefenseState& stage,
                     std::uint32_t best);

}  // namespace game
