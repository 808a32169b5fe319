// Cards lying on the field, and the trap one of them sets.

#include <array>

#include "builders/builders.hpp"
#include "builders/recipe_parts.hpp"
#include "draw_layers.hpp"

namespace game {

namespace {

// Where each card kind's sheet comes from: a manifest key, or a path under the assets.
struct CardSheet {
    std::string_view name;
    // True when name is a path under the assets, false when it is a manifest key; card_sheet picks
    // the loader by it.
    bool by_path;
};

// Indexed by the numeric value of CardKind, so the rows must keep the enum's order: value 8 gives
// the ninth row, the ghost clone's path. A missing row still compiles and leaves an empty name.
constexpr std::array<CardSheet, card_kind_count> card_sheets{{
    {"card_heart", false},
    {"card_speed", false},
    {"card_bomb", false},
    {"card_bonus_score", false},
    {"card_time", false},
    {"card_party_popper", false},
    {"card_revive", false},
    {"card_repair_village", false},
    {"cards/ghost_clone_card", true},
    {"cards/ravenous_trap_card", true},
}};

// A kind outside the table makes at() throw std::out_of_range instead of reading past the end.
lumora::Aseprite card_sheet(BuildContext& b, CardKind kind) {
    const CardSheet& sheet = card_sheets.at(static_cast<std::size_t>(kind));
    return sheet.by_path ? sheet_by_path(b, sheet.name) : sheet_by_key(b, sheet.name);
}

}  // namespace

lumora::Entity build_card(BuildContext& b, CardKind kind, float param_a, float param_b,
                          lumora::Position at) {
    // The offset lifts only the drawing by 6; the entity itself stays at `at`.
    lumora::Aseprite sheet =
        started(card_sheet(b, kind), {.tag = "spin", .loop = true, .offset = {0, 6}});
    const lumora::Entity card =
        b.world.spawn_with(std::move(sheet), at, YSortKey{},
                           BuffCard{.param_a = param_a, .param_b = param_b, .kind = kind});
    // The body must exist before the boxes listed under "card" can be attached to it.
    body_or_die(b, card);
    collision_boxes_or_die(b, card, "card");
    return card;
}

lumora::Entity build_ravenous_trap(BuildContext& b, lumora::Position at, std::uint64_t player) {
    lumora::Aseprite sheet = started(sheet_by_path(b, "cards/ravenous_trap"),
                                     {.tag = "idle", .offset = {0, 3}, .z = draw_layer::lying});
    const lumora::Entity trap =
        b.world.spawn_with(std::move(sheet), at, RavenousTrap{.owner = player});
    // A 12 by 12 sensor: it reports overlaps but pushes nothing back.
    collider_or_die(b, body_or_die(b, trap), {.half_extents = {6, 6}, .sensor = true});
    return trap;
}

}  // namespace game
