#pragma once
// The small per-frame rules that belong to single components: depth sorting, lifetimes,
// following, blinking, rising score pop-ups. Each runs over a whole world.

#include "lumora/world.hpp"

namespace game {

// Rewrites the z of every drawable under a YSortKey: within a (base, step) group, entities
// lower on the screen draw over those above, each drawable with its own z.
void sort_by_depth(lumora::World& world);

// Despawns every entity whose lifetime has run out, after advancing them all.
void run_lifetimes(lumora::World& world, float delta);

// Moves every tracker to its target plus the offset; a tracker whose target is gone goes too.
void run_position_trackers(lumora::World& world);

// Advances every VisibilityFlasher and writes the result to the entity's Sprite, Label
// and Aseprite, whichever it has.
void run_visibility_flashers(lumora::World& world, float delta);

// Hands every Velocity to its entity's body: a kinematic body's Position moves by it over
// the delta, a dynamic body takes it as its velocity for the next physics step.
void sync_bodies(lumora::World& world, float delta);

// Score pop-ups rise 2 units a frame once they are 0.1 s old.
void run_score_popups(lumora::World& world, float delta);

}  // namespace game
