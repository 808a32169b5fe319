// Part of the enemy step. Reads the hit points and states the hit step left on every mungus
// and commander and the contact lists of the last physics step (the village line); writes
// their velocities for body sync, throws and sprouts spores, and removes the fallen and the
// arrived. Contact damage reads the states left here.

#include <vector>

#include "builders/builders.hpp"
#include "components/enemy.hpp"
#include "draw_layers.hpp"
#include "lumora/aseprite.hpp"
#include "systems/contacts.hpp"
#include "systems/enemies.hpp"

namespace game {

namespace {

constexpr float downed_time = 2.0f;          // lying flat after the first hit
constexpr float commander_walk_time = 4.0f;  // between two shakes

struct MungusQueues {
    std::vector<Fallen> dead;
    std::vector<lumora::Position> spores;   // where commanders shook one out
    std::vector<lumora::Position> sprouts;  // where a spore has grown into a mungus
    std::vector<lumora::Entity> poofing;    // spores that just sprouted
    std::vector<lumora::Entity> spent;      // spores whose cloud has cleared
};

// Walks; after its first hit it lies flat, gets up and walks on cracked. The timers are never
// reset, so it goes down only once.
void move_mungus(Mungus& mungus, lumora::Aseprite& sheet, Velocity& velocity, float delta) {
    switch (mungus.state) {
        case MungusState::Walking: velocity = {-enemy_row(EnemyKind::Mungus).speed, 0.0f}; break;
        case MungusState::JustDowned:
            sheet.play("downed");
            mungus.state = MungusState::Downed;
            break;
        case MungusState::Downed:
            velocity = {};
            mungus.downed_elapsed += delta;
            if (mungus.downed_elapsed >= downed_time) {
                mungus.state = MungusState::Rising;
                sheet.play("rise");
            }
            break;
        case MungusState::Rising:
            velocity = {};
            mungus.rise_elapsed += delta;
            if (mungus.rise_elapsed >= sheet.animation_duration("rise")) {
                mungus.state = MungusState::Walking;
                sheet.play_and_loop("walk_1hp");
            }
            break;
    }
}

// Plods along, and every few seconds stops to shake a spore out of its cap.
void move_commander(MungusCommander& commander, lumora::Aseprite& sheet, Velocity& velocity,
                    lumora::Position at, float delta, MungusQueues& queues) {
    if (!commander.shaking) {
        velocity = {-enemy_row(EnemyKind::MungusCommander).speed, 0.0f};
        commander.shake_elapsed += delta;
        if (commander.shake_elapsed >= commander_walk_time) {
            commander.shake_elapsed = 0.0f;
            commander.shaking = true;
            sheet.play("shake");
        }
        return;
    }
    velocity = {};
    if (sheet.total_elapsed < sheet.animation_duration("shake")) return;
    commander.shaking = false;
    sheet.play_and_loop("walk");
    queues.spores.push_back(at);
}

void walk_all(StageFrame& frame, MungusQueues& queues) {
    lumora::World& world = frame.world();
    world.each<Mungus, lumora::Aseprite, Velocity, lumora::Position>(
        [&](lumora::Entity entity, Mungus& mungus, lumora::Aseprite& sheet, Velocity& velocity,
            const lumora::Position& at) {
            if (mungus.hp < 1) {
                queues.dead.push_back({entity, at, mungus.last_hitter});
                return;
            }
            move_mungus(mungus, sheet, velocity, frame.delta);
        });
    world.each<MungusCommander, lumora::Aseprite, Velocity, lumora::Position>(
        [&](lumora::Entity entity, MungusCommander& commander, lumora::Aseprite& sheet,
            Velocity& velocity, const lumora::Position& at) {
            if (commander.hp < 1) {
                queues.dead.push_back({entity, at, commander.last_hitter});
                return;
            }
            move_commander(commander, sheet, velocity, at, frame.delta, queues);
        });
}

// A thrown spore lands a little to either side of its commander.
void throw_spores(StageFrame& frame, const std::vector<lumora::Position>& throws) {
    BuildContext b = frame.builder();
    for (const lumora::Position& at : throws) {
        build_spore(b, {at.x + frame.random.range_f32(-8.0f, 8.0f), at.y});
    }
}

// A spore lies for one pass of its "idle", then a mungus springs up behind its cloud.
void grow_spores(StageFrame& frame, MungusQueues& queues) {
    frame.world().each<MungusCommanderSpore, lumora::Aseprite, lumora::Position>(
        [&](lumora::Entity entity, const MungusCommanderSpore&, lumora::Aseprite& sheet,
            const lumora::Position& at) {
            const bool done =
                sheet.total_elapsed >= sheet.animation_duration(sheet.current_animation);
            if (sheet.current_animation == "idle" && done) {
                queues.sprouts.push_back({at.x, at.y + 3.0f});
                sheet.play("poof");
                sheet.z_index = draw_layer::actors;
                queues.poofing.push_back(entity);
            } else if (sheet.current_animation == "poof" && done) {
                queues.spent.push_back(entity);
            }
        });
    lumora::World& world = frame.world();
    for (lumora::Entity spore : queues.poofing) (void)world.insert(spore, YSortKey{});
    for (lumora::Entity spore : queues.spent) (void)world.despawn(spore);
    BuildContext b = frame.builder();
    for (const lumora::Position& at : queues.sprouts) build_mungus(b, at);
}

// Whatever of them reaches the village line hurts it and is gone, without score.
void reach_village(StageFrame& frame) {
    lumora::World& world = frame.world();
    std::vector<lumora::Entity> walkers = world.query<Mungus>();
    for (lumora::Entity commander : world.query<MungusCommander>()) walkers.push_back(commander);
    for (lumora::Entity walker : walkers) {
        for (lumora::Entity other : contacts_of(world, walker)) {
            if (!world.has<GroobleGoal>(other)) continue;
            damage_village(frame, 1);
            (void)world.despawn(walker);
            break;
        }
    }
}

// They drop no cards.
void remove_dead(StageFrame& frame, const std::vector<Fallen>& dead) {
    bool whacked = false;
    for (const Fallen& fallen : dead) {
        if (!frame.world().contains(fallen.entity)) continue;  // it fell on the village line
        if (const Mungus* mungus = frame.world().get<Mungus>(fallen.entity)) {
            score_fallen(frame, fallen, enemy_row(EnemyKind::Mungus), mungus->score);
        } else {
            const EnemyRow& commander = enemy_row(EnemyKind::MungusCommander);
            score_fallen(frame, fallen, commander, commander.score);
        }
        whacked = true;
    }
    if (whacked) play_sound(frame, "grooble_whacked");
}

}  // namespace

void mungus_step(StageFrame& frame) {
    MungusQueues queues;
    walk_all(frame, queues);
    throw_spores(frame, queues.spores);
    grow_spores(frame, queues);
    reach_village(frame);
    remove_dead(frame, queues.dead);
}

}  // namespace game
