#pragma once
// The classes' attacks, run from the hero control step in its order.

#include "stage/stage_frame.hpp"

namespace game {

// Sowmire heroes: walk, and swing the hammer: its hit box switches on 0.2 s into the swing
// with a whack, and a blessed hero throws a spark along its facing.
void sowmire_heroes_step(StageFrame& frame);

// Boxing heroes: hold to charge (with a rising hum), release to lunge and punch along the
// facing; a blessed boxer's overcharged punch is critical. Then the turn a critical punch
// allows a twice-blessed boxer.
void boxing_heroes_step(StageFrame& frame);

}  // namespace game
