// Groobles, rolling rocks and the caution sign that comes before a rock.

#include "builders/builders.hpp"
#include "builders/recipe_parts.hpp"
#include "components/effect.hpp"
#include "components/enemy.hpp"

namespace game {

namespace {

bool is_bomber(GroobleKind kind) {
    return kind == GroobleKind::Bomber || kind == GroobleKind::ArmoredBomber;
}

bool is_flame(GroobleKind kind) {
    return kind == GroobleKind::Flame || kind == GroobleKind::ArmoredFlame;
}

bool is_armored(GroobleKind kind) {
    return kind == GroobleKind::Armored || kind == GroobleKind::ArmoredFlame ||
           kind == GroobleKind::ArmoredBomber;
}

lumora::Aseprite grooble_sheet(BuildContext& b, GroobleKind kind) {
    if (is_flame(kind)) return sheet_by_path(b, "enemies/flame_grooble");
    if (is_bomber(kind)) return sheet_by_path(b, "enemies/bomber_grooble");
    return sheet_by_key(b, "grooble");
}

}  // namespace

lumora::Entity build_grooble(BuildContext& b, const GroobleSpawn& spawn) {
    lumora::Aseprite sheet =
        started(grooble_sheet(b, spawn.kind), {.tag = "walk", .loop = true, .offset = {0, 2}});
    Grooble grooble{
        .walk_elapsed = spawn.walk_elapsed,
        .egg_lay_time = is_bomber(spawn.kind) ? sheet.animation_duration("lay_egg_bomb") : 1.0f,
        .hp = static_cast<std::int8_t>(is_armored(spawn.kind) ? 2 : 1),
        .kind = spawn.kind,
    };
    const lumora::Entity entity = b.world.spawn_with(std::move(sheet), grooble, spawn.at,
                                                     Velocity{}, YSortKey{1000, 1});
    body_or_die(b, entity);
    collision_boxes_or_die(b, entity, "grooble");
    return entity;
}

lumora::Entity build_bomber_egg(BuildContext& b, lumora::Position at) {
    lumora::Aseprite sheet =
        started(sheet_by_path(b, "enemies/bomber_grooble_egg"), {.tag = "flash", .loop = true});
    const lumora::Entity egg =
        b.world.spawn_with(std::move(sheet), at, YSortKey{1000, 1}, GroobleEgg{});
    body_or_die(b, egg);
    return egg;
}

lumora::Entity build_egg_splatter(BuildContext& b, lumora::Position at) {
    lumora::Aseprite sheet =
        started(sheet_by_path(b, "enemies/egg_splatter"), {.tag = "explode", .offset = {0, 3}});
    const lumora::Entity splatter = b.world.spawn_with(std::move(sheet), at, GroobleEggSplat{},
                                                       EntityLifetime{.lifetime = 6.0f});
    collider_or_die(b, body_or_die(b, splatter), {.half_extents = {13, 7}, .sensor = true});
    return splatter;
}

lumora::Entity build_rolling_rock(BuildContext& b, lumora::Position at) {
    lumora::Aseprite sheet =
        started(sheet_by_key(b, "rock"), {.tag = "roll", .loop = true, .offset = {0, 10}});
    const lumora::Entity rock = b.world.spawn_with(std::move(sheet), at, Velocity{-65.0f, 0.0f},
                                                   YSortKey{1000, 1}, RollingRock{});
    body_or_die(b, rock);
    collision_boxes_or_die(b, rock, "rock");
    return rock;
}

lumora::Entity build_caution(BuildContext& b, lumora::Position at) {
    const lumora::Sprite sign{
        .texture = load_sprite_or_die(b.engine, b.manifest, "caution"),
        .offset = {0, 5},
        .z_index = 10000.0f,
    };
    return b.world.spawn_with(sign, at, EntityLifetime{.lifetime = 2.0f},
                              VisibilityFlasher{.interval = 0.4f, .duration = 2.0f});
}

lumora::Entity build_remains(BuildContext& b, const lumora::Aseprite& sheet, std::string_view tag,
                             lumora::Position at) {
    lumora::Aseprite remains = sheet;
    remains.play(tag);
    const float length = remains.animation_duration(tag);
    return b.world.spawn_with(std::move(remains), at, YSortKey{1000, 1},
                              EntityLifetime{.lifetime = length});
}

}  // namespace game
