#pragma once
// The Grooble King, the final boss, and the entities it spawns around itself.

#include <cstdint>

#include "components/actor.hpp"
#include "lumora/entity.hpp"

namespace game {

// What the King is doing. The numbers are fixed: the contact-damage rule and the fight's
// tests name them. There is no 3.
enum class KingState : std::uint8_t {
    WalkingIn = 0,
    Gaining = 1,  // its hit points fill one by one
    IntroScream = 2,
    Chasing = 4,
    WindingUp = 5,
    Swinging = 6,  // the only state in which a hit hurts it
    Hurt = 7,
    Jumping = 8,
    Tracking = 9,  // in the air: only its shadow follows a hero
    Falling = 10,
    Landing = 11,
    Sinking = 12,
    Rising = 13,
    Summoning = 14,
    DeathScream = 15,
    Kneeling = 16,
};

// The reaction a damaging hit asks of the King, taken up by its next step.
enum class KingReaction : std::uint8_t { Hurt = 1, Sink = 2, Death = 3, None = 4 };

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
    KingState state = KingState::WalkingIn;
    bool screamed = false;
    KingReaction damage_phase = KingReaction::None;  // asked by the last damaging hit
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

// The dust of the King's leap: it flies up off the field as he jumps and comes down from
// above the field as he falls. 1 moves up, 0 down.
struct GKJumpEffect {
    std::uint8_t rising = 0;
};

// The hammer the King throws up as he sinks and catches as he rises. 1 moves up, 0 down.
struct GKHammerSpin {
    std::uint8_t rising = 0;
};

}  // namespace game
