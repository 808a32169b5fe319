#pragma once
// The kinds every part of the game names: heroes, skins and achievements. Each is one byte in
// memory; the numbers are fixed because the save file stores them.

#include <cstdint>

namespace game {

enum class HeroKind : std::uint8_t { Sowmire = 0, Boxing = 1, Sniper = 2 };

enum class SkinKind : std::uint8_t {
    Default = 0,
    SowmireHeroine = 1,
    CatsMcbats = 2,
    VerdantBoxing = 3,
    WeasellyPunk = 4,
    CyberSniper = 5,
    Globule = 6,
};

enum class AchievementKind : std::uint8_t {
    PopperCollector = 0,
    KingDefeated = 1,
    TripleKnockout = 2,
    SurvivalWaveTen = 3,
    LuckySevens = 4,
    SniperMillion = 5,
};

// How many members each kind has: its numbers run from 0 to the count minus one.
inline constexpr std::uint8_t hero_kind_count = 3;
inline constexpr std::uint8_t skin_kind_count = 7;
inline constexpr std::uint8_t achievement_kind_count = 6;

// One player's choice. A stage's players are a list of picks; the player index is the place
// in that list.
struct PlayerPick {
    HeroKind hero = HeroKind::Sowmire;
    SkinKind skin = SkinKind::Default;
    bool operator==(const PlayerPick&) const = default;
};

}  // namespace game
