// The Grooble King: its sheet and state, a body that touches everything without pushing, and
// the eight areas that follow it, four that strike and four that notice a hero close by.

#include "components/grooble_king.hpp"

#include <array>

#include "builders/builders.hpp"
#include "builders/recipe_parts.hpp"

namespace game {

namespace {

// One area per side, in the order left, right, up, down: where it sits from the King's middle
// and its half-extents when it strikes and when it only senses.
struct SlashArea {
    lumora::Vec2 offset;
    lumora::Vec2 strike;
    lumora::Vec2 sense;
};
constexpr std::array<SlashArea, 4> slash_areas{{
    {{-15, 0}, {12, 16}, {6, 12}},
    {{15, 0}, {12, 16}, {6, 12}},
    {{0, 15}, {16, 12}, {12, 6}},
    {{0, -15}, {16, 12}, {12, 6}},
}};

lumora::Entity build_slash_area(BuildContext& b, lumora::Entity king, lumora::Position at,
                                const SlashArea& area, lumora::Vec2 half_extents, bool strikes) {
    const lumora::Entity entity = b.world.spawn_with(
        at, PositionTracker{.target = king, .offset_x = area.offset.x, .offset_y = area.offset.y});
    if (strikes) (void)b.world.insert(entity, GKHitbox{});
    collider_or_die(b, body_or_die(b, entity), {.half_extents = half_extents, .sensor = true});
    return entity;
}

}  // namespace

lumora::Entity build_grooble_king(BuildContext& b, lumora::Position at) {
    lumora::Aseprite sheet =
        started(sheet_by_key(b, "final_boss"),
                {.tag = "walk_left", .loop = true, .offset = king_sheet_offset});
    const GroobleFinalBoss boss{
        .windup_time = sheet.animation_duration("attack_left_windup"),
        .swing_time = sheet.animation_duration("attack_left"),
        .death_scream_time = sheet.animation_duration("scream"),
    };
    const lumora::Entity king =
        b.world.spawn_with(std::move(sheet), boss, at, Velocity{-24.0f, 0.0f}, YSortKey{});
    // A sensor in every group: it walks in through the field's wall and nothing stops it.
    collider_or_die(b, body_or_die(b, king), {.half_extents = {8, 8}, .sensor = true});

    std::array<lumora::Entity, 4> strikes;
    std::array<lumora::Entity, 4> senses;
    for (std::size_t i = 0; i < slash_areas.size(); ++i) {
        strikes[i] = build_slash_area(b, king, at, slash_areas[i], slash_areas[i].strike, true);
    }
    for (std::size_t i = 0; i < slash_areas.size(); ++i) {
        senses[i] = build_slash_area(b, king, at, slash_areas[i], slash_areas[i].sense, false);
    }
    (void)b.world.insert(king, GKSlashHitBoxes{strikes[0], strikes[1], strikes[2], strikes[3]});
    (void)b.world.insert(king, GKSlashSensors{senses[0], senses[1], senses[2], senses[3]});
    return king;
}

}  // namespace game
