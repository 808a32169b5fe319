#pragma once
// Cards: what a fallen enemy leaves (the roll), what a hero who touches one gets (the card
// step, after the rolling-rock step), and the traps one of them sets (bitten first thing in
// hero control, so the hit step and the enemy step see their victims dead).

#include <cstdint>
#include <span>
#include <vector>

#include "components/item.hpp"
#include "kinds.hpp"
#include "lumora/world.hpp"
#include "random.hpp"
#include "stage/stage_frame.hpp"

namespace game {

// What the roll looks at: plain values taken from the stage when an enemy falls.
struct CardRollInput {
    bool survival = false;
    std::span<const SkinKind> unlocked_skins;
    std::span<const std::int8_t> hero_hp;  // one per hero of the stage's hero list
    std::int8_t village_hp = 8;
    bool king_present = false;
    std::uint32_t ghost_clones = 0;  // living ones
};

struct CardDrop {
    CardKind kind = CardKind::Heart;
    float param_a = 0.0f;
    float param_b = 0.0f;
    bool operator==(const CardDrop&) const = default;
};

// One entry of the roll's list, with its weight in tickets.
struct CardChance {
    CardDrop drop;
    std::uint32_t weight = 0;
};

// The entries of a roll, in their order: the fixed ones, then revive, party popper, repair
// and heart when the field calls for them. Empty while the King is on the field.
std::vector<CardChance> card_chances(const CardRollInput& input);

// The entry ticket `ticket` falls on. Tickets are handed out from the last entry to the
// first as closed ranges [s, s + weight], so neighbours share their boundary ticket and the
// entry handed out first keeps it.
CardDrop card_for_ticket(std::span<const CardChance> chances, std::uint32_t ticket);

// The card a fallen enemy leaves: a heart while the King is on the field (no draw), else one
// draw from the generator over every ticket. A card always results.
CardDrop roll_card(const CardRollInput& input, Random& random);

// Rolls a card for an enemy that fell at `at` and lays it there.
void drop_card(StageFrame& frame, lumora::Position at);

// Cards age (blink from 3 s, gone at 6 s) and are picked up by the first hero touching them,
// with their effect, sound and score.
void card_step(StageFrame& frame);

// Traps not yet snapped bite every enemy touching them, once.
void trap_step(StageFrame& frame);

}  // namespace game
