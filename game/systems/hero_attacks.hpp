#pragma once
// The classes' attacks, run from the hero control step in its order.

#include "stage/stage_frame.hpp"

namespace game {

// Sowmire heroes: walk, and swing the hammer: its hit box switches on 0.2 s into the swing
// with a whack, and a blessed hero throws a spark along its facing.
void sowmire_heroes_step(StageFrame& frame);

}  // namespace game
