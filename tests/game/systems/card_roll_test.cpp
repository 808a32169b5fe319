// The card a fallen enemy leaves: which cards are on offer, how many tickets each holds, and
// what a seeded generator draws over many falls.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

#include "systems/cards.hpp"

namespace {

using game::CardChance;
using game::CardDrop;
using game::CardKind;
using game::CardRollInput;
using game::SkinKind;

// A full-health one-hero story stage: only the six cards that are always on offer.
const std::array<std::int8_t, 1> one_full_hero{10};

// Keeps the order of card_chances, so one vector comparison checks which cards are present, their
// weights and their places. The card parameters are left out.
std::vector<std::pair<CardKind, std::uint32_t>> weights(const CardRollInput& input) {
    std::vector<std::pair<CardKind, std::uint32_t>> result;
    for (const CardChance& chance : game::card_chances(input)) {
        result.emplace_back(chance.drop.kind, chance.weight);
    }
    return result;
}

TEST(CardRoll, TheCardsOnOfferFollowTheField) {
    // Hit points count out of 10. The downed hero misses all of them and the full one none, a mean
    // of 0.5, hence 25 + 15 = 40. The hurt pair misses 0.45 on average, which gives 38.5 and is
    // expected as 38, so the fraction is not rounded up.
    const std::array<std::int8_t, 2> one_down{0, 10};
    const std::array<std::int8_t, 2> hurt{4, 7};
    const std::array<SkinKind, 1> no_popper_skin{SkinKind::Default};
    const std::array<SkinKind, 2> popper_skin{SkinKind::Default, SkinKind::CatsMcbats};
    using W = std::vector<std::pair<CardKind, std::uint32_t>>;
    // The six weights add up to 66. Their order counts too, because tickets are handed out by
    // place in the list.
    const W fixed{{CardKind::Speed, 20}, {CardKind::Bomb, 8},          {CardKind::BonusScore, 10},
                  {CardKind::Time, 10},  {CardKind::RavenousTrap, 10}, {CardKind::GhostClone, 8}};
    const auto with = [&](W extra) {
        W all = fixed;
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    };
    struct Case {
        const char* field;
        CardRollInput input;
        W expected;
    };
    // Fields a row leaves out keep their defaults: rows without village_hp expect no repair card,
    // and the last row, which names no skins, still expects the popper. Repair loses its fraction
    // as the heart does, 22.5 becoming 22.
    const Case cases[] = {
        {"all full, village whole", {.hero_hp = one_full_hero}, fixed},
        {"a downed hero: revive 80, heart 25 + 30 x 0.5",
         {.hero_hp = one_down},
         with({{CardKind::Revive, 80}, {CardKind::Heart, 40}})},
        {"hurt heroes: heart 25 + 30 x mean(0.6, 0.3)",
         {.hero_hp = hurt},
         with({{CardKind::Heart, 38}})},
        {"village at 7: repair 20 + 20 x 1/8",
         {.hero_hp = one_full_hero, .village_hp = 7},
         with({{CardKind::RepairVillage, 22}})},
        {"village at 0: repair 40",
         {.hero_hp = one_full_hero, .village_hp = 0},
         with({{CardKind::RepairVillage, 40}})},
        {"survival without the popper's skin",
         {.survival = true, .unlocked_skins = no_popper_skin, .hero_hp = one_full_hero},
         with({{CardKind::PartyPopper, 25}})},
        {"survival with the popper's skin",
         {.survival = true, .unlocked_skins = popper_skin, .hero_hp = one_full_hero},
         fixed},
        {"story never offers poppers",
         {.unlocked_skins = no_popper_skin, .hero_hp = one_full_hero},
         fixed},
        {"everything at once, in order",
         {.survival = true, .hero_hp = one_down, .village_hp = 4},
         with({{CardKind::Revive, 80},
               {CardKind::PartyPopper, 25},
               {CardKind::RepairVillage, 30},
               {CardKind::Heart, 40}})},
    };
    for (const Case& c : cases) EXPECT_EQ(weights(c.input), c.expected) << c.field;
}

TEST(CardRoll, EachLivingGhostCloneHalvesTheChanceOfAnother) {
    // Halving in whole numbers reaches 0 at the fourth clone and stays there. The entry keeps its
    // place at the end of the list even then, which is why back() finds it for each count.
    const std::uint32_t expected[] = {8, 4, 2, 1, 0, 0};
    for (std::uint32_t clones = 0; clones < 6; ++clones) {
        const auto chances = game::card_chances({.hero_hp = one_full_hero, .ghost_clones = clones});
        EXPECT_EQ(chances.back().drop.kind, CardKind::GhostClone);
        EXPECT_EQ(chances.back().weight, expected[clones]) << clones << " clones";
    }
}

TEST(CardRoll, TicketsGoFromTheLastEntryAndNeighboursShareABoundary) {
    // Handed out last first: clone [0, 8], trap [8, 18], time [18, 28], bonus [28, 38],
    // bomb [38, 46], speed [46, 66]. A shared boundary goes to the one handed out first.
    const auto chances = game::card_chances({.hero_hp = one_full_hero});
    // The pairs probe both sides of the boundaries. The clone gets tickets 0 to 8, nine for a
    // weight of 8; the trap gets 9 to 18, ten for 10; speed gets only 47 to 65, nineteen for 20.
    const std::pair<std::uint32_t, CardKind> tickets[] = {
        {0, CardKind::GhostClone},    {8, CardKind::GhostClone}, {9, CardKind::RavenousTrap},
        {18, CardKind::RavenousTrap}, {19, CardKind::Time},      {38, CardKind::BonusScore},
        {39, CardKind::Bomb},         {46, CardKind::Bomb},      {47, CardKind::Speed},
        {65, CardKind::Speed},
    };
    for (const auto& [ticket, kind] : tickets) {
        EXPECT_EQ(game::card_for_ticket(chances, ticket).kind, kind) << "ticket " << ticket;
    }
    // A clone entry of weight 0 handed out first still holds ticket 0.
    const auto no_clones = game::card_chances({.hero_hp = one_full_hero, .ghost_clones = 4});
    // The ranges here are clone [0, 0] and trap [0, 10], so the trap's first ticket is 1.
    EXPECT_EQ(game::card_for_ticket(no_clones, 0).kind, CardKind::GhostClone);
    EXPECT_EQ(game::card_for_ticket(no_clones, 1).kind, CardKind::RavenousTrap);
}

TEST(CardRoll, ASeededGeneratorDealsTheCardsInTheirShares) {
    // Survival, one downed hero of two, village at 4: 241 tickets. The entry handed out first
    // holds one ticket more than its weight and the one handed out last one fewer.
    const std::array<std::int8_t, 2> one_down{0, 10};
    // The fixed 66 plus revive 80, popper 25, repair 20 + 20 x 4/8 = 30 and heart 40 make the 241.
    // Heart stands last in the list, so it is handed out first.
    const CardRollInput input{.survival = true, .hero_hp = one_down, .village_hp = 4};
    const std::map<CardKind, double> tickets{
        {CardKind::Heart, 41},  {CardKind::RepairVillage, 30}, {CardKind::PartyPopper, 25},
        {CardKind::Revive, 80}, {CardKind::GhostClone, 8},     {CardKind::RavenousTrap, 10},
        {CardKind::Time, 10},   {CardKind::BonusScore, 10},    {CardKind::Bomb, 8},
        {CardKind::Speed, 19},
    };
    game::Random random(12345);
    // This is 200 draws for each of the 241 tickets.
    constexpr int draws = 48200;
    std::map<CardKind, int> dealt;
    for (int i = 0; i < draws; ++i) ++dealt[game::roll_card(input, random).kind];
    for (const auto& [kind, count] : tickets) {
        // The band is about 289 of the 48200 draws either way. A kind never dealt reads as 0
        // through operator[] and fails here.
        EXPECT_NEAR(dealt[kind] / static_cast<double>(draws), count / 241.0, 0.006)
            << "kind " << static_cast<int>(kind);
    }
    const CardDrop speed = game::card_for_ticket(game::card_chances(input), 240);
    EXPECT_EQ(speed, (CardDrop{CardKind::Speed, 1.3f, 10.0f}));
}

TEST(CardRoll, OneDrawPerFallAndNoneWhileTheKingIsOnTheField) {
    // Both generators start from one seed, so equal states afterwards mean that roll_card advanced
    // its own by a single next_u32.
    game::Random rolled(99);
    game::Random expected(99);
    game::roll_card({.hero_hp = one_full_hero}, rolled);
    expected.next_u32();
    EXPECT_EQ(rolled.state(), expected.state());

    // A downed hero and a village at 1 would otherwise bring revive and repair into the offer.
    // With the king present the answer is a plain heart, and the unchanged state shows that it
    // costs no draw.
    const std::array<std::int8_t, 1> downed{0};
    const CardDrop heart =
        game::roll_card({.hero_hp = downed, .village_hp = 1, .king_present = true}, rolled);
    EXPECT_EQ(heart, (CardDrop{CardKind::Heart, 0.0f, 0.0f}));
    EXPECT_EQ(rolled.state(), expected.state());
}

}  // namespace
