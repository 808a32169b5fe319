// Reads the hits the hit step marked (dead groobles, destroyed rocks) and the contact lists of
// the last physics step (the village line, heroes under a rock); writes velocities for body
// sync and the flames' state for contact damage, and removes, scores and replaces the fallen
// after each loop. The armour-hat step breaks the hats marked here.

#include "systems/enemies.hpp"

#include <vector>

#include "builders/builders.hpp"
#include "components/effect.hpp"
#include "components/enemy.hpp"
#include "lumora/aseprite.hpp"
#include "systems/cards.hpp"
#include "systems/contacts.hpp"

namespace game {

namespace {

// What walk_groobles finds but must not act on inside its loop, since laying eggs and removing
// groobles adds and removes entities. enemy_step hands each list to the function that deals with
// it.
struct GroobleQueues {
    std::vector<lumora::Entity> walkers;
    std::vector<Fallen> dead;
    std::vector<lumora::Position> eggs;
};

// Groobles walk towards negative x. Once a bomber has walked for its egg interval it changes to
// LayingEgg, and the velocity set at the top is cleared again so that it stops in this same frame.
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
    // A kind that lays no eggs is sent straight back to walking, so this state cannot hold it.
    if (!is_bomber(grooble.kind)) {
        grooble.state = GroobleState::Walking;
        return;
    }
    velocity = {};
    grooble.egg_elapsed += delta;
    if (grooble.egg_elapsed < grooble.egg_lay_time) return;
    // Only the position is noted; the egg is built after the loop. The timer is then cleared so
    // the next laying takes its full time, and walking speed returns when walk runs in the next
    // frame.
    queues.eggs.push_back(at);
    grooble.egg_elapsed = 0.0f;
    sheet.play_and_loop("walk");
    grooble.state = GroobleState::Walking;
}

// A hat whose grooble was hit breaks.
void break_hat_of_hit(lumora::World& world, lumora::Entity grooble_entity, Grooble& grooble) {
    // The hit mark is cleared only when a hat is found tracking this grooble; without one it stays
    // set. It is tested once, before the loop, so if several hats track the grooble they all
    // break.
    if (!grooble.hit) return;
    world.each<GroobleArmorHat, PositionTracker>(
        [&](lumora::Entity, GroobleArmorHat& hat, const PositionTracker& tracker) {
            if (tracker.target != grooble_entity) return;
            hat.broken = true;
            grooble.hit = false;
        });
}

// Each grooble passes through one case per frame, chosen by the state it had on entry, so none
// lands in both the walkers and the dead. A bomber that stops to lay in this frame is still listed
// as a walker.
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
                    // A dead grooble stands still until dead_time has passed and is queued only
                    // then. Its position is copied into the queue, so it stays valid after the
                    // entity is gone.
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
            // Damage is dealt for each goal entity touched, while the flag leaves the despawn
            // until the contact list is done.
            damage_village(frame, 1);
            arrived = true;
        }
        if (arrived) (void)world.despawn(walker);
    }
}

void remove_dead_groobles(StageFrame& frame, const std::vector<Fallen>& dead) {
    for (const Fallen& fallen : dead) {
        drop_card(frame, fallen.at);
        // The score is read from the component because a bomb may have changed it, and it must be
        // read before score_fallen despawns the entity. The kind's own score serves if the
        // component is gone.
        const Grooble* grooble = frame.world().get<Grooble>(fallen.entity);
        const EnemyRow& kind = enemy_row(EnemyKind::Grooble);
        score_fallen(frame, fallen, kind, grooble ? grooble->score : kind.score);
    }
    // One sound serves for all groobles removed in the frame.
    if (!dead.empty()) play_sound(frame, "grooble_whacked");
}

