#pragma once
// What the Grooble King's sub-steps share: a King with the components it is built with, the
// every-King checks that gate whole sub-steps, and the sub-steps that live in the moves file.

#include <initializer_list>
#include <string>
#include <string_view>

#include "components/actor.hpp"
#include "components/grooble_king.hpp"
#include "lumora/aseprite.hpp"
#include "stage/stage_frame.hpp"

namespace game::king {

// One King as its sub-steps see it; valid only inside the loop that made it.
struct Parts {
    lumora::Entity entity;
    GroobleFinalBoss& king;
    lumora::Aseprite& sheet;
    Velocity& velocity;
    lumora::Position& at;
};

// Visits every King that has its sheet, velocity and position, in the world's order.
template <class F>
void each(lumora::World& world, F&& visit) {
    world.each<GroobleFinalBoss, lumora::Aseprite, Velocity, lumora::Position>(
        [&](lumora::Entity entity, GroobleFinalBoss& king, lumora::Aseprite& sheet,
            Velocity& velocity, lumora::Position& at) {
            visit(Parts{entity, king, sheet, velocity, at});
        });
}

// True when every King is in one of `states`.
bool all_in(const lumora::World& world, std::initializer_list<KingState> states);

// True once `tag` is the sheet's tag and has played its whole length.
bool tag_done(const lumora::Aseprite& sheet, std::string_view tag);

// "attack_left", "run_up": a tag prefix with the King's facing word.
std::string facing_tag(std::string_view prefix, const GroobleFinalBoss& king);

// The moves of the fight, each run over every King in the order of the King's step.
void sink_rise_summon_step(StageFrame& frame);
void leap_step(StageFrame& frame);
void chase_and_swing_step(StageFrame& frame);

}  // namespace game::king
