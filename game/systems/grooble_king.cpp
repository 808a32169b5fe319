// The Grooble King's step: reactions to hits, its defeat and its entrance; the moves of the
// fight are in grooble_king_moves.cpp. Reads the hit step's verdicts on the King; writes the
// King, the heroes' velocities during the entrance and the stage's phase at its two ends.

#include "systems/grooble_king.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "components/hero.hpp"
#include "systems/camera_shake.hpp"
#include "systems/contacts.hpp"
#include "systems/grooble_king_parts.hpp"

namespace game {

namespace king {

// With no King in the world this is true, so callers need to know that one exists;
// grooble_king_step returns early for that reason. With several Kings, every one must be in a
// listed state.
bool all_in(const lumora::World& world, std::initializer_list<KingState> states) {
    bool all = true;
    world.each<GroobleFinalBoss>([&](lumora::Entity, const GroobleFinalBoss& boss) {
        all = all && std::find(states.begin(), states.end(), boss.state) != states.end();
    });
    return all;
}

// The tag has to be the current one as well, or the time of some other animation would be taken
// for it.
bool tag_done(const lumora::Aseprite& sheet, std::string_view tag) {
    return sheet.current_animation == tag && sheet.total_elapsed >= sheet.animation_duration(tag);
}

// Joins the two parts without adding a separator.
std::string facing_tag(std::string_view prefix, const GroobleFinalBoss& boss) {
    return std::string(prefix) + std::string(facing_word(boss.facing));
}

}  // namespace king

namespace {

struct Shake {
    float duration;
    float frequency;
    float magnitude;
};

void shake(StageFrame& frame, const Shake& s) {
    shake_camera(frame, s.duration, s.frequency, s.magnitude);
}

// Takes up the reaction the hit step asked for; true when it calls for a yell.
bool react_to_hits(lumora::World& world) {
    bool yell = false;
    king::each(world, [&](king::Parts k) {
        // The reaction is taken and cleared before it is acted on, so each is carried out once and
        // hit_grooble_king can take hit points again.
        const KingReaction reaction = k.king.damage_phase;
        k.king.damage_phase = KingReaction::None;
        switch (reaction) {
            case KingReaction::Hurt:
                k.king.state = KingState::Hurt;
                k.sheet.play("hurt");
                yell = true;
                break;
            case KingReaction::Sink:
                k.king.state = KingState::Sinking;
                k.sheet.play("pre_sink");
                break;
            case KingReaction::Death:
                // defeat_step counts this same timer up to the end of the death scream, so it has
                // to start at zero.
                k.king.hurt_elapsed = 0.0f;
                k.king.state = KingState::DeathScream;
                k.sheet.play("scream");
                yell = true;
                break;
            case KingReaction::None: break;
        }
    });
    return yell;
}

// Once the King has knelt, the heroes stand facing the player and the stage fades out on
// its victory.
void heroes_stand_down(lumora::World& world) {
    world.each<Hero, lumora::Aseprite>([](lumora::Entity, Hero& hero, lumora::Aseprite& sheet) {
        sheet.play("idle_down");
        hero.state = HeroState::Idle;
        hero.facing = Facing::Down;
    });
}

// Two stages: the scream runs for its set time, then the kneel runs to the end of its animation.
// The else keeps the kneel from being tested in the frame it starts. Only after that do the heroes
// stand down and the stage change phase.
void defeat_step(StageFrame& frame) {
    bool knelt = false;
    king::each(frame.world(), [&](king::Parts k) {
        if (k.king.state == KingState::DeathScream) {
            k.king.hurt_elapsed += frame.delta;
            if (k.king.hurt_elapsed >= k.king.death_scream_time) {
                k.king.state = KingState::Kneeling;
                k.sheet.play("kneel");
            }
        } else if (k.king.state == KingState::Kneeling) {
            knelt = knelt || king::tag_done(k.sheet, "kneel");
        }
    });
    if (!knelt) return;
    heroes_stand_down(frame.world());
    frame.stage.phase = WavePhase::KingFallen;
    frame.stage.king_defeated = true;
    frame.stage.fade.emplace(FadeKind::ToBlack);
}

// The fight begins: play resumes with nothing queued, and no timed rocks come while it lasts.
void start_the_fight(WaveDefenseState& stage) {
    stage.phase = WavePhase::Playing;
    // A fresh queue drops anything still waiting to spawn from before the fight.
    stage.spawn_queue = SpawnQueue{};
    stage.run.rocks_enabled = false;
}

// What the entrance asks for in this frame. It is gathered during the walk over the Kings and
// carried out once afterwards.
struct IntroDue {
    bool yell = false;
    bool footstep = false;
    bool hp_gain = false;
    std::optional<Shake> shake;
};

// The walk lasts 4 s with a footstep and a small shake about every 0.8 s. It does not set the
// walking velocity, only clears it at the end.
void walk_in(king::Parts k, float delta, IntroDue& due) {
    k.king.intro_walk_elapsed += delta;
    k.king.footstep_timer -= delta;
    if (k.king.footstep_timer <= 0.0f) {
        k.king.footstep_timer = 0.8f;
        due.footstep = true;
        due.shake = Shake{0.25f, 16.0f, 2.5f};
    }
    if (k.king.intro_walk_elapsed >= 4.0f) {
        k.king.state = KingState::Gaining;
        k.king.footstep_timer = 0.0f;
        k.sheet.play("idle_left");
        k.velocity = {};
    }
}

// Adds at most one point per frame, about every 0.2 s: from 0 to 10 takes roughly 1.8 s if the
// timer starts at zero. The second test stands apart so that the frame adding the last point moves
// on at once, and a King already full does not wait.
void gain_hit_points(king::Parts k, float delta, IntroDue& due) {
    k.king.hp_gain_timer -= delta;
    if (k.king.hp < k.king.max_hp && k.king.hp_gain_timer <= 0.0f) {
        k.king.hp_gain_timer = 0.2f;
        ++k.king.hp;
        due.hp_gain = true;
    }
    if (k.king.hp >= k.king.max_hp) k.king.state = KingState::IntroScream;
}

// One timer serves twice, first for the pause before the scream and then for the 1.5 s after it
// starts; screamed tells the two apart. Setting the timer to 1.5 also keeps the second test from
// passing in the same call. The shake lasts 2 s and so may run on into the fight.
void scream_in(king::Parts k, float delta, IntroDue& due, WaveDefenseState& stage) {
    k.king.scream_timer -= delta;
    if (k.king.scream_timer <= 0.0f && !k.king.screamed) {
        k.king.screamed = true;
        k.king.scream_timer = 1.5f;
        k.sheet.play("scream");
        due.yell = true;
        due.shake = Shake{2.0f, 30.0f, 5.0f};
    }
    if (k.king.screamed && k.king.scream_timer <= 0.0f) {
        k.king.state = KingState::Chasing;
        start_the_fight(stage);
    }
}

// The entrance holds the heroes still; it runs the camera's shake itself because the
// arrival phase runs no shake of its own.
void intro_step(StageFrame& frame) {
    using enum KingState;
    if (!king::all_in(frame.world(), {WalkingIn, Gaining, IntroScream})) return;
    frame.world().each<Hero, Velocity>(
        [](lumora::Entity, const Hero&, Velocity& velocity) { velocity = {}; });
    IntroDue due;
    king::each(frame.world(), [&](king::Parts k) {
        switch (k.king.state) {
            case WalkingIn: walk_in(k, frame.delta, due); break;
            case Gaining: gain_hit_points(k, frame.delta, due); break;
            case IntroScream: scream_in(k, frame.delta, due, frame.stage); break;
            default: break;
        }
    });
    if (due.footstep) play_sound(frame, "final_boss_footstep");
    if (due.hp_gain) play_sound(frame, "final_boss_hp_gain");
    if (due.yell) play_sound_file(frame, "sfx/gk_yell.wav");
    if (due.shake) shake(frame, *due.shake);
    camera_shake_step(frame);
}

// Needs both kneeling and no hit points left, and does not wait for the kneel animation to finish.
bool a_king_knelt_beaten(const lumora::World& world) {
    bool beaten = false;
    world.each<GroobleFinalBoss>([&](lumora::Entity, const GroobleFinalBoss& boss) {
        beaten = beaten || (boss.state == KingState::Kneeling && boss.hp <= 0);
    });
    return beaten;
}

}  // namespace

// Reactions come first, so the defeat and the moves already see the state a hit has led to. The
// defeat report is made in each frame in which a beaten King kneels, from the frame the kneel
// begins.
void grooble_king_step(StageFrame& frame) {
    if (frame.world().query<GroobleFinalBoss>().empty()) return;
    const bool yell = react_to_hits(frame.world());
    if (yell) play_sound_file(frame, "sfx/gk_yell.wav");
    defeat_step(frame);
    king::sink_rise_summon_step(frame);
    king::leap_step(frame);
    king::chase_and_swing_step(frame);
    intro_step(frame);
    if (yell) shake(frame, {1.5f, 30.0f, 5.0f});
    if (a_king_knelt_beaten(frame.world())) report_king_defeated(frame);
}

// Gives a vector of length 1, or zero when there is no King, no hero who is not a ghost, or both
// stand on the same spot. If there are several Kings or heroes, the last one visited counts. A
// King at (0, 0) and a hero at (30, 40) are 50 apart, which gives (0.6, 0.8).
lumora::Vec2 king_target_direction(const lumora::World& world) {
    std::optional<lumora::Position> boss;
    world.each<GroobleFinalBoss, lumora::Position>(
        [&](lumora::Entity, const GroobleFinalBoss&, const lumora::Position& at) { boss = at; });
    std::optional<lumora::Position> hunted;
    world.each<Hero, lumora::Position>(
        [&](lumora::Entity, const Hero& hero, const lumora::Position& at) {
            if (!hero.ghost) hunted = at;
        });
    if (!boss || !hunted) return {};
    const lumora::Vec2 towards{hunted->x - boss->x, hunted->y - boss->y};
    const float length = std::hypot(towards.x, towards.y);
    // Guards the division below.
    if (length <= 0.0f) return {};
    return {towards.x / length, towards.y / length};
}

// Uses the contacts of the last physics step, and a hero who is a ghost counts here too, unlike in
// king_target_direction.
bool king_over_a_hero(const lumora::World& world) {
    std::optional<lumora::Entity> boss;
    world.each<GroobleFinalBoss>(
        [&](lumora::Entity entity, const GroobleFinalBoss&) { boss = entity; });
    if (!boss) return false;
    const std::vector<lumora::Entity> touching = contacts_of(world, *boss);
    return std::any_of(touching.begin(), touching.end(),
                       [&](lumora::Entity other) { return world.has<Hero>(other); });
}

}  // namespace game
