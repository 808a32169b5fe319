#pragma once
// The physics side of a World: handles of bodies and colliders, and the descriptions they
// are built from. Callers work in world pixels (y upwards) and seconds only: lengths are
// pixels, velocities pixels per second.

#include <cstdint>
#include <functional>

#include "lumora/entity.hpp"
#include "lumora/render_components.hpp"

namespace lumora {

// Fixed bodies never move by themselves; kinematic bodies go where their Position is set
// and push dynamic bodies on the way; dynamic bodies move by velocity and are pushed.
// Two bodies meet (touch, overlap, push) only if at least one of them is dynamic.
enum class BodyKind : std::uint8_t { Fixed, Kinematic, Dynamic };

// Names one body of one world. Value-initialised means null; a handle whose body was
// removed is stale and never reaches another body, even one built in the same slot.
struct BodyHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const BodyHandle&) const = default;
};

// Names one collider of one world, with the same rules as BodyHandle.
struct ColliderHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const ColliderHandle&) const = default;
};

// Two colliders interact only if each one's memberships share a bit with the other's
// filter. Sixteen groups exist.
struct CollisionGroups {
    static constexpr std::uint16_t all = 0xFFFF;
    std::uint16_t memberships = all;
    std::uint16_t filter = all;

    constexpr bool accepts(const CollisionGroups& other) const {
        return (memberships & other.filter) != 0 && (other.memberships & filter) != 0;
    }
    bool operator==(const CollisionGroups&) const = default;
};

// What build_body makes; the body starts at the entity's Position.
struct BodyDescription {
    BodyKind kind = BodyKind::Dynamic;
    Vec2 linear_velocity;         // pixels per second; ignored by fixed and kinematic bodies
    float linear_damping = 0.0f;  // per second, >= 0; slows a dynamic body that is left alone
    // Colliders are axis-aligned boxes: the world places every body at rotation 0 each step,
    // and a body that could turn would spin its boxes inside the step. Off only for a body
    // whose spin matters inside the step.
    bool fixed_rotation = true;
    // Continuous collision against other dynamic bodies, so a very fast small body cannot
    // pass through another between two steps. Costs time; fixed bodies are always swept.
    bool bullet = false;
};

// A box collider on a body. Sensors report overlaps and never push; solid colliders
// report contacts and push.
struct ColliderDescription {
    Vec2 half_extents{8.0f, 8.0f};  // pixels; each at least min_collider_half_extent
    Vec2 translation;               // pixels from the body's origin to the box's centre
    float friction = 0.2f;          // >= 0
    float restitution = 0.0f;       // bounciness, >= 0
    float density = 1.0f;           // mass per square pixel, >= 0
    bool sensor = false;
    CollisionGroups groups;
};

// Smaller boxes are below the physics' tolerance for touching and are refused.
inline constexpr float min_collider_half_extent = 0.25f;

// A box swept through the world, unrotated.
struct ShapeCast {
    Vec2 half_extents{1.0f, 1.0f};  // pixels
    Vec2 origin;                    // pixels; the box's centre at the start
    Vec2 direction{1.0f, 0.0f};     // the sweep goes origin + direction * d, 0 <= d <= max
    float max_distance = 0.0f;      // in multiples of direction (pixels for a unit direction)
    CollisionGroups groups;         // only colliders these groups accept are considered
};

// Decides per collider (and the entity owning it) whether a cast may stop there.
using ColliderFilter = std::function<bool(ColliderHandle collider, Entity owner)>;

struct ShapeCastHit {
    Entity entity;
    ColliderHandle collider;
    float distance = 0.0f;  // in multiples of the cast's direction; 0 when it starts inside
};

// One collider's axis-aligned bounding box in world pixels, with what decides whom it meets.
struct ColliderBounds {
    Entity entity;
    ColliderHandle collider;
    Vec2 centre;
    Vec2 half_extents;
    bool sensor = false;
    CollisionGroups groups;
};

}  // namespace lumora
