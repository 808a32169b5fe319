// The Grooble King's moves in the fight: sinking, rising and summoning rocks; the leap, the
// tracking shadow and the crash; the chase and the hammer swing. Each sub-step collects its
// sounds, shakes, spawns and arming and applies them after its loop over the Kings.

#include <array>
#include <optional>
#include <vector>

#include "builders/builders.hpp"
#include "components/hero.hpp"
#include "systems/camera_shake.hpp"
#include "systems/contacts.hpp"
#include "systems/grooble_king.hpp"
#include "systems/grooble_king_parts.hpp"

namespace game::king {

namespace {

// The hammer falls back from above the field at this speed and the jump's dust flies off it.
constexpr float effect_speed = 300.0f;
// Where the King comes up again, and the rows his rocks roll along, top to bottom.
constexpr lumora::Position rise_point{110.0f, 0.0f};
constexpr std::array<float, 5> rock_rows{60.0f, 40.0f, 0.0f, -40.0f, -80.0f};
// Above the top of the field: a falling King's dust starts out of sight.
constexpr float fall_effect_height = 272.0f;

struct HammerSpin {
    lumora::Position at;
    float lifetime;
    std::uint8_t rising;
};

bool hurt_badly(const GroobleFinalBoss& boss) {
    return boss.hp < 6;
}

// --- Sink, rise, summon ---------------------------------------------------------------------

struct SummonDue {
    std::optional<HammerSpin> spin;
    std::vector<float> rows;
};

void sink(Parts k, float delta, SummonDue& due) {
    const float rise_length = k.sheet.animation_duration("rise");
    if (tag_done(k.sheet, "pre_sink")) {
        // He lets go of the hammer as he goes under; it spins up out of sight.
        k.sheet.play("sink");
        due.spin = HammerSpin{{k.at.x - 27.0f, k.at.y + 45.0f}, rise_length, 1};
        return;
    }
    k.king.sink_elapsed += delta;
    if (k.king.sink_elapsed < k.sheet.animation_duration("sink")) return;
    k.king.sink_elapsed = 0.0f;
    k.king.state = KingState::Rising;
    k.sheet.play("rise");
    k.at = rise_point;
    // Timed to land in his hand, 25 units up, just as he is out of the ground.
    due.spin =
        HammerSpin{{rise_point.x - 27.0f, effect_speed * rise_length + 25.0f}, rise_length, 0};
}

void rise(Parts k, float delta, SummonDue& due) {
    k.king.rise_elapsed += delta;
    if (k.king.rise_elapsed < k.sheet.animation_duration("rise")) return;
    k.king.rise_elapsed = 0.0f;
    k.king.state = KingState::Summoning;
    k.sheet.play("summoning");
    due.rows.assign(rock_rows.begin(), rock_rows.end());
}

void summon(Parts k, float delta) {
    k.king.summon_elapsed += delta;
    if (k.king.summon_elapsed < k.sheet.animation_duration("summoning")) return;
    k.king.summon_elapsed = 0.0f;
    k.king.state = KingState::Jumping;
    k.sheet.play("jump");
}

// --- Leap ----------------------------------------------------------------------------------

void land_pass(StageFrame& frame) {
    each(frame.world(), [&](Parts k) {
        if (k.king.state != KingState::Landing) return;
        k.velocity = {};
        k.king.land_elapsed += frame.delta;
        if (k.king.land_elapsed < k.sheet.animation_duration("land")) return;
        k.king.land_elapsed = 0.0f;
        k.king.swing_elapsed = 0.0f;
        k.king.state = KingState::Chasing;  // the chase starts his run this same frame
    });
}

void fall_pass(StageFrame& frame) {
    bool landed = false;
    each(frame.world(), [&](Parts k) {
        if (k.king.state != KingState::Falling) return;
        k.velocity = {};
        k.king.fall_elapsed += frame.delta;
        if (hurt_badly(k.king)) {  // a wounded King drops twice as fast
            k.king.fall_elapsed += frame.delta;
            k.sheet.update(frame.delta);
        }
        if (k.king.fall_elapsed < k.sheet.animation_duration("fall")) return;
        k.king.fall_elapsed = 0.0f;
        k.king.state = KingState::Landing;
        k.sheet.play("land");
        landed = true;
    });
    if (!landed) return;
    play_sound_file(frame, "sfx/gk_land.wav");
    shake_camera(frame, 1.0f, 30.0f, 10.0f);
}

void track_pass(StageFrame& frame, lumora::Vec2 target, bool over_a_hero) {
    std::optional<lumora::Position> falling_at;
    each(frame.world(), [&](Parts k) {
        if (k.king.state != KingState::Tracking) return;
        const bool wounded = hurt_badly(k.king);
        const float speed = wounded ? 35.0f * 1.5f : 35.0f;
        k.velocity = {target.x * speed, target.y * speed};
        k.king.tracking_elapsed += frame.delta;
        const float longest = wounded ? 2.0f : 3.0f;
        const bool drop =
            (k.king.tracking_elapsed >= 1.5f && over_a_hero) || k.king.tracking_elapsed >= longest;
        if (!drop) return;
        k.king.tracking_elapsed = 0.0f;
        k.king.state = KingState::Falling;
        k.sheet.play("fall");
        falling_at = lumora::Position{k.at.x, fall_effect_height};
    });
    if (!falling_at) return;
    BuildContext b = frame.builder();
    build_gk_jump_effect(b, *falling_at, 0);
}

void jump_pass(StageFrame& frame) {
    std::optional<lumora::Position> took_off_at;
    each(frame.world(), [&](Parts k) {
        if (k.king.state != KingState::Jumping) return;
        k.velocity = {};
        if (k.king.jump_elapsed == 0.0f) took_off_at = k.at;
        k.king.jump_elapsed += frame.delta;
        if (k.king.jump_elapsed < k.sheet.animation_duration("jump")) return;
        k.king.jump_elapsed = 0.0f;
        k.king.state = KingState::Tracking;
        k.sheet.play("tracking");
    });
    if (!took_off_at) return;
    play_sound_file(frame, "sfx/gk_jump.wav");
    BuildContext b = frame.builder();
    build_gk_jump_effect(b, *took_off_at, 1);
}

void hurt_pass(StageFrame& frame) {
    each(frame.world(), [&](Parts k) {
        if (k.king.state != KingState::Hurt) return;
        k.velocity = {};
        k.king.hurt_elapsed += frame.delta;
        if (k.king.hurt_elapsed < k.sheet.animation_duration("hurt")) return;
        k.king.hurt_elapsed = 0.0f;
        k.king.state = KingState::Jumping;
        k.sheet.play("jump");
    });
}

float vertical_step(std::uint8_t rising, float delta) {
    return (rising == 1 ? 1.0f : -1.0f) * effect_speed * delta;
}

void move_effects(lumora::World& world, float delta) {
    world.each<GKJumpEffect, lumora::Position>(
        [&](lumora::Entity, const GKJumpEffect& dust, lumora::Position& at) {
            at.y += vertical_step(dust.rising, delta);
        });
    world.each<GKHammerSpin, lumora::Position>(
        [&](lumora::Entity, const GKHammerSpin& hammer, lumora::Position& at) {
            at.y += vertical_step(hammer.rising, delta);
        });
}

// --- Chase and swing -----------------------------------------------------------------------

bool touches_a_hero(const lumora::World& world, lumora::Entity area) {
    for (lumora::Entity other : contacts_of(world, area)) {
        if (world.has<Hero>(other)) return true;
    }
    return false;
}

std::array<lumora::Entity, 4> in_order(const GKSlashHitBoxes& boxes) {
    return {boxes.left, boxes.right, boxes.up, boxes.down};
}

// A slash strikes one way only: of the areas a hero stands in, the last in the stored order.
void arm_one_slash(lumora::World& world, const std::vector<GKSlashHitBoxes>& swings) {
    for (const GKSlashHitBoxes& boxes : swings) {
        GKHitbox* armed = nullptr;
        for (lumora::Entity box : in_order(boxes)) {
            if (GKHitbox* slash = world.get<GKHitbox>(box); slash && touches_a_hero(world, box)) {
                armed = slash;
            }
        }
        if (armed) armed->armed_frames = 1;
    }
}

void disarm_slashes(lumora::World& world) {
    world.each<GKHitbox>([](lumora::Entity, GKHitbox& slash) {
        if (slash.armed_frames >= 1) --slash.armed_frames;
    });
}

void wind_up_pass(StageFrame& frame, std::vector<GKSlashHitBoxes>& swings) {
    each(frame.world(), [&](Parts k) {
        if (k.king.state != KingState::WindingUp) return;
        k.velocity = {};
        k.king.windup_elapsed += frame.delta;
        if (k.king.windup_elapsed < k.king.windup_time) return;
        k.king.windup_elapsed = 0.0f;
        k.king.state = KingState::Swinging;
        k.sheet.play(facing_tag("attack_", k.king));
        if (const auto* boxes = frame.world().get<GKSlashHitBoxes>(k.entity)) {
            swings.push_back(*boxes);
        }
    });
}

void swing_pass(StageFrame& frame) {
    each(frame.world(), [&](Parts k) {
        if (k.king.state != KingState::Swinging) return;
        k.velocity = {};
        k.king.swing_elapsed += frame.delta;
        if (k.king.swing_elapsed < k.king.swing_time) return;
        k.king.swing_elapsed = 0.0f;
        k.king.state = KingState::Chasing;
        k.sheet.play(facing_tag("run_", k.king));
    });
}

// A turn keeps the run cycle's place: the new run starts as far in as the old one was.
void keep_running(lumora::Aseprite& sheet, const std::string& run) {
    if (sheet.current_animation == run) {
        sheet.play_and_loop(run);
        return;
    }
    const float into = sheet.total_elapsed;
    sheet.play_and_loop(run);
    sheet.update(into);
}

bool a_hero_at_a_sensor(const lumora::World& world, lumora::Entity entity) {
    const auto* sensors = world.get<GKSlashSensors>(entity);
    if (!sensors) return false;
    for (lumora::Entity sensor : {sensors->left, sensors->right, sensors->up, sensors->down}) {
        if (touches_a_hero(world, sensor)) return true;
    }
    return false;
}

std::optional<Facing> facing_towards(lumora::Vec2 d) {
    if (d.x > 0.5f) return Facing::Right;
    if (d.x < -0.5f) return Facing::Left;
    if (d.y > 0.5f) return Facing::Up;
    if (d.y < -0.5f) return Facing::Down;
    return std::nullopt;
}

void chase(StageFrame& frame) {
    lumora::World& world = frame.world();
    each(world, [&](Parts k) { keep_running(k.sheet, facing_tag("run_", k.king)); });
    bool close = false;
    each(world, [&](Parts k) { close = close || a_hero_at_a_sensor(world, k.entity); });
    const lumora::Vec2 target = king_target_direction(world);
    const std::optional<Facing> facing = facing_towards(target);
    bool footstep = false;
    each(world, [&](Parts k) {
        if (close) {
            k.king.state = KingState::WindingUp;
            k.sheet.play(facing_tag("attack_", k.king) + "_windup");
            return;
        }
        k.velocity = {target.x * 120.0f, target.y * 120.0f};
        if (facing) k.king.facing = *facing;
        k.king.footstep_timer -= frame.delta;
        if (k.king.footstep_timer <= 0.0f) {
            k.king.footstep_timer = 0.2f;
            footstep = true;
        }
    });
    if (!footstep) return;
    play_sound_file(frame, "sfx/final_boss_footstep.wav");
    shake_camera(frame, 0.4f, 10.0f, 2.5f);
}

}  // namespace

void sink_rise_summon_step(StageFrame& frame) {
    using enum KingState;
    if (!all_in(frame.world(), {Sinking, Rising, Summoning})) return;
    SummonDue due;
    each(frame.world(), [&](Parts k) {
        switch (k.king.state) {
            case Sinking: sink(k, frame.delta, due); break;
            case Rising: rise(k, frame.delta, due); break;
            case Summoning: summon(k, frame.delta); break;
            default: break;
        }
    });
    BuildContext b = frame.builder();
    if (due.spin) build_gk_hammer_spin(b, due.spin->at, due.spin->lifetime, due.spin->rising);
    for (float y : due.rows) {
        build_caution(b, {120.0f, y});
        build_rolling_rock(b, {260.0f, y});
    }
}

// The passes run from the end of the leap back to its start, so a King that enters a state
// in one pass is first moved by the next pass in the next frame.
void leap_step(StageFrame& frame) {
    land_pass(frame);
    fall_pass(frame);
    const lumora::Vec2 target = king_target_direction(frame.world());
    const bool over_a_hero = king_over_a_hero(frame.world());
    track_pass(frame, target, over_a_hero);
    jump_pass(frame);
    hurt_pass(frame);
    move_effects(frame.world(), frame.delta);
}

void chase_and_swing_step(StageFrame& frame) {
    disarm_slashes(frame.world());
    std::vector<GKSlashHitBoxes> swings;
    wind_up_pass(frame, swings);
    if (!swings.empty()) play_sound_file(frame, "sfx/gk_swing.wav");
    swing_pass(frame);
    arm_one_slash(frame.world(), swings);
    if (!all_in(frame.world(), {KingState::Chasing})) return;
    chase(frame);
}

}  // namespace game::king
