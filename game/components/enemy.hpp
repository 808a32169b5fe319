#pragma once
// The enemies of the waves: groobles of every kind with their hats, eggs and flames, the
// mungus and its commander, the magi boss with its beam, and the rolling rock.

#include <cstdint>
#include <optional>
#include <vector>

#include "enemy_kinds.hpp"
#include "lumora/entity.hpp"

namespace game {

enum class GroobleState : std::uint8_t { Walking = 0, Dead = 1, LayingEgg = 2 };

struct Grooble {
    std::uint64_t last_hitter = 0;  // player index the kill's score goes to
    float speed = enemy_row(EnemyKind::Grooble).speed;
    std::uint32_t score = enemy_row(EnemyKind::Grooble).score;
    float walk_elapsed = 0.0f;  // since the last egg (bombers); random at spawn
    float egg_interval = 4.5f;
    float dead_elapsed = 0.0f;
    float dead_time = 0.0f;  // 0: removed in the step that finds it dead
    float egg_elapsed = 0.0f;
    float egg_lay_time = 1.0f;  // the "lay_egg_bomb" tag's length for bombers
    std::int8_t hp = enemy_row(EnemyKind::Grooble).hp;
    GroobleState state = GroobleState::Walking;
    GroobleKind kind = GroobleKind::Plain;
    bool hit = false;  // took damage since the hat last looked
};

// The helmet of an armoured grooble; it follows its grooble and breaks on the first hit.
struct GroobleArmorHat {
    float elapsed = 0.0f;
    float break_time = 0.6f;
    bool broken = false;
};

struct GroobleEgg {
    float elapsed = 0.0f;
    float fuse = 3.0f;
};

// The splash of a burst egg: heroes standing in it move at `slow_factor` of their speed.
struct GroobleEggSplat {
    float spare = 0.0f;
    float slow_factor = 0.4f;
};

// The village line enemies walk to.
struct GroobleGoal {};

enum class MungusState : std::uint8_t { Walking = 0, JustDowned = 1, Rising = 2, Downed = 3 };

struct Mungus {
    std::uint64_t last_hitter = 0;
    float downed_elapsed = 0.0f;
    float rise_elapsed = 0.0f;
    std::uint32_t score = enemy_row(EnemyKind::Mungus).score;
    MungusState state = MungusState::Walking;
    std::int8_t hp = enemy_row(EnemyKind::Mungus).hp;
};

struct MungusCommander {
    std::uint64_t last_hitter = 0;
    float shake_elapsed = 0.0f;
    bool shaking = false;
    std::int8_t hp = enemy_row(EnemyKind::MungusCommander).hp;
};

struct MungusCommanderSpore {};

enum class MagiState : std::uint8_t { Intro = 0, Casting = 1, Waiting = 3, Hurt = 4, Dying = 6 };

struct MagiBoss {
    std::uint64_t last_hitter = 0;
    std::vector<lumora::Entity> children;  // its delayed sounds
    float elapsed = 0.0f;                  // in the current state
    std::optional<lumora::Entity> laser;
    MagiState state = MagiState::Intro;
    std::int8_t hp = enemy_row(EnemyKind::MagiBoss).hp;
};

struct MagiLaser {
    float elapsed = 0.0f;
    bool firing = false;
    bool finished = false;
    bool fired = false;
};

enum class FlameState : std::uint8_t { Smouldering = 0, Burning = 1, DyingDown = 2 };

// On the lower flame entity of a flame grooble, the one with the sensor.
struct FlameEffect {
    float elapsed = 0.0f;
    lumora::Entity upper;  // the flame over the grooble's head
    lumora::Entity owner;  // the grooble
    FlameState state = FlameState::DyingDown;
};

struct RollingRock {
    std::uint64_t last_hitter = 0;
    float speed = enemy_row(EnemyKind::RollingRock).speed;
    std::uint32_t score = enemy_row(EnemyKind::RollingRock).score;
    std::int8_t hp = enemy_row(EnemyKind::RollingRock).hp;
    bool destroyed = false;
    bool just_destroyed = false;
};

}  // namespace game
