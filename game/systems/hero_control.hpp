#pragma once
// Hero control: input to movement and attacks, first among the steps of a play frame. The
// hit step reads the hit boxes it switches on; body sync, later in the frame, hands the
// velocities it sets to the physics.

#include "stage/stage_frame.hpp"

namespace game {

// Trap bites first. Then every hero, in order: the status pass (recovery from hits, going
// down), each class's control, the egg-splatter slowdown, fast-forward, then the queued flashers
// and the removal of downed ghost clones.
void hero_control_step(StageFrame& frame);

// Hands every entity's Velocity to its physics body (a kinematic body moves by its Position).
void body_sync_step(StageFrame& frame);

// One hero's directions this frame: its player's buttons, and its pad's left stick.
struct HeroButtons {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool attack_held = false;
    bool attack_pressed = false;
    bool fast_forward = false;
};
HeroButtons read_hero_buttons(const StageFrame& frame, std::uint64_t player);

// The movement rule shared by every class: sets facing, velocity, running or idle and the
// matching looped animation.
void move_hero(Hero& hero, Velocity& velocity, lumora::Aseprite& sheet, const HeroButtons& buttons);

}  // namespace game
