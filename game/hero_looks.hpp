#pragma once
// Which looks each hero has and what each look is drawn from. A look's name is the key of its
// sheet in the resource manifest, and the prefix of its portrait ("<name>_pfp") and of its
// texts on the select screen, so adding a skin is a row here plus its sheet and texts.

#include <array>
#include <cstddef>
#include <string_view>

#include "kinds.hpp"

namespace game {

inline constexpr std::size_t skins_per_hero = 3;

struct Look {
    HeroKind hero;
    SkinKind skin;
    std::string_view name;
};

// Each hero's looks in the order the select screen lists them, its default first.
inline constexpr std::array<Look, hero_kind_count * skins_per_hero> looks{{
    {HeroKind::Sowmire, SkinKind::Default, "sowmire_hero"},
    {HeroKind::Sowmire, SkinKind::SowmireHeroine, "sowmire_heroine"},
    {HeroKind::Sowmire, SkinKind::CatsMcbats, "cats_mcbats"},
    {HeroKind::Boxing, SkinKind::Default, "boxing_hero"},
    {HeroKind::Boxing, SkinKind::VerdantBoxing, "verdant_boxing_hero"},
    {HeroKind::Boxing, SkinKind::Globule, "globule"},
    {HeroKind::Sniper, SkinKind::Default, "sniper_hero"},
    {HeroKind::Sniper, SkinKind::CyberSniper, "cyber_sniper"},
    {HeroKind::Sniper, SkinKind::WeasellyPunk, "weaselly_punk"},
}};

constexpr const Look& look_of(HeroKind hero, std::size_t index) {
    return looks[static_cast<std::size_t>(hero) * skins_per_hero + index % skins_per_hero];
}

constexpr std::array<SkinKind, skins_per_hero> hero_skins(HeroKind hero) {
    std::array<SkinKind, skins_per_hero> skins{};
    for (std::size_t i = 0; i < skins_per_hero; ++i) skins[i] = look_of(hero, i).skin;
    return skins;
}

constexpr bool is_skin_of(HeroKind hero, SkinKind skin) {
    for (const SkinKind own : hero_skins(hero)) {
        if (own == skin) return true;
    }
    return false;
}

// The name of the hero's look in that skin; a skin that is not the hero's gives its default.
constexpr std::string_view look_name(HeroKind hero, SkinKind skin) {
    for (std::size_t i = 0; i < skins_per_hero; ++i) {
        if (look_of(hero, i).skin == skin) return look_of(hero, i).name;
    }
    return look_of(hero, 0).name;
}

}  // namespace game
