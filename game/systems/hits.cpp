// Reads the overlap lists of the last physics step; writes enemy hit points (through the
// damage rules), hit lists, spark state, hit stop and the frame's shake. The enemy step
// later removes what was killed here.

#include "systems/hits.hpp"

#include <algorithm>

#include "builders/builders.hpp"
#include "components/effect.hpp"
#include "components/enemy.hpp"
#include "lumora/aseprite.hpp"
#include "systems/camera_shake.hpp"
#include "systems/contacts.hpp"
#include "systems/damage.hpp"

namespace game {

namespace {

// The flag tells hit_step which strike function, and so which component, belongs to the entity.
struct Attacker {
    lumora::Entity entity;
    bool is_hitbox;
};

// Outcomes of all strikes in one step. Gathering them first lets a sound or achievement happen
// once however many targets caused it, and delays spark removal until nothing needs the sparks.
struct HitTally {
    int criticals = 0;
    bool triple_kill = false;
    bool king_hurt = false;
    std::vector<lumora::Entity> party_pops;      // upgraded sparks of the party skin that killed
    std::vector<lumora::Entity> fresh_upgrades;  // sparks that just grew
    std::vector<lumora::Entity> sparks_to_remove;
};

// Takes a list of attackers before anything is struck, so the damage code runs outside the
// component loops. It also ages the hit boxes, so it must run just once per step.
std::vector<Attacker> gather_attackers(lumora::World& world) {
    std::vector<Attacker> attackers;
    world.each<Hitbox>([&](lumora::Entity entity, Hitbox& box) {
        if (!box.active) return;
        // It still attacks in the frame it runs out.
        box.active_frames = static_cast<std::uint8_t>(box.active_frames - 1);
        // A box switched on with 2 active frames strikes in this step and the next: the count goes
        // 2, 1, 0, and at 0 it is switched off but still listed.
        if (box.active_frames == 0) box.active = false;
        attackers.push_back({entity, true});
    });
    world.each<HammerSpark>([&](lumora::Entity entity, const HammerSpark&) {
        attackers.push_back({entity, false});
    });
    return attackers;
}

// At least one blessing and half the full charge are needed: with a max_charge of 1.0, a punch
// charged for 0.5 is critical and one charged for 0.4 is not.
bool is_critical_punch(const Hero& hero) {
    return hero.hero_class == HeroKind::Boxing && hero.blessings >= 1 &&
           hero.charge_elapsed >= 0.5f * hero.max_charge;
}

void strike_with_hitbox(lumora::World& world, lumora::Entity entity, HitTally& tally) {
    Hitbox* box = world.get<Hitbox>(entity);
    Hero* owner = world.get<Hero>(box->owner);
    if (!owner) return;
    for (lumora::Entity target : contacts_of(world, entity)) {
        // A box can stay active for several frames while touching the same target; this list
        // limits it to one registered hit per target.
        if (std::find(box->already_hit.begin(), box->already_hit.end(), target) !=
            box->already_hit.end()) {
            continue;
        }
        const DamageResult result = strike_with_blow(
            world, target, static_cast<std::int8_t>(owner->attack_power), owner->player_index);
        // Noted before the registered test, so the king's flag counts even for a blow that did not
        // register.
        tally.king_hurt = tally.king_hurt || result.hurt_king;
        // Only what the hit registered on counts: a sibling hit box or a hero is no critical.
        if (!result.registered) continue;
        // Only registered hits are remembered, so a target on which the blow did not register is
        // tried again in the next active frame.
        box->already_hit.push_back(target);
        if (is_critical_punch(*owner)) {
            ++tally.criticals;
            // Opens the short window in which the boxer may turn after the critical punch.
            if (owner->blessings >= 2) owner->turn_window = 0.2f;
        }
        if (result.killed) {
            ++owner->attack_kills;
            // The count runs over the whole attack, not one frame: two kills now and a third in
            // the next active frame still make a triple.
            if (owner->hero_class == HeroKind::Boxing && owner->attack_kills > 2) {
                tally.triple_kill = true;
            }
        }
    }
}

void strike_with_spark(lumora::World& world, lumora::Entity entity, HitTally& tally) {
    HammerSpark& spark = *world.get<HammerSpark>(entity);
    Hero* owner = world.get<Hero>(spark.owner);
    // A spark may outlast its owner. It still strikes, with its hits passed on under player index
    // 0, but it can no longer score criticals or grow.
    const std::uint64_t player = owner ? owner->player_index : 0;
    bool registered = false;
    bool killed = false;
    for (lumora::Entity target : contacts_of(world, entity)) {
        const DamageResult result = strike_with_blow(world, target, 1, player);
        tally.king_hurt = tally.king_hurt || result.hurt_king;
        registered = registered || result.registered;
        killed = killed || result.killed;
    }
    if (!registered) return;
    // One step costs one hit however many targets registered: a spark touching three enemies at
    // once loses one, not three.
    --spark.hits_left;
    if (owner) {
        if (spark.upgraded) {
            // Counted once per step for a spark, whereas a hit box adds one critical for each
            // target.
            ++tally.criticals;
            if (owner->skin == SkinKind::CatsMcbats && killed) tally.party_pops.push_back(entity);
        } else if (owner->blessings >= 2 && killed) {
            // A killing spark of a twice-blessed hero grows, speeds up and strikes three more.
            if (auto* sheet = world.get<lumora::Aseprite>(entity)) sheet->scale = {2.0f, 2.0f};
            // Restarting the lifetime gives the grown spark its full flying time again.
            if (auto* life = world.get<EntityLifetime>(entity)) life->elapsed = 0.0f;
            if (auto* velocity = world.get<Velocity>(entity)) {
                velocity->x *= 2.0f;
                velocity->y *= 2.0f;
            }
            // Set after the decrement and before the removal test, so a spark that killed with its
            // last hit goes from 0 to 3 and survives.
            spark.hits_left = 3;
            // Sends later hits down the upgraded branch, so a spark grows only once.
            spark.upgraded = true;
            ++tally.criticals;
            tally.fresh_upgrades.push_back(entity);
        }
    }
    if (spark.hits_left < 1) tally.sparks_to_remove.push_back(entity);
}

// A freshly grown spark shoves whatever it touches.
void push_from_upgrades(lumora::World& world, const HitTally& tally) {
    for (lumora::Entity spark : tally.fresh_upgrades) {
        for (lumora::Entity touched : contacts_of(world, spark)) {
            const auto body = world.body_of(touched);
            if (!body || world.body_kind(*body) == lumora::BodyKind::Fixed) continue;
            // The push scales the velocity the body already has, so it speeds up along its own
            // course and a resting body stays put.
            if (auto velocity = world.linear_velocity(*body)) {
                (void)world.set_linear_velocity(*body, {velocity->x * 1.5f, velocity->y * 1.5f});
            }
        }
    }
}

void apply_criticals(StageFrame& frame, int criticals) {
    WaveDefenseState& stage = frame.stage;
    // The product is cut to whole frames: level 4 gives 5, level 2 gives 2 (from 2.5) and level 0
    // gives none.
    const int freeze =
        static_cast<int>(static_cast<float>(effective_hit_stop_level(frame.save)) * 0.25f * 5.0f);
    for (int i = 0; i < criticals; ++i) {
        // Freezes add up, so three criticals at 5 frames each add 15. The sum is clamped before
        // the cast because a signed byte would not hold more than 127.
        stage.run.hit_stop_frames =
            static_cast<std::int8_t>(std::clamp(stage.run.hit_stop_frames + freeze, -128, 127));
        if (stage.shake_enabled) shake_camera(frame, 0.1f, 50.0f, 6.0f);
    }
}

}  // namespace

void hit_step(StageFrame& frame) {
    lumora::World& world = frame.world();
    HitTally tally;
    for (const Attacker& attacker : gather_attackers(world)) {
        if (attacker.is_hitbox) {
            strike_with_hitbox(world, attacker.entity, tally);
        } else {
            strike_with_spark(world, attacker.entity, tally);
        }
    }
    push_from_upgrades(world, tally);
    apply_criticals(frame, tally.criticals);
    if (tally.king_hurt) play_sound_file(frame, "sfx/boss_takes_damage.wav");
    if (tally.triple_kill) {
        const AchievementKind event = AchievementKind::TripleKnockout;
        track_and_toast(frame, {&event, 1});
    }
    if (!tally.party_pops.empty()) {
        play_sound_file(frame, "sfx/party_popper_effect.wav");
        BuildContext b = frame.builder();
        for (lumora::Entity spark : tally.party_pops) {
            // The effect needs the spark's position, so this has to run before the removal below.
            if (const auto* at = world.get<lumora::Position>(spark)) build_party_pop_effect(b, *at);
        }
    }
    for (lumora::Entity spark : tally.sparks_to_remove) (void)world.despawn(spark);
}

}  // namespace game
