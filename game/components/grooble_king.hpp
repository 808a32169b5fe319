#pragma once
// The Grooble King, the final boss, and the entities it spawns around itself.

#include <cstdint>

#include "components/actor.hpp"
#include "lumora/entity.hpp"

namespace game {

// The King's state. Timers count seconds in their state; the three tag lengths come from
// its sheet when it is built.
struct GroobleFinalBoss {
    float intro_walk_elapsed = 0.0f;
    float footstep_timer = 0.8f;  // countdown to the next footstep
    float hp_gain_timer = 0.2f;   // countdown to the next hit point gained in the intro
    float scream_timer = 1.0f;
    float windup_elapsed = 0.0f;
    float windup_time = 0.0f;  // the "attack_left_windup" tag's length
    float swing_elapsed = 0.0f;
    float swing_time = 0.0f;  // the "attack_left" tag's length
    float hurt_elapsed = 0.0f;
    float death_scream_time = 0.0f;  // the "scream" tag's length
    float jump_elapsed = 0.0f;
    float tracking_elapsed = 0.0f;
    float land_elapsed = 0.0f;
    float fall_elapsed = 0.0f;
    float sink_elapsed = 0.0f;
    float rise_elapsed = 0.0f;
    float summon_elapsed = 0.0f;
    std::int8_t hp = 0;  // filled to max_hp in the intro
    std::int8_t max_hp = 10;
    Facing facing = Facing::Down;
    std::uint8_t state = 0;
    bool screamed = false;
    std::uint8_t damage_phase =
        4;  // reaction asked by the last hit: 1 hurt, 2 sink, 3 death, 4 none
};

// One of the King's four slash areas; it hurts a touching hero while armed.
struct GKHitbox {
    std::int64_t armed_frames = 0;
};

struct GKSlashSensors {
    lumora::Entity left;
    lumora::Entity right;
    lumora::Entity up;
    lumora::Entity down;
};

struct GKSlashHitBoxes {
    lumora::Entity left;
    lumora::Entity right;
    lumora::Entity up;
    lumora::Entity down;
};

struct GKJumpEffect {
    std::uint8_t kind = 0;
};

struct GKHammerSpin {
    std::uint8_t kind = 0;
};

}  // namespace game
