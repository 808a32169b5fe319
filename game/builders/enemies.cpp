// Groobles with their hats, flames and eggs; the mungus and its commander with its spores;
// the magi boss and its beam; rolling rocks and the caution sign that comes before a rock.

#include "builders/builders.hpp"
#include "builders/recipe_parts.hpp"
#include "components/effect.hpp"
#include "components/enemy.hpp"
#include "draw_layers.hpp"

namespace game {

// Assembles the enemies and the things they carry, leave behind or send ahead. The common path is
// a sheet, then an entity with its components, then a body, then colliders. That order matters,
// because build_collision_boxes looks up the entity's body and fails without one, and the failure
// stops the program. The main enemies take their collision key from their EnemyRow, while spores
// and splatters give their boxes inline. A grooble may also bring a hat or flames, which are
// separate entities tied to it by PositionTracker and need its Position to exist first.
lumora::Entity build_grooble(BuildContext& b, const GroobleSpawn& spawn) {
    lumora::Aseprite sheet = started(sheet_named(b, grooble_sheet(spawn.kind)),
                                     {.tag = "walk", .loop = true, .offset = {0, 2}});
    // The sheet must still be whole here, because a bomber's egg_lay_time is the length of its
    // lay_egg_bomb tag; other kinds take 1.0 and need no such tag.
    Grooble grooble{
        .walk_elapsed = spawn.walk_elapsed,
        .egg_lay_time = is_bomber(spawn.kind) ? sheet.animation_duration("lay_egg_bomb") : 1.0f,
        .hp = grooble_hp(spawn.kind),
        .kind = spawn.kind,
    };
    const lumora::Entity entity =
        b.world.spawn_with(std::move(sheet), grooble, spawn.at, Velocity{}, YSortKey{});
    body_or_die(b, entity);
    // The two tests are independent, so a kind that passes both gets both. The returned handles
    // are dropped: the parts hold the grooble's handle, not the other way round.
    if (is_armored(spawn.kind)) build_armor_hat(b, entity);
    if (is_flame(spawn.kind)) build_flame_effects(b, entity);
    // The key comes from the one Grooble row, so spawn.kind plays no part in the shape of the
    // boxes.
    collision_boxes_or_die(b, entity, enemy_row(EnemyKind::Grooble).collision_key);
    return entity;
}

// Builds two layers and returns the lower one, which holds the collider and, in FlameEffect, the
// handle of the upper. The grooble must already have a Position, since it is dereferenced at once.
lumora::Entity build_flame_effects(BuildContext& b, lumora::Entity grooble) {
    const lumora::Position at = *b.world.get<lumora::Position>(grooble);
    lumora::Aseprite upper_sheet = started(sheet_by_path(b, "enemies/flame_grooble_effect_upper"),
                                           {.tag = "idle", .offset = {0, -1}});
    // Built first because the lower layer stores its handle. It tracks a point 0.5 above the
    // grooble, the lower layer the grooble's exact position, so the two differ in the depth sort.
    const lumora::Entity upper =
        b.world.spawn_with(std::move(upper_sheet), at,
                           PositionTracker{.target = grooble, .offset_y = 0.5f}, YSortKey{});
    lumora::Aseprite lower_sheet =
        started(sheet_by_path(b, "enemies/flame_grooble_effect_lower"), {.tag = "spark"});
    const lumora::Entity lower =
        b.world.spawn_with(std::move(lower_sheet), PositionTracker{.target = grooble}, YSortKey{},
                           at, FlameEffect{.upper = upper, .owner = grooble});
    // Half extents of 20 by 12 make a box 40 wide and 24 high, its middle 2 above the tracked
    // position. The group lookup is dereferenced directly, so the name grooble has to stay in the
    // group table.
    collider_or_die(b, body_or_die(b, lower),
                    {.half_extents = {20, 12},
                     .translation = {0, 2},
                     .sensor = true,
                     .groups = *collision_group("grooble")});  // it burns what an enemy touches
    return lower;
}

lumora::Entity build_armor_hat(BuildContext& b, lumora::Entity grooble) {
    lumora::Aseprite sheet = started(sheet_by_key(b, "grooble_armor_hat"),
                                     {.tag = "idle", .loop = true, .offset = {-5, 5}});
    // The tracker holds the hat 1 below the grooble's position, which sets its place in the depth
    // sort, while the sheet's offset lifts the picture by 5, so it is drawn 4 above that position.
    return b.world.spawn_with(std::move(sheet), *b.world.get<lumora::Position>(grooble),
                              PositionTracker{.target = grooble, .offset_y = -1.0f}, YSortKey{},
                              GroobleArmorHat{});
}

lumora::Entity build_mungus(BuildContext& b, lumora::Position at) {
    const EnemyRow& kind = enemy_row(EnemyKind::Mungus);
    lumora::Aseprite sheet =
        started(sheet_named(b, kind.sheet), {.tag = "walk_2hp", .loop = true, .offset = {-2, 5}});
    // The row's speed is negated so that the mungus sets off to the left, toward the village line.
    const lumora::Entity mungus =
        b.world.spawn_with(std::move(sheet), at, YSortKey{}, Velocity{-kind.speed, 0.0f}, Mungus{});
    body_or_die(b, mungus);
    collision_boxes_or_die(b, mungus, kind.collision_key);
    return mungus;
}

lumora::Entity build_mungus_commander(BuildContext& b, lumora::Position at) {
    const EnemyRow& kind = enemy_row(EnemyKind::MungusCommander);
    // Drawn straight on its position; the depth sort gives it its z.
    lumora::Aseprite sheet =
        started(sheet_named(b, kind.sheet), {.tag = "walk", .loop = true, .z = draw_layer::ground});
    const lumora::Entity commander = b.world.spawn_with(
        std::move(sheet), at, YSortKey{}, Velocity{-kind.speed, 0.0f}, MungusCommander{});
    body_or_die(b, commander);
    collision_boxes_or_die(b, commander, kind.collision_key);
    return commander;
}

lumora::Entity build_spore(BuildContext& b, lumora::Position at) {
    // It lies under everything until it sprouts.
    lumora::Aseprite sheet = started(sheet_by_path(b, "enemies/spore"),
                                     {.tag = "idle", .loop = true, .z = draw_layer::lying});
    // No YSortKey is given: with one, the depth sort would take over the lying layer set above.
    const lumora::Entity spore = b.world.spawn_with(std::move(sheet), at, MungusCommanderSpore{});
    // A fixed sensor 2 by 2 in size, with the description's default groups; no collision record is
    // looked up for a spore.
    collider_or_die(b, body_or_die(b, spore), {.half_extents = {1, 1}, .sensor = true});
    return spore;
}

lumora::Entity build_magi_boss(BuildContext& b, lumora::Position at) {
    const EnemyRow& kind = enemy_row(EnemyKind::MagiBoss);
    // The intro plays once, unlike the looping walk that the mungus and the commander start with.
    lumora::Aseprite sheet = started(sheet_named(b, kind.sheet), {.tag = "intro"});
    const lumora::Entity magi =
        b.world.spawn_with(std::move(sheet), MagiBoss{}, at, YSortKey{}, Velocity{});
    body_or_die(b, magi);
    collision_boxes_or_die(b, magi, kind.collision_key);
    return magi;
}

lumora::Entity build_magi_laser(BuildContext& b, Facing direction, lumora::Position at) {
    // The sheet is as wide as two reaches: centred a reach away, its near end is the staff.
    constexpr float reach = 140.0f;
    // Up and down leave x as it is; only a sideways beam is pushed out by the reach. From a staff
    // at x 50 facing left, the centre is 50 - 140 = -90 and the beam spans -230 to 50.
    float x = at.x;
    if (direction == Facing::Right) x += reach;
    if (direction == Facing::Left) x -= reach;
    lumora::Aseprite sheet = started(sheet_by_key(b, "magi_laser"),
                                     {.tag = "laser", .offset = {0, -8}, .z = draw_layer::beams});
    // The entity stands 8 above the given point and the sheet is drawn 8 below the entity, so the
    // picture stays level with at.y while the body and its boxes are measured from 8 higher.
    const lumora::Entity laser =
        b.world.spawn_with(std::move(sheet), lumora::Position{x, at.y + 8.0f}, MagiLaser{});
    body_or_die(b, laser);
    collision_boxes_or_die(b, laser, "magi_laser");
    return laser;
}

lumora::Entity build_bomber_egg(BuildContext& b, lumora::Position at) {
    lumora::Aseprite sheet =
        started(sheet_by_path(b, "enemies/bomber_grooble_egg"), {.tag = "flash", .loop = true});
    const lumora::Entity egg = b.world.spawn_with(std::move(sheet), at, YSortKey{}, GroobleEgg{});
    body_or_die(b, egg);
    return egg;
}

lumora::Entity build_egg_splatter(BuildContext& b, lumora::Position at) {
    lumora::Aseprite sheet =
        started(sheet_by_path(b, "enemies/egg_splatter"), {.tag = "explode", .offset = {0, 3}});
    // The explode tag plays once, yet the splatter stays for 6.0, so its lifetime does not depend
    // on the length of the animation.
    const lumora::Entity splatter = b.world.spawn_with(std::move(sheet), at, GroobleEggSplat{},
                                                       EntityLifetime{.lifetime = 6.0f});
    collider_or_die(b, body_or_die(b, splatter), {.half_extents = {13, 7}, .sensor = true});
    return splatter;
}

lumora::Entity build_rolling_rock(BuildContext& b, lumora::Position at) {
    const EnemyRow& kind = enemy_row(EnemyKind::RollingRock);
    lumora::Aseprite sheet =
        started(sheet_named(b, kind.sheet), {.tag = "roll", .loop = true, .offset = {0, 10}});
    const lumora::Entity rock = b.world.spawn_with(
        std::move(sheet), at, Velocity{-kind.speed, 0.0f}, YSortKey{}, RollingRock{});
    body_or_die(b, rock);
    collision_boxes_or_die(b, rock, kind.collision_key);
    return rock;
}

lumora::Entity build_caution(BuildContext& b, lumora::Position at) {
    const lumora::Sprite sign{
        .texture = load_sprite_or_die(b.engine, b.manifest, "caution"),
        .offset = {0, 5},
        .z_index = draw_layer::texts,
    };
    // Flashing and lifetime both last 2.0, five intervals of 0.4, so the sign goes as its flashing
    // ends.
    return b.world.spawn_with(sign, at, EntityLifetime{.lifetime = 2.0f},
                              VisibilityFlasher{.interval = 0.4f, .duration = 2.0f});
}

// Plays one tag of an existing sheet as an entity of its own, which ends when the tag does. Layer
// and offset come along with the copied sheet. No body or collider is built for it.
lumora::Entity build_remains(BuildContext& b, const lumora::Aseprite& sheet, std::string_view tag,
                             lumora::Position at) {
    // A copy, so the sheet passed in keeps its own animation. It is taken before the spawn, which
    // may move the storage that a reference to a component points into.
    lumora::Aseprite remains = sheet;
    remains.play(tag);
    const float length = remains.animation_duration(tag);
    return b.world.spawn_with(std::move(remains), at, YSortKey{},
                              EntityLifetime{.lifetime = length});
}

}  // namespace game
