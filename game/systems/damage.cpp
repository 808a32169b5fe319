/*
 * Turns a hit on an entity into a change of its hit points and state. Each entry point finds the
 * enemy's kind by its component, checks whether that source can hurt it in its present state, and
 * then calls the wound overload for the kind. Wounds only mark the enemy and record the last
 * hitter; despawning and scoring are left to the steps that read those marks. The King takes
 * another path: a hit leaves a pending reaction in damage_phase, which his own step takes up.
 */
#include "systems/damage.hpp"

#include "components/enemy.hpp"

namespace game {

namespace {

// Shared by the trap's bite and the bomb's blast on a grooble.
constexpr std::int8_t bite_damage = 10;

// The wounds: what any hit that lands does to each kind. Each returns whether it killed.

bool wound(Grooble& grooble, std::int8_t damage, std::uint64_t player) {
    // The subtraction is done in int and narrowed back, so hit points may go below zero: 3 less 10
    // gives -7. Tests for death therefore use < 1 and not == 0.
    grooble.hp = static_cast<std::int8_t>(grooble.hp - damage);
    // Read by the enemy step, which breaks the hat of a walking grooble that was hit.
    grooble.hit = true;
    grooble.last_hitter = player;
    if (grooble.hp < 1) grooble.state = GroobleState::Dead;
    return grooble.hp < 1;
}

// A walking mungus left with one hit point falls flat; the mungus step lets it get up.
bool wound(Mungus& mungus, std::int8_t damage, std::uint64_t player) {
    mungus.hp = static_cast<std::int8_t>(mungus.hp - damage);
    mungus.last_hitter = player;
    // Only a result of exactly 1 fells it: 3 less 2 does, while 3 less 3 kills without a change of
    // state here.
    if (mungus.hp == 1) mungus.state = MungusState::JustDowned;
    return mungus.hp < 1;
}

bool wound(MungusCommander& commander, std::int8_t damage, std::uint64_t player) {
    commander.hp = static_cast<std::int8_t>(commander.hp - damage);
    commander.last_hitter = player;
    return commander.hp < 1;
}

bool wound(MagiBoss& magi, std::int8_t damage, std::uint64_t player) {
    magi.hp = static_cast<std::int8_t>(magi.hp - damage);
    magi.last_hitter = player;
    magi.state = magi.hp < 1 ? MagiState::Dying : MagiState::Hurt;
    // The time spent in the old state must not count towards the new one.
    magi.elapsed = 0.0f;
    return magi.hp < 1;
}

bool wound(RollingRock& rock, std::int8_t damage, std::uint64_t player) {
    rock.hp = static_cast<std::int8_t>(rock.hp - damage);
    rock.last_hitter = player;
    if (rock.hp >= 1) return false;
    // destroyed stays set and stops the rock, while just_destroyed is cleared by the rolling-rock
    // step once it has queued the rock for scoring.
    rock.destroyed = true;
    rock.just_destroyed = true;
    return true;
}

// Only a casting or waiting mage can be hurt; in its intro a hit glances off.
bool open_to_harm(const MagiBoss& magi) {
    return magi.state == MagiState::Casting || magi.state == MagiState::Waiting;
}

DamageResult landed(bool killed) {
    return {.registered = true, .killed = killed};
}

}  // namespace

// An empty result means the blow passed through and the target may be struck again; landed(false)
// means it was stopped but did not kill. Enemies already at zero hit points give the empty result.
DamageResult strike_with_blow(lumora::World& world, lumora::Entity target, std::int8_t damage,
                              std::uint64_t player) {
    if (auto* grooble = world.get<Grooble>(target)) {
        if (grooble->hp < 1) return {};
        if (grooble->state == GroobleState::Dead) return landed(false);
        return landed(wound(*grooble, damage, player));
    }
    if (auto* magi = world.get<MagiBoss>(target)) {
        if (magi->hp < 1) return {};
        if (!open_to_harm(*magi)) return landed(false);
        return landed(wound(*magi, damage, player));
    }
    if (auto* mungus = world.get<Mungus>(target)) {
        if (mungus->hp < 1) return {};
        if (mungus->state == MungusState::JustDowned) return landed(false);
        // In the remaining states a blow passes through without registering.
        if (mungus->state != MungusState::Walking) return {};
        return landed(wound(*mungus, damage, player));
    }
    if (auto* commander = world.get<MungusCommander>(target)) {
        if (commander->hp < 1) return {};
        return landed(wound(*commander, damage, player));
    }
    if (auto* rock = world.get<RollingRock>(target)) {
        if (rock->hp < 1) return {};
        return landed(wound(*rock, damage, player));
    }
    if (auto* king = world.get<GroobleFinalBoss>(target)) return hit_grooble_king(*king);
    return {};
}

// The result tells only of a kill, so a hit that wounds and a shot that does nothing both give
// false.
bool strike_with_shot(lumora::World& world, lumora::Entity target, std::int8_t damage,
                      std::uint64_t player) {
    if (auto* mungus = world.get<Mungus>(target)) {
        if (mungus->state == MungusState::Downed) return false;
        return wound(*mungus, damage, player);
    }
    if (auto* grooble = world.get<Grooble>(target)) {
        if (grooble->state == GroobleState::Dead) return false;
        return wound(*grooble, damage, player);
    }
    if (auto* commander = world.get<MungusCommander>(target)) {
        return wound(*commander, damage, player);
    }
    if (auto* magi = world.get<MagiBoss>(target)) {
        // The order matters: wound must run only after both checks have passed, since it changes
        // the boss as it answers.
        return magi->hp >= 1 && open_to_harm(*magi) && wound(*magi, damage, player);
    }
    if (auto* rock = world.get<RollingRock>(target)) {
        return rock->hp >= 1 && wound(*rock, damage, player);
    }
    return false;
}

void strike_with_bomb(lumora::World& world, lumora::Entity target, std::uint64_t player) {
    if (auto* grooble = world.get<Grooble>(target)) {
        if (grooble->state != GroobleState::Dead) wound(*grooble, bite_damage, player);
        // This stands outside the state test, so a grooble already dead but not yet removed is
        // marked down too. A score of 1000 becomes 750, and a second bomb makes it 625.
        grooble->score = grooble->score / 2 + 250;
    } else if (auto* mungus = world.get<Mungus>(target)) {
        // Set directly, because a wound of 10 on a mungus with 11 hit points would leave 1 and
        // only knock it down.
        mungus->hp = 0;
        mungus->last_hitter = player;
        mungus->score = mungus->score / 2 + 250;
    }
}

// True means bitten, not killed, unlike the result of a shot.
bool strike_with_bite(lumora::World& world, lumora::Entity target, std::uint64_t owner) {
    if (auto* grooble = world.get<Grooble>(target)) {
        if (grooble->state == GroobleState::Dead) return false;
        wound(*grooble, bite_damage, owner);
        return true;
    }
    if (auto* mungus = world.get<Mungus>(target)) {
        if (mungus->state != MungusState::Walking) return false;
        wound(*mungus, bite_damage, owner);
        return true;
    }
    if (auto* commander = world.get<MungusCommander>(target)) {
        wound(*commander, bite_damage, owner);
        return true;
    }
    return false;
}

DamageResult hit_grooble_king(GroobleFinalBoss& boss) {
    switch (boss.state) {
        case KingState::Swinging: break;
        case KingState::Tracking:
        case KingState::Sinking:
        case KingState::Rising: return {};
        default: return {.registered = true};
    }
    // The pending reaction guards the hit points until the King's step clears it. A hit from 8 to
    // 7 asks for Hurt, from 4 to 3 for Sink and from 1 to 0 for Death; from 9 to 8 it sets no
    // reaction. The result reports a hurt King even when the guard held.
    if (boss.damage_phase == KingReaction::None) {
        --boss.hp;
        if (boss.hp <= 0) {
            boss.damage_phase = KingReaction::Death;
        } else if (boss.hp <= 3) {
            boss.damage_phase = KingReaction::Sink;
        } else if (boss.hp <= 7) {
            boss.damage_phase = KingReaction::Hurt;
        }
    }
    return {.registered = true, .hurt_king = true};
}

}  // namespace game
