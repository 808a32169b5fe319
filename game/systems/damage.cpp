#include "systems/damage.hpp"

#include "components/enemy.hpp"
#include "systems/grooble_king.hpp"

namespace game {

namespace {

std::int8_t minus(std::int8_t hp, std::int8_t damage) {
    return static_cast<std::int8_t>(hp - damage);
}

DamageResult hit_grooble(Grooble& grooble, std::int8_t damage, std::uint64_t player) {
    if (grooble.hp < 1) return {};
    if (grooble.state != GroobleState::Dead) {
        grooble.hp = minus(grooble.hp, damage);
        grooble.hit = true;
        grooble.last_hitter = player;
        if (grooble.hp < 1) {
            grooble.state = GroobleState::Dead;
            return {.registered = true, .killed = true};
        }
    }
    return {.registered = true};
}

DamageResult hit_magi(MagiBoss& magi, std::int8_t damage, std::uint64_t player) {
    if (magi.hp <= 0) return {};
    // Only a casting or waiting mage can be hurt; in its intro a hit registers and glances off.
    if (magi.state != MagiState::Casting && magi.state != MagiState::Waiting) {
        return {.registered = true};
    }
    magi.hp = minus(magi.hp, damage);
    magi.last_hitter = player;
    magi.state = magi.hp <= 0 ? MagiState::Dying : MagiState::Hurt;
    magi.elapsed = 0.0f;
    return {.registered = true, .killed = magi.hp < 1};
}

DamageResult hit_mungus(Mungus& mungus, std::int8_t damage, std::uint64_t player) {
    const bool can_be_hit =
        mungus.state == MungusState::Walking || mungus.state == MungusState::JustDowned;
    if (!can_be_hit || mungus.hp < 1) return {};
    if (mungus.state == MungusState::Walking) {
        mungus.hp = minus(mungus.hp, damage);
        mungus.last_hitter = player;
        if (mungus.hp == 1) mungus.state = MungusState::JustDowned;
    }
    return {.registered = true, .killed = mungus.hp < 1};
}

DamageResult hit_commander(MungusCommander& commander, std::int8_t damage, std::uint64_t player) {
    if (commander.hp < 1) return {};
    commander.hp = minus(commander.hp, damage);
    commander.last_hitter = player;
    return {.registered = true, .killed = commander.hp < 1};
}

DamageResult hit_rock(RollingRock& rock, std::int8_t damage, std::uint64_t player) {
    if (rock.hp < 1) return {};
    rock.last_hitter = player;
    rock.hp = minus(rock.hp, damage);
    if (rock.hp >= 1) return {.registered = true};
    rock.destroyed = true;
    rock.just_destroyed = true;
    return {.registered = true, .killed = true};
}

}  // namespace

DamageResult deal_damage(lumora::World& world, lumora::Entity target, std::int8_t damage,
                         std::uint64_t player) {
    if (auto* grooble = world.get<Grooble>(target)) return hit_grooble(*grooble, damage, player);
    if (auto* magi = world.get<MagiBoss>(target)) return hit_magi(*magi, damage, player);
    if (auto* mungus = world.get<Mungus>(target)) return hit_mungus(*mungus, damage, player);
    if (auto* commander = world.get<MungusCommander>(target)) {
        return hit_commander(*commander, damage, player);
    }
    if (auto* rock = world.get<RollingRock>(target)) return hit_rock(*rock, damage, player);
    if (auto* king = world.get<GroobleFinalBoss>(target)) return hit_grooble_king(*king);
    return {};
}

}  // namespace game
