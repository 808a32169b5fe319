// Colliders from the data files, and the collision groups they name.

#include <array>
#include <string>

#include "builders/builders.hpp"

namespace game {

namespace {

struct NamedGroup {
    std::string_view name;
    lumora::CollisionGroups groups;
};

using namespace collision_bit;

// Heroes meet walls, enemies and attack areas; enemies pass the walls but meet heroes, attack
// areas and the village line; cards touch heroes only.
constexpr lumora::CollisionGroups enemy_groups{enemy, prop | hero | village};
constexpr std::array<NamedGroup, 7> group_table{{
    {"player", {hero, prop | enemy}},
    {"grooble", enemy_groups},
    {"magi_laser", enemy_groups},
    {"magi_boss", enemy_groups},
    {"mungus", enemy_groups},
    {"card", {prop, hero}},
    {"rock", {prop, prop | hero | village}},
}};

}  // namespace

std::optional<lumora::CollisionGroups> collision_group(std::string_view name) {
    for (const NamedGroup& row : group_table) {
        if (row.name == name) return row.groups;
    }
    return std::nullopt;
}

lumora::Status build_collision_boxes(BuildContext& b, lumora::Entity entity, std::string_view key) {
    const std::optional<lumora::BodyHandle> body = b.world.body_of(entity);
    if (!body) return lumora::fail("Unable to build collision boxes for " + std::string(key));
    for (const CollisionBoxRecord& record : b.data.collision_boxes_of(key)) {
        lumora::ColliderDescription box{
            .half_extents = {record.width, record.height},
            .translation = {record.x, record.y},
            .friction = 0.0f,
        };
        if (record.groups) {
            if (auto groups = collision_group(*record.groups)) box.groups = *groups;
        }
        if (record.sensor) box.sensor = *record.sensor;
        if (auto built = b.world.build_collider(*body, box); !built) {
            return std::unexpected(built.error());
        }
    }
    return {};
}

}  // namespace game
