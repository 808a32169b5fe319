#pragma once
// The enemies' own steps: the enemy step (after the card step) walks the groobles, lays their
// eggs, fans their flames, lets them reach the village and removes the fallen with their
// score, then runs the mungus and the magi bosses; the rolling-rock step (after the hit step)
// rolls the rocks, flattens heroes and scores broken rocks; the armour-hat step (after the
// delayed sounds) breaks the helmets the enemy step found struck.

#include <cstdint>
#include <string_view>

#include "enemy_kinds.hpp"
#include "stage/stage_frame.hpp"

namespace game {

void enemy_step(StageFrame& frame);
void rolling_rock_step(StageFrame& frame);
void armour_hat_step(StageFrame& frame);

// Parts of the enemy step, run from it in this order after the groobles.
void mungus_step(StageFrame& frame);     // mungus, commanders and their spores
void magi_boss_step(StageFrame& frame);  // magi bosses and their beams

// An enemy brought down this frame, where it fell and who gets its score.
struct Fallen {
    lumora::Entity entity;
    lumora::Position at;
    std::uint64_t last_hitter;
};

// Scores a fallen enemy of `kind` for its last hitter (`score`: what it is worth now, which a
// bomb may have lowered from its kind's), shows the points where it fell and despawns it; a kind
// that leaves remains has its sheet stay there playing them for a moment.
void score_fallen(StageFrame& frame, const Fallen& fallen, const EnemyRow& kind,
                  std::uint32_t score);

}  // namespace game
