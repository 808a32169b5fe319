#pragma once
// The small per-frame rules that belong to single components.

#include "lumora/world.hpp"

namespace game {

// Advances every VisibilityFlasher and writes the result to the entity's Sprite, Label
// and Aseprite, whichever it has.
void run_visibility_flashers(lumora::World& world, float delta);

}  // namespace game
