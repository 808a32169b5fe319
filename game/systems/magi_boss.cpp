// Part of the enemy step. Reads the states the hit step left on every magi boss; plays its
// spells, casts and fires its beams (the contact-damage step reads a beam's `firing`), and
// removes the bosses that have finished dying, with their score.

#include <array>
#include <vector>

#include "builders/builders.hpp"
#include "components/effect.hpp"
#include "components/enemy.hpp"
#include "lumora/aseprite.hpp"
#include "systems/camera_shake.hpp"
#include "systems/enemies.hpp"

namespace game {

namespace {

constexpr float cast_time = 3.0f;
constexpr float wait_time = 6.0f;  // laughing between two spells
constexpr float hurt_time = 0.6f;
// The beam swells with four hums before it fires.
constexpr std::array<float, 4> grow_sound_delays{1.2f, 1.4f, 1.6f, 1.8f};
constexpr float beam_fires_at = 2.3f;
constexpr float beam_ends_at = 3.1f;

struct MagiQueues {
    std::vector<lumora::Entity> casting;    // bosses that start a spell
    std::vector<lumora::Entity> vanishing;  // bosses in their first dying frame
    std::vector<Fallen> gone;               // bosses whose death has played out
};

void start_casting(MagiBoss& magi, lumora::Aseprite& sheet, lumora::Entity entity,
                   MagiQueues& queues) {
    magi.state = MagiState::Casting;
    magi.elapsed = 0.0f;
    sheet.play_and_loop("cast");
    queues.casting.push_back(entity);
}

void start_waiting(MagiBoss& magi, lumora::Aseprite& sheet, std::string_view tag) {
    magi.state = MagiState::Waiting;
    magi.elapsed = 0.0f;
    sheet.play_and_loop(tag);
}

void run_boss(lumora::Entity entity, MagiBoss& magi, lumora::Aseprite& sheet, lumora::Position at,
              float delta, MagiQueues& queues) {
    magi.elapsed += delta;
    const bool first_frame = magi.elapsed == delta;
    switch (magi.state) {
        case MagiState::Intro:
            if (magi.elapsed >= sheet.animation_duration("intro")) {
                start_casting(magi, sheet, entity, queues);
            }
            break;
        case MagiState::Casting:
            if (magi.elapsed >= cast_time) start_waiting(magi, sheet, "laughing");
            break;
        case MagiState::Waiting:
            if (magi.elapsed >= wait_time) start_casting(magi, sheet, entity, queues);
            break;
        case MagiState::Hurt:
            if (first_frame) sheet.play("hit");
            if (magi.elapsed >= hurt_time) start_waiting(magi, sheet, "idle");
            break;
        case MagiState::Dying:
            if (first_frame) {
                sheet.play("death");
                queues.vanishing.push_back(entity);
            }
            if (magi.elapsed >= sheet.animation_duration("death")) {
                queues.gone.push_back({entity, at, magi.last_hitter});
            }
            break;
    }
}

// Each spell aims a beam at the village side and hums as it grows.
void cast_spells(StageFrame& frame, const std::vector<lumora::Entity>& casting) {
    lumora::World& world = frame.world();
    BuildContext b = frame.builder();
    for (lumora::Entity entity : casting) {
        const lumora::Position at = *world.get<lumora::Position>(entity);
        const lumora::Entity laser = build_magi_laser(b, Facing::Left, at);
        const std::vector<lumora::Entity> hums = build_beam_hums(b, at, grow_sound_delays);
        MagiBoss& magi = *world.get<MagiBoss>(entity);
        magi.laser = laser;
        std::erase_if(magi.children, [&](lumora::Entity child) { return !world.contains(child); });
        magi.children.insert(magi.children.end(), hums.begin(), hums.end());
    }
}

// A dying boss takes its pending hums and its unfired beam with it and stops colliding.
void vanish(lumora::World& world, const std::vector<lumora::Entity>& vanishing) {
    for (lumora::Entity entity : vanishing) {
        MagiBoss& magi = *world.get<MagiBoss>(entity);
        for (lumora::Entity child : magi.children) (void)world.despawn(child);
        magi.children.clear();
        if (magi.laser) {
            const MagiLaser* laser = world.get<MagiLaser>(*magi.laser);
            if (laser && !laser->fired) (void)world.despawn(*magi.laser);
        }
        (void)world.remove_body(entity);
    }
}

// A beam aims, fires with a jolt between 2.3 s and 3.1 s, and goes when its sheet ends.
void run_lasers(StageFrame& frame) {
    lumora::World& world = frame.world();
    bool fired = false;
    std::vector<lumora::Entity> ended;
    world.each<MagiLaser, lumora::Aseprite>(
        [&](lumora::Entity entity, MagiLaser& laser, const lumora::Aseprite& sheet) {
            laser.elapsed += frame.delta;
            if (laser.elapsed >= beam_fires_at && !laser.fired && !laser.finished) {
                laser.fired = true;
                laser.firing = true;
                fired = true;
            }
            if (laser.elapsed >= beam_ends_at && !laser.finished) {
                laser.firing = false;
                laser.finished = true;
            }
            if (laser.elapsed >= sheet.animation_duration("laser")) ended.push_back(entity);
        });
    if (fired) {
        shake_camera(frame, 1.0f, 20.0f, 10.0f);
        play_sound_file(frame, "sfx/magi_laser_fire.wav");
    }
    for (lumora::Entity laser : ended) (void)world.despawn(laser);
}

void remove_gone(StageFrame& frame, const std::vector<Fallen>& gone) {
    const EnemyRow& kind = enemy_row(EnemyKind::MagiBoss);
    for (const Fallen& fallen : gone) score_fallen(frame, fallen, kind, kind.score);
    if (!gone.empty()) play_sound(frame, "grooble_whacked");
}

}  // namespace

void magi_boss_step(StageFrame& frame) {
    MagiQueues queues;
    frame.world().each<MagiBoss, lumora::Aseprite, lumora::Position>(
        [&](lumora::Entity entity, MagiBoss& magi, lumora::Aseprite& sheet,
            const lumora::Position& at) {
            run_boss(entity, magi, sheet, at, frame.delta, queues);
        });
    cast_spells(frame, queues.casting);
    vanish(frame.world(), queues.vanishing);
    run_lasers(frame);
    remove_gone(frame, queues.gone);
}

}  // namespace game
