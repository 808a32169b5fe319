// Heroes with their hit boxes, their ghost doubles, and the blessing's light.

#include <array>
#include <string>

#include "builders/builders.hpp"
#include "builders/recipe_parts.hpp"
#include "components/effect.hpp"
#include "hero_looks.hpp"

namespace game {

namespace {

// A class's name in the data tables and its values at spawn.
struct HeroClassRow {
    // Also the stem of the data keys: boxing_hero finds the collision boxes, and boxing_hero with
    // _left its left hitbox. Renaming a row means renaming those records.
    std::string_view name;
    float move_speed;
    float attack_delay;
    float attack_time;
};

// Row order must follow HeroKind's numeric values, since class_row uses the value as the index. A
// missing row would still compile and leave an empty name and zeros at the end.
constexpr std::array<HeroClassRow, hero_kind_count> hero_classes{{
    {"sowmire_hero", 45.0f, 0.2f, 0.4f},
    {"boxing_hero", 40.0f, 0.0f, 0.36f},
    {"sniper_hero", 30.0f, 0.0f, 0.54f},
}};

const HeroClassRow& class_row(HeroKind hero) {
    return hero_classes[static_cast<std::size_t>(hero)];
}

Hero hero_at_spawn(std::uint64_t player, std::uint64_t blessings, PlayerPick pick) {
    const HeroClassRow& row = class_row(pick.hero);
    Hero hero{
        .player_index = player,
        .move_speed = row.move_speed,
        .attack_delay = row.attack_delay,
        .attack_time = row.attack_time,
        .base_attack_time = row.attack_time,
        .hero_class = pick.hero,
        .skin = pick.skin,
    };
    // A hero that arrives blessed has had each blessing as a hero blessed in play.
    for (std::uint64_t i = 0; i < blessings; ++i) hero.bless();
    return hero;
}

}  // namespace

std::string_view hero_class_name(HeroKind hero) {
    return class_row(hero).name;
}

lumora::Entity build_hero(BuildContext& b, std::uint64_t player, std::uint64_t blessings,
                          PlayerPick pick, lumora::Position at) {
    // The look depends on class and skin, while the boxes below depend on the class alone.
    lumora::Aseprite sheet = started(sheet_by_key(b, look_name(pick.hero, pick.skin)),
                                     {.tag = "idle_down", .offset = {0, 6}});
    const lumora::Entity hero = b.world.spawn_with(
        std::move(sheet), hero_at_spawn(player, blessings, pick), at, Velocity{}, YSortKey{});
    body_or_die(b, hero);
    // Built after the spawn because each box stores the hero's handle as its owner and tracking
    // target.
    const Hitboxes hitboxes = build_hitboxes(b, hero, hero_class_name(pick.hero));
    (void)b.world.insert(hero, hitboxes);
    collision_boxes_or_die(b, hero, hero_class_name(pick.hero));
    return hero;
}

lumora::Entity build_ghost_clone(BuildContext& b, lumora::Entity source, lumora::Position at) {
    const Hero* original = b.world.get<Hero>(source);
    if (!original) {
        lumora::fatal("Unable to build a ghost clone",
                      {"Entity " + std::to_string(source.bits()) + " is not a hero"});
    }
    // Copied by value because build_hero adds another Hero to the world, which may move the
    // storage that original points into.
    const Hero copied = *original;
    // Only player, blessings, class and skin are carried over; the rest starts as for a fresh
    // hero, and the blessings are applied again one by one.
    const lumora::Entity clone =
        build_hero(b, copied.player_index, copied.blessings, {copied.hero_class, copied.skin}, at);
    Hero& hero = *b.world.get<Hero>(clone);
    hero.hp = 1;
    hero.ghost = true;
    hero.invulnerable_left = 1.0f;
    // An alpha of 150 out of 255 leaves the clone about 59 per cent opaque.
    b.world.get<lumora::Aseprite>(clone)->color.a = 150;
    return clone;
}

Hitboxes build_hitboxes(BuildContext& b, lumora::Entity hero, std::string_view class_name) {
    const auto build_one = [&](std::string_view suffix) {
        const HitboxRecord record = b.data.hitbox(std::string(class_name) + std::string(suffix));
        // The record's x and y go to the tracker, not the collider, so the whole entity is shifted
        // from the hero's middle. The origin is only its starting value.
        const lumora::Entity box = b.world.spawn_with(
            Hitbox{.owner = hero}, lumora::Position{0, 0},
            PositionTracker{.target = hero, .offset_x = record.x, .offset_y = record.y});
        collider_or_die(b, body_or_die(b, box),
                        {.half_extents = {record.width, record.height},
                         .sensor = true,
                         .groups = attack_area_groups});
        return box;
    };
    Hitboxes boxes;
    boxes.left = build_one("_left");
    boxes.right = build_one("_right");
    boxes.up = build_one("_up");
    boxes.down = build_one("_down");
    return boxes;
}

void build_blessing_effects(BuildContext& b, lumora::Entity hero) {
    const lumora::Position* at = b.world.get<lumora::Position>(hero);
    if (!at) return;
    // Taken by value because the first layer's spawn adds a Position and may move the one that at
    // points to before the second layer needs it.
    const lumora::Position position = *at;
    const auto build_layer = [&](std::string_view path, float offset_y, float tracker_y) {
        lumora::Aseprite sheet =
            started(sheet_by_path(b, path), {.tag = "bless", .offset = {0, offset_y}});
        const float length = sheet.animation_duration("bless");
        b.world.spawn_with(std::move(sheet), position,
                           PositionTracker{.target = hero, .offset_y = tracker_y}, YSortKey{},
                           EntityLifetime{.lifetime = length});
    };
    // Tracker and sheet offsets add up to the same height, 1 + 8 = 9 here and -1 + 10 = 9 below,
    // so the pictures line up while the layers sort from 1 above and 1 below the hero.
    build_layer("heroes/fx/blessing_top", 8.0f, 1.0f);
    build_layer("heroes/fx/blessing_bottom", 10.0f, -1.0f);
}

}  // namespace game
