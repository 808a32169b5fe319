// Which card a fallen enemy leaves: the cards on offer and their tickets, from plain values
// of the field, and one draw from the game's generator.

#include <algorithm>
#include <cmath>

#include "builders/builders.hpp"
#include "components/hero.hpp"
#include "systems/cards.hpp"

namespace game {

namespace {

// Drops the fraction instead of rounding, so the clone weight runs 8, 4, 2, 1 and reaches 0 with
// four living clones.
std::uint32_t truncated(float value) {
    return saturating_truncate<std::uint32_t>(value);
}

}  // namespace

std::vector<CardChance> card_chances(const CardRollInput& input) {
    if (input.king_present) return {};
    std::vector<CardChance> chances{
        {{CardKind::Speed, 1.3f, 10.0f}, 20},
        {{CardKind::Bomb}, 8},
        {{CardKind::BonusScore, 2.0f}, 10},
        {{CardKind::Time, 0.5f}, 10},
        {{CardKind::RavenousTrap}, 10},
        // Each living clone halves the chance of another.
        {{CardKind::GhostClone},
         truncated(8.0f * std::pow(0.5f, static_cast<float>(input.ghost_clones)))},
    };
    const auto hp = input.hero_hp;
    if (std::ranges::any_of(hp, [](std::int8_t h) { return h < 1; })) {
        chances.push_back({{CardKind::Revive}, 80});
    }
    // Offered in survival only, and only until CatsMcbats is among the unlocked skins.
    if (input.survival && std::ranges::find(input.unlocked_skins, SkinKind::CatsMcbats) ==
                              input.unlocked_skins.end()) {
        chances.push_back({{CardKind::PartyPopper}, 25});
    }
    if (input.village_hp < WaveDefenseState::village_full_hp) {
        // The weight grows with the damage: half the village's health gone gives 20 + 10 = 30
        // tickets, all of it gone gives 40.
        const float missing = 1.0f - static_cast<float>(input.village_hp) /
                                         static_cast<float>(WaveDefenseState::village_full_hp);
        chances.push_back({{CardKind::RepairVillage}, 20 + truncated(20.0f * missing)});
    }
    // all_of is true for an empty list, so the division by hp.size() below has at least one hero.
    // With heroes at 10 and 5 the mean share missing is 0.25, 7.5 is cut to 7, and the heart
    // weighs 32.
    if (!std::ranges::all_of(hp, [](std::int8_t h) { return h == 10; })) {
        float missing = 0.0f;
        for (const std::int8_t h : hp) missing += 1.0f - static_cast<float>(h) / 10.0f;
        missing /= static_cast<float>(hp.size());
        chances.push_back({{CardKind::Heart}, 25 + truncated(30.0f * missing)});
    }
    return chances;
}

CardDrop card_for_ticket(std::span<const CardChance> chances, std::uint32_t ticket) {
    std::uint32_t start = 0;
    // Weights of 20, 10 and 8 in list order give the last entry tickets 0 to 8, the middle one 9
    // to 18 and the first 19 to 38.
    for (auto chance = chances.rbegin(); chance != chances.rend(); ++chance) {
        if (ticket >= start && ticket <= start + chance->weight) return chance->drop;
        start += chance->weight;
    }
    // Reached when the ticket lies beyond the total weight or the list is empty; an empty list
    // gives the default drop, a heart.
    return chances.empty() ? CardDrop{} : chances.front().drop;
}

CardDrop roll_card(const CardRollInput& input, Random& random) {
    // Returning before the draw leaves the generator where it was, so later rolls are not shifted.
    if (input.king_present) return {};
    const std::vector<CardChance> chances = card_chances(input);
    std::uint32_t tickets = 0;
    for (const CardChance& chance : chances) tickets += chance.weight;
    return card_for_ticket(chances, random.range_int<std::uint32_t>(0, tickets));
}

void drop_card(StageFrame& frame, lumora::Position at) {
    WaveDefenseState& stage = frame.stage;
    std::vector<std::int8_t> hero_hp;
    for (lumora::Entity entity : stage.heroes) {
        // Listed entities without a Hero are left out, so they neither call for a revive nor
        // change the heart's weight.
        if (const Hero* hero = stage.world.get<Hero>(entity)) hero_hp.push_back(hero->hp);
    }
    std::uint32_t ghost_clones = 0;
    // Clones are counted by their ghost flag over the whole world, not through the stage's hero
    // list.
    stage.world.each<Hero>([&](lumora::Entity, const Hero& hero) {
        if (hero.ghost) ++ghost_clones;
    });
    const CardDrop drop = roll_card({.survival = stage.survival,
                                     .unlocked_skins = stage.unlocked_skins,
                                     .hero_hp = hero_hp,
                                     .village_hp = stage.village_hp,
                                     .king_present = grooble_king_present(stage),
                                     .ghost_clones = ghost_clones},
                                    frame.random);
    BuildContext b = frame.builder();
    build_card(b, drop.kind, drop.param_a, drop.param_b, at);
}

}  // namespace game
