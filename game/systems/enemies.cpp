// Reads the hits the hit step marked (dead groobles, destroyed rocks) and the contact lists of
// the last physics step (the village line, heroes under a rock); writes velocities for body
// sync, and removes, scores and replaces the fallen after each loop.

#include "systems/enemies.hpp"

#include <vector>

#include "components/effect.hpp"
#include "components/enemy.hpp"
#include "lumora/aseprite.hpp"
#include "systems/hits.hpp"

namespace game {

namespace {

bool is_bomber(GroobleKind kind) {
    return kind == GroobleKind::Bomber || kind == GroobleKind::ArmoredBomber;
}

struct Fallen {
    lumora::Entity entity;
    lumora::Position at;
    std::uint64_t last_hitter;
};

struct GroobleQueues {
    std::vector<lumora::Entity> walkers;
    std::vector<Fallen> dead;
    std::vector<lumora::Position> eggs;
};

void walk(Grooble& grooble, Velocity& velocity, lumora::Aseprite& sheet, float delta) {
    velocity = {-grooble.speed, 0.0f};
    grooble.walk_elapsed += delta;
    if (is_bomber(grooble.kind) && grooble.walk_elapsed >= grooble.egg_interval) {
        grooble.state = GroobleState::LayingEgg;
        grooble.walk_elapsed = 0.0f;
        sheet.play("lay_egg_bomb");
        velocity = {};
    }
}

void lay_egg(Grooble& grooble, Velocity& velocity, lumora::Aseprite& sheet, lumora::Position at,
             float delta, GroobleQueues& queues) {
    if (!is_bomber(grooble.kind)) {
        grooble.state = GroobleState::Walking;
        return;
    }
    velocity = {};
    grooble.egg_elapsed += delta;
    if (grooble.egg_elapsed < grooble.egg_lay_time) return;
    queues.eggs.push_back(at);
    grooble.egg_elapsed = 0.0f;
    sheet.play_and_loop("walk");
    grooble.state = GroobleState::Walking;
}

// A hat whose grooble was hit breaks.
void break_hat_of_hit(lumora::World& world, lumora::Entity grooble_entity, Grooble& grooble) {
    if (!grooble.hit) return;
    world.each<GroobleArmorHat, PositionTracker>(
        [&](lumora::Entity, GroobleArmorHat& hat, const PositionTracker& tracker) {
            if (tracker.target != grooble_entity) return;
            hat.broken = true;
            grooble.hit = false;
        });
}

GroobleQueues walk_groobles(StageFrame& frame) {
    lumora::World& world = frame.world();
    GroobleQueues queues;
    world.each<Grooble, lumora::Aseprite, Velocity, lumora::Position>(
        [&](lumora::Entity entity, Grooble& grooble, lumora::Aseprite& sheet, Velocity& velocity,
            const lumora::Position& at) {
            switch (grooble.state) {
                case GroobleState::Walking:
                    queues.walkers.push_back(entity);
                    walk(grooble, velocity, sheet, frame.delta);
                    break_hat_of_hit(world, entity, grooble);
                    break;
                case GroobleState::Dead:
                    velocity = {};
                    grooble.dead_elapsed += frame.delta;
                    if (grooble.dead_elapsed >= grooble.dead_time) {
                        queues.dead.push_back({entity, at, grooble.last_hitter});
                    }
                    break;
                case GroobleState::LayingEgg:
                    lay_egg(grooble, velocity, sheet, at, frame.delta, queues);
                    break;
            }
        });
    return queues;
}

// Walkers that reached the village line hurt it and are gone, without score.
void reach_village(StageFrame& frame, const std::vector<lumora::Entity>& walkers) {
    lumora::World& world = frame.world();
    for (lumora::Entity walker : walkers) {
        bool arrived = false;
        for (lumora::Entity other : contacts_of(world, walker)) {
            if (!world.has<GroobleGoal>(other)) continue;
            damage_village(frame, 1);
            arrived = true;
        }
        if (arrived) (void)world.despawn(walker);
    }
}

// Scores a fallen enemy for its last hitter, shows the points where it fell, and leaves its
// death animation there for a moment.
void score_fallen(StageFrame& frame, const Fallen& fallen, std::uint32_t score,
                  std::string_view remains_tag) {
    BuildContext b = frame.builder();
    const std::uint32_t points = award_score(frame.stage, score, fallen.last_hitter);
    if (const auto* sheet = frame.world().get<lumora::Aseprite>(fallen.entity)) {
        build_remains(b, *sheet, remains_tag, fallen.at);
    }
    build_score_popup(b, points, fallen.at);
    (void)frame.world().despawn(fallen.entity);
}

void remove_dead_groobles(StageFrame& frame, const std::vector<Fallen>& dead) {
    for (const Fallen& fallen : dead) {
        const Grooble* grooble = frame.world().get<Grooble>(fallen.entity);
        score_fallen(frame, fallen, grooble ? grooble->score : 1000, "death");
    }
    if (!dead.empty()) play_sound(frame, "grooble_whacked");
}

void build_eggs(StageFrame& frame, const std::vector<lumora::Position>& layers) {
    if (layers.empty()) return;
    play_sound_file(frame, "sfx/lay_bomb_egg.wav");
    BuildContext b = frame.builder();
    for (const lumora::Position& at : layers) build_bomber_egg(b, {at.x + 9.0f, at.y - 1.0f});
}

// Eggs burst after their fuse into a sticky splatter.
void hatch_eggs(StageFrame& frame) {
    lumora::World& world = frame.world();
    std::vector<Fallen> bursting;
    world.each<GroobleEgg, lumora::Position>(
        [&](lumora::Entity entity, GroobleEgg& egg, const lumora::Position& at) {
            egg.elapsed += frame.delta;
            if (egg.elapsed >= egg.fuse) bursting.push_back({entity, at, 0});
        });
    if (bursting.empty()) return;
    BuildContext b = frame.builder();
    for (const Fallen& egg : bursting) {
        build_egg_splatter(b, egg.at);
        (void)world.despawn(egg.entity);
    }
    play_sound_file(frame, "sfx/egg_bomb_explode.wav");
}

}  // namespace

void enemy_step(StageFrame& frame) {
    const GroobleQueues queues = walk_groobles(frame);
    hatch_eggs(frame);
    build_eggs(frame, queues.eggs);
    reach_village(frame, queues.walkers);
    remove_dead_groobles(frame, queues.dead);
}

void rolling_rock_step(StageFrame& frame) {
    lumora::World& world = frame.world();
    std::vector<Fallen> destroyed;
    std::vector<lumora::Entity> arrived;
    world.each<RollingRock, Velocity, lumora::Position>([&](lumora::Entity entity,
                                                            RollingRock& rock, Velocity& velocity,
                                                            const lumora::Position& at) {
        if (rock.just_destroyed) {
            rock.just_destroyed = false;
            destroyed.push_back({entity, at, rock.last_hitter});
        }
        velocity = rock.destroyed ? Velocity{} : Velocity{-rock.speed, 0.0f};
        for (lumora::Entity other : contacts_of(world, entity)) {
            if (world.has<GroobleGoal>(other)) arrived.push_back(entity);
            if (auto* hero = world.get<Hero>(other)) hurt_hero(frame, *hero, 1);
        }
    });
    if (!destroyed.empty()) play_sound(frame, "grooble_whacked");
    for (const Fallen& fallen : destroyed) {
        const RollingRock* rock = world.get<RollingRock>(fallen.entity);
        score_fallen(frame, fallen, rock ? rock->score : 250, "break");
    }
    for (lumora::Entity rock : arrived) (void)world.despawn(rock);
}

}  // namespace game
