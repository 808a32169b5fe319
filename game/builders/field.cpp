// The stage's field: its map, the walls that keep the heroes on it, the village line the
// enemies walk to, and the camera that looks at it.

#include <array>
#include <string_view>

#include "builders/builders.hpp"
#include "builders/recipe_parts.hpp"
#include "draw_layers.hpp"

namespace game {

namespace {

// Walls stop heroes and let enemies pass.
constexpr lumora::CollisionGroups wall_groups{collision_bit::prop, collision_bit::hero};
constexpr lumora::CollisionGroups village_groups{collision_bit::village,
                                                 collision_bit::prop | collision_bit::enemy};

struct Bound {
    lumora::Position at;
    lumora::Vec2 half_extents;
    bool drawn;  // a black band under the HUD
};

// The left wall stands along the village's palisade, whose stakes end at x = -96: the heroes
// defend the village from outside it, whole in front of the stakes (a hero's body reaches 5 px
// and its picture 8 px either side of its middle), never behind its houses.
constexpr std::array<Bound, 4> bounds{{
    {{0, 120}, {500, 48}, true},
    {{0, -120}, {500, 32}, true},
    {{144, 0}, {16, 500}, false},
    {{-109, 0}, {16, 500}, false},
}};

void build_map_half(BuildContext& b, std::string_view key, float z) {
    b.world.spawn_with(
        lumora::Sprite{.texture = load_sprite_or_die(b.engine, b.manifest, key), .z_index = z},
        lumora::Position{0, 0});
}

void build_wall(BuildContext& b, const Bound& bound) {
    const lumora::Entity wall = b.world.spawn_with(bound.at);
    if (bound.drawn) {
        (void)b.world.insert(
            wall,
            lumora::ColorRect{.width = 1000, .height = 64, .color = lumora::Color{0, 0, 0, 255}});
    }
    auto body = b.world.build_body(wall, {.kind = lumora::BodyKind::Fixed});
    if (!body) lumora::fatal("Unable to build the field's walls", body.error());
    (void)b.world.build_collider(*body,
                                 {.half_extents = bound.half_extents, .groups = wall_groups});
}

}  // namespace

void build_field(BuildContext& b) {
    build_map_half(b, "map_lower", draw_layer::ground);
    build_map_half(b, "map_upper", draw_layer::overhang);
    for (const Bound& bound : bounds) build_wall(b, bound);
    const lumora::Entity village = b.world.spawn_with(lumora::Position{-160, 0}, GroobleGoal{});
    auto body = b.world.build_body(village, {.kind = lumora::BodyKind::Fixed});
    if (!body) lumora::fatal("Unable to build the village line", body.error());
    (void)b.world.build_collider(
        *body, {.half_extents = {16, 500}, .sensor = true, .groups = village_groups});
}

lumora::Entity build_stage_camera(BuildContext& b) {
    return b.world.spawn_with(lumora::Position{0, 0}, lumora::Camera{.is_active = true});
}

}  // namespace game
