#pragma once
// The hero and its four directional hit boxes.

#include <cstdint>
#include <optional>
#include <vector>

#include "components/actor.hpp"
#include "kinds.hpp"
#include "lumora/audio.hpp"
#include "lumora/entity.hpp"

namespace game {

// What the hero is doing. Recovering carries its length in `Hero::recover_length`.
enum class HeroState : std::uint8_t {
    Idle = 0,
    Recovering = 1,
    Running = 2,
    Charging = 3,
    Attacking = 4,
    Downed = 5,
};

// One per hero entity, player-controlled or a card's ghost clone. Spawn values are those of
// the sowmire hero; build_hero sets the class's own.
struct Hero {
    std::uint64_t player_index = 0;  // 0 = P1, 1 = P2: input set and HUD row
    std::uint64_t blessings = 0;
    std::uint64_t attack_kills = 0;  // enemies killed by the current attack
    HeroState state = HeroState::Idle;
    float recover_length = 0.0f;  // seconds; the payload of Recovering
    float move_speed = 45.0f;     // units per second
    float speed_factor = 1.0f;
    std::uint32_t score = 0;
    float charge_elapsed = 0.0f;  // seconds the attack button was held, up to max_charge
    float max_charge = 0.4f;
    float attack_elapsed = 0.0f;
    float attack_delay = 0.2f;  // seconds into an attack before its hit box switches on
    float attack_time = 0.4f;   // length of the current attack
    float base_attack_time = 0.4f;
    float invulnerable_time = 0.8f;  // unhurtable this long after a hit
    float invulnerable_left = 0.0f;
    float downed_time = 0.0f;  // seconds since going down
    HeroKind hero_class = HeroKind::Sowmire;
    std::uint8_t attack_power = 1;  // 2 for a critical punch
    Facing facing = Facing::Down;
    std::int8_t hp = 10;
    std::uint8_t max_hp = 10;
    bool ghost = false;  // a card's temporary clone
    SkinKind skin = SkinKind::Default;
    bool hit_armed = false;  // the current attack's hit box has been switched on
    std::optional<lumora::InstanceId> charge_sound;
    float recover_elapsed = 0.0f;
    float turn_window = 0.0f;  // seconds in which a boxing hero may still turn once
    std::optional<lumora::Entity> last_spark;

    // Takes `amount` hit points unless the hero is unhurtable; a hero brought below 1 goes
    // down. True when hit points were lost: the caller plays "hero_damaged". Every hit that
    // is not ignored restarts the invulnerability, also on a downed hero.
    bool take_damage(std::int8_t amount);

    // One more blessing. A boxer's charge, and so its punch, lasts twice as long from its first
    // blessing on, however many follow.
    void bless();
};

// The hero's four attack areas.
struct Hitboxes {
    lumora::Entity left;
    lumora::Entity right;
    lumora::Entity up;
    lumora::Entity down;

    lumora::Entity facing(Facing f) const {
        switch (f) {
            case Facing::Up: return up;
            case Facing::Down: return down;
            case Facing::Left: return left;
            case Facing::Right: return right;
        }
        return down;
    }
};

// One directional attack area. `already_hit` keeps one swing from hitting an entity twice.
struct Hitbox {
    std::vector<lumora::Entity> already_hit;
    lumora::Entity owner;
    bool active = false;
    std::uint8_t active_frames = 0;  // frames it stays switched on
};

}  // namespace game
