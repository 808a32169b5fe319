// The box sweep of a World: an AABB query over the whole swept area finds the candidates,
// then an exact cast per candidate gives how far the box travels before it meets it.

#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>

#include <algorithm>
#include <cmath>

#include "world/physics_units.hpp"
#include "world/physics_world.hpp"

namespace lumora {

using physics_units::to_metres;

namespace {

class CandidateCollector final : public b2QueryCallback {
public:
    bool ReportFixture(b2Fixture* fixture) override {
        fixtures.push_back(fixture);
        return true;
    }
    std::vector<b2Fixture*> fixtures;
};

bool is_valid(const ShapeCast& cast) {
    return std::isfinite(cast.half_extents.x) && std::isfinite(cast.half_extents.y) &&
           cast.half_extents.x > 0.0f && cast.half_extents.y > 0.0f &&
           std::isfinite(cast.origin.x) && std::isfinite(cast.origin.y) &&
           std::isfinite(cast.direction.x) && std::isfinite(cast.direction.y) &&
           std::isfinite(cast.max_distance) && cast.max_distance >= 0.0f;
}

// The box the sweep moves. b2ShapeCast stops when the two boxes' cores are one polygon
// radius apart; a core smaller by that radius makes the cast stop where the boxes touch.
b2PolygonShape swept_box(b2Vec2 half_extents) {
    const float smallest_core = 0.1f * b2_polygonRadius;
    b2PolygonShape box;
    box.SetAsBox(std::max(half_extents.x - b2_polygonRadius, smallest_core),
                 std::max(half_extents.y - b2_polygonRadius, smallest_core));
    return box;
}

// The fraction of the translation the box travels before it meets the fixture: 0 when it
// starts inside it, none when it never meets it.
std::optional<float> travel_fraction(const b2PolygonShape& box, const b2Transform& start,
                                     b2Vec2 translation, const b2Fixture& target) {
    const b2Shape& shape = *target.GetShape();
    const b2Transform& placed = target.GetBody()->GetTransform();
    // b2ShapeCast reports no hit for boxes that overlap at the start; those are hit at once.
    if (b2TestOverlap(&box, 0, &shape, 0, start, placed)) return 0.0f;
    if (translation.LengthSquared() == 0.0f) return std::nullopt;
    b2ShapeCastInput input;
    input.proxyA.Set(&shape, 0);
    input.proxyB.Set(&box, 0);
    input.transformA = placed;
    input.transformB = start;
    input.translationB = translation;
    b2ShapeCastOutput output;
    if (!b2ShapeCast(&output, &input)) return std::nullopt;
    return output.lambda;
}

}  // namespace

std::optional<ShapeCastHit> PhysicsWorld::cast_shape(const ShapeCast& cast,
                                                     const ColliderFilter& filter) const {
    if (!is_valid(cast)) return std::nullopt;
    const b2Vec2 half = to_metres(cast.half_extents);
    const b2Vec2 origin = to_metres(cast.origin);
    const b2Vec2 translation =
        to_metres(Vec2{cast.direction.x * cast.max_distance, cast.direction.y * cast.max_distance});
    const b2Vec2 end = origin + translation;

    b2AABB swept_area;
    swept_area.lowerBound = b2Min(origin, end) - half;
    swept_area.upperBound = b2Max(origin, end) + half;
    CandidateCollector candidates;
    world_.QueryAABB(&candidates, swept_area);

    const b2PolygonShape box = swept_box(half);
    const b2Transform start(origin, b2Rot(0.0f));
    std::optional<ShapeCastHit> nearest;
    float nearest_fraction = 2.0f;
    for (b2Fixture* fixture : candidates.fixtures) {
        const ColliderHandle collider = unpack_collider_handle(fixture->GetUserData().pointer);
        const std::optional<Entity> owner = owner_of(collider);
        const b2Filter& bits = fixture->GetFilterData();
        if (!owner || !cast.groups.accepts(CollisionGroups{bits.categoryBits, bits.maskBits})) {
            continue;
        }
        if (filter && !filter(collider, *owner)) continue;
        const std::optional<float> fraction = travel_fraction(box, start, translation, *fixture);
        if (fraction && *fraction < nearest_fraction) {
            nearest_fraction = *fraction;
            nearest = ShapeCastHit{*owner, collider, *fraction * cast.max_distance};
        }
    }
    return nearest;
}

}  // namespace lumora