void build_eggs(StageFrame& frame, const std::vector<lumora::Position>& layers) {
    if (layers.empty()) return;
    play_sound_file(frame, "sfx/lay_bomb_egg.wav");
    BuildContext b = frame.builder();
    // The egg is set off from the grooble's position: a layer at (100, 50) leaves its egg at (109,
    // 49).
    for (const lumora::Position& at : layers) build_bomber_egg(b, {at.x + 9.0f, at.y - 1.0f});
}

// Eggs burst after their fuse into a sticky splatter.
void hatch_eggs(StageFrame& frame) {
    lumora::World& world = frame.world();
    std::vector<Fallen> bursting;
    world.each<GroobleEgg, lumora::Position>(
        [&](lumora::Entity entity, GroobleEgg& egg, const lumora::Position& at) {
            egg.elapsed += frame.delta;
            // Eggs are not scored, so the hitter is filled with 0 and not read below.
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

// A flame grooble smoulders, warns, blazes for as long as its ring's "wave" runs and dies
// down again, over and over; it stands still only in the frame its blaze ends.
constexpr float smoulder_time = 3.0f;  // seconds from the end of one cooling to the blaze
// Seconds from the end of the blaze until smouldering begins again. With a "wave" of 2 s, a whole
// round takes about 3 + 2 + 1.6 = 6.6 s.
constexpr float cooling_time = 1.6f;

// Does nothing if the owner has no Velocity; an owner without a Grooble is stopped, as there is no
// speed to take.
void set_owner_velocity(lumora::World& world, const FlameEffect& flame, bool walking) {
    Velocity* velocity = world.get<Velocity>(flame.owner);
    if (!velocity) return;
    const Grooble* grooble = world.get<Grooble>(flame.owner);
    *velocity = walking && grooble ? Velocity{-grooble->speed, 0.0f} : Velocity{};
}

// True when the blaze starts this frame.
bool smoulder(FlameEffect& flame, lumora::Aseprite& ring, lumora::Aseprite* grooble) {
    // The start is counted back from the blaze: an "ignite" of 0.8 s begins at 2.2 s. The test on
    // the current animation keeps it from being started anew in each frame.
    if (grooble && grooble->current_animation != "ignite" &&
        flame.elapsed >= smoulder_time - grooble->animation_duration("ignite")) {
        grooble->play("ignite");  // so that it ends as the blaze starts
    }
    if (flame.elapsed < smoulder_time) return false;
    flame.state = FlameState::Burning;
    flame.elapsed = 0.0f;
    ring.play("wave");
    if (grooble) grooble->play_and_loop("burn");
    return true;
}

// True when the blaze ends this frame.
bool burn(FlameEffect& flame, lumora::Aseprite& ring, lumora::Aseprite* grooble) {
    // The length of the ring's animation sets the length of the blaze, so changing that animation
    // also changes how long the flame hurts.
    if (flame.elapsed < ring.animation_duration("wave")) return false;
    flame.state = FlameState::DyingDown;
    flame.elapsed = 0.0f;
    ring.play("idle");
    if (grooble) grooble->play("extinguish");
    return true;
}

// Two things hang on the one timer. With an "extinguish" of 0.6 s, the grooble shows "walk" from
// 0.6 s to 1.6 s and then "warning" as smouldering starts again.
void cool(FlameEffect& flame, lumora::Aseprite* grooble) {
    if (grooble && grooble->current_animation == "extinguish" &&
        flame.elapsed >= grooble->animation_duration("extinguish")) {
        grooble->play_and_loop("walk");
    }
    if (flame.elapsed < cooling_time) return;
    flame.state = FlameState::Smouldering;
    flame.elapsed = 0.0f;
    if (grooble) grooble->play_and_loop("warning");
}

void fan_flames(StageFrame& frame) {
    lumora::World& world = frame.world();
    std::vector<lumora::Entity> blazing_uppers;
    world.each<FlameEffect, lumora::Aseprite>(
        [&](lumora::Entity, FlameEffect& flame, lumora::Aseprite& ring) {
            flame.elapsed += frame.delta;
            // Null when the owner has gone or has no sheet; the flame then keeps its rhythm and
            // only the owner's animations are left out.
            lumora::Aseprite* grooble = world.get<lumora::Aseprite>(flame.owner);
            bool walking = true;
            switch (flame.state) {
                case FlameState::Smouldering:
                    if (smoulder(flame, ring, grooble)) blazing_uppers.push_back(flame.upper);
                    break;
                case FlameState::Burning: walking = !burn(flame, ring, grooble); break;
                case FlameState::DyingDown: cool(flame, grooble); break;
            }
            set_owner_velocity(world, flame, walking);
        });
    // The upper flames and the sound wait until after the loop, so several blazes starting
    // together make one sound.
    if (blazing_uppers.empty()) return;
    play_sound_file(frame, "sfx/grooble_fire.wav");
    for (lumora::Entity upper : blazing_uppers) {
        if (auto* sheet = world.get<lumora::Aseprite>(upper)) sheet->play("wave");
    }
}

}  // namespace

// The sheet is read before the despawn because the remains are built from it. The pop-up shows the
// points award_score returns, which need not equal the score passed in.
void score_fallen(StageFrame& frame, const Fallen& fallen, const EnemyRow& kind,
                  std::uint32_t score) {
    BuildContext b = frame.builder();
    const std::uint32_t points = award_score(frame.stage, score, fallen.last_hitter);
    const auto* sheet = frame.world().get<lumora::Aseprite>(fallen.entity);
    if (sheet && !kind.remains_tag.empty()) build_remains(b, *sheet, kind.remains_tag, fallen.at);
    build_score_popup(b, points, fallen.at);
    (void)frame.world().despawn(fallen.entity);
}

// The groobles go first because the later calls use their queues. Eggs hatch before new ones are
// built, so an egg is not aged in the frame it is laid. Flames are fanned before any removal,
// while the owners that fall this frame still exist, and after the walking, so the velocity the
// flames write is the one that stands.
void enemy_step(StageFrame& frame) {
    const GroobleQueues queues = walk_groobles(frame);
    hatch_eggs(frame);
    build_eggs(frame, queues.eggs);
    fan_flames(frame);
    reach_village(frame, queues.walkers);
    remove_dead_groobles(frame, queues.dead);
    mungus_step(frame);
    magi_boss_step(frame);
}

void rolling_rock_step(StageFrame& frame) {
    lumora::World& world = frame.world();
    std::vector<Fallen> destroyed;
    std::vector<lumora::Entity> arrived;
    world.each<RollingRock, Velocity, lumora::Position>([&](lumora::Entity entity,
                                                            RollingRock& rock, Velocity& velocity,
                                                            const lumora::Position& at) {
        // Clearing the mark here makes sure a broken rock is queued for scoring once, even if it
        // is visited again.
        if (rock.just_destroyed) {
            rock.just_destroyed = false;
            destroyed.push_back({entity, at, rock.last_hitter});
        }
        velocity = rock.destroyed ? Velocity{} : Velocity{-rock.speed, 0.0f};
        for (lumora::Entity other : contacts_of(world, entity)) {
            // A rock that reaches the goal is removed without score and, unlike a grooble, does
            // not damage the village.
            if (world.has<GroobleGoal>(other)) arrived.push_back(entity);
            if (auto* hero = world.get<Hero>(other)) hurt_hero(frame, *hero, 1);
        }
    });
    if (!destroyed.empty()) play_sound(frame, "grooble_whacked");
    for (const Fallen& fallen : destroyed) {
        drop_card(frame, fallen.at);
        // Read before score_fallen removes the rock, with the kind's score to fall back on.
        const RollingRock* rock = world.get<RollingRock>(fallen.entity);
        const EnemyRow& kind = enemy_row(EnemyKind::RollingRock);
        score_fallen(frame, fallen, kind, rock ? rock->score : kind.score);
    }
    for (lumora::Entity rock : arrived) (void)world.despawn(rock);
}

}  // namespace game
