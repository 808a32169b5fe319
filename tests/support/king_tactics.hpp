#pragma once
// How a decent player fights the Grooble King, from what the screen shows. He can be hurt
// only while he swings, and his hammer hurts only as it comes down; so the player lets him
// come close enough to start a wind-up, steps out of the hammer's reach before it falls, then
// steps in and strikes while the hammer sits in the ground. Between swings the player keeps
// away from him while he is hurt, in the air as a shadow, landing or screaming, and holds a
// lane between the rows of rocks he summons until they have rolled past.

#include <optional>

#include "stage/wave_defense_state.hpp"
#include "support/autoplayer.hpp"
#include "support/player_controls.hpp"

namespace test_support {

// What the hero does against the King this frame; nothing while no King is on the field
// (the general play then leads).
std::optional<Buttons> face_the_king(const game::WaveDefenseState& stage, const Field& field,
                                     const HeroView& hero);

}  // namespace test_support
