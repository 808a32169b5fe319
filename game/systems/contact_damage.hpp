#pragma once
// The contact-damage step, after the enemy step: a hero touching anything harmful (a walking
// grooble, a burning flame, a mage or its beam, a walking mungus, a commander, the King's
// body or armed slash) loses one hit point, then is unhurtable for a while.

#include "stage/stage_frame.hpp"

namespace game {

void contact_damage_step(StageFrame& frame);

}  // namespace game
