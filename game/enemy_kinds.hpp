#pragma once
// What each kind of enemy is: how fast it walks, what it scores, how many hits it takes, the
// sheet it wears, the collision boxes it gets and what it leaves where it falls. The builders,
// the components' starting values and the steps all read these rows, so a kind is changed here
// and nowhere else.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace game {

enum class EnemyKind : std::uint8_t { Grooble, Mungus, MungusCommander, MagiBoss, RollingRock };
inline constexpr std::size_t enemy_kind_count = 5;

// A sheet named by its key in the resource manifest, or by its path under the assets (the
// path without extension names the .png and the .json beside it).
struct SheetName {
    std::string_view name;
    bool by_path = false;
};

struct EnemyRow {
    float speed;  // units per second, walking left; 0 for one that stands its ground
    std::uint32_t score;
    std::int8_t hp;
    SheetName sheet;
    std::string_view collision_key;  // its row in the collision-box table
    std::string_view remains_tag;    // the sheet's tag played where it fell; empty: nothing
};

inline constexpr std::array<EnemyRow, enemy_kind_count> enemy_rows{{
    {25.0f, 1000, 1, {"grooble"}, "grooble", "death"},
    {15.0f, 1250, 2, {"mungus"}, "mungus", ""},
    {10.0f, 1250, 1, {"enemies/mungen_spore_walker", true}, "mungus_commander", ""},
    {0.0f, 2500, 4, {"magi_boss"}, "magi_boss", ""},
    {65.0f, 250, 1, {"rock"}, "rock", "break"},
}};

constexpr const EnemyRow& enemy_row(EnemyKind kind) {
    return enemy_rows[static_cast<std::size_t>(kind)];
}

// A walking grooble's variant. 4 is not used; 5 and 6 are the bombers.
enum class GroobleKind : std::uint8_t {
    Plain = 0,
    Armored = 1,
    Flame = 2,
    ArmoredFlame = 3,
    Bomber = 5,
    ArmoredBomber = 6,
};

constexpr bool is_armored(GroobleKind kind) {
    return kind == GroobleKind::Armored || kind == GroobleKind::ArmoredFlame ||
           kind == GroobleKind::ArmoredBomber;
}

constexpr bool is_flame(GroobleKind kind) {
    return kind == GroobleKind::Flame || kind == GroobleKind::ArmoredFlame;
}

constexpr bool is_bomber(GroobleKind kind) {
    return kind == GroobleKind::Bomber || kind == GroobleKind::ArmoredBomber;
}

// An armoured grooble's helmet takes one hit before the grooble does.
constexpr std::int8_t grooble_hp(GroobleKind kind) {
    return static_cast<std::int8_t>(enemy_row(EnemyKind::Grooble).hp + (is_armored(kind) ? 1 : 0));
}

// Flame and bomber groobles wear sheets of their own; an armoured one wears the plain sheet
// under its helmet.
constexpr SheetName grooble_sheet(GroobleKind kind) {
    if (is_flame(kind)) return {"enemies/flame_grooble", true};
    if (is_bomber(kind)) return {"enemies/bomber_grooble", true};
    return enemy_row(EnemyKind::Grooble).sheet;
}

}  // namespace game
