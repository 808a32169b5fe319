#pragma once
// The Grooble King, the boss at the end of the story: it walks in and fills its hit points,
// chases a hero and swings its hammer at whoever comes close, leaps and crashes down, sinks
// and summons rows of rocks, and at last kneels. Hits reach it through the hit step, which
// asks the damage rule below; it hurts heroes through the contact-damage step (its body and
// the one slash area it arms per swing).

#include "components/grooble_king.hpp"
#include "lumora/world.hpp"
#include "stage/stage_frame.hpp"

namespace game {

// Every King on the field, one frame: reactions to this frame's hits first, then the defeat,
// the sinking and rising, the leap, the chase and swing, and the intro, in this order.
void grooble_king_step(StageFrame& frame);

// The unit vector from the King to the hero it hunts: the last hero that is not a ghost, in
// the world's order (not the nearest). (0, 0) without a King or such a hero.
lumora::Vec2 king_target_direction(const lumora::World& world);

// True while some hero touches the King's own body.
bool king_over_a_hero(const lumora::World& world);

}  // namespace game
