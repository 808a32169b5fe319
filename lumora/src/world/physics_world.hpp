#pragma once
// The physics half of a World, on Box2D: bodies and colliders behind generational handles,
// the entity <-> body tables, the start and stop events of a step and the overlap and
// contact lists they feed. It speaks pixels; metres stay inside (physics_units.hpp).
// The World drives it and owns the entity store; this class never touches the store.

#include <box2d/box2d.h>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lumora/entity.hpp"
#include "lumora/error.hpp"
#include "lumora/physics.hpp"
#include "world/physics_lists.hpp"
#include "world/physics_slots.hpp"

namespace lumora {

// One contact or overlap starting or stopping between two colliders.
struct PhysicsEvent {
    ColliderHandle a;
    ColliderHandle b;
    bool started = false;
};

// Box2D calls back from inside its step, where the world must not change: the recorder
// only queues what happened, and the events are applied once the step is over.
class EventRecorder final : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override { record(contact, true); }
    void EndContact(b2Contact* contact) override { record(contact, false); }

    // Removing a body makes Box2D end its contacts outside the step too; those events name
    // colliders that are gone by the time they are applied, and are skipped then.
    std::vector<PhysicsEvent> overlaps;  // a sensor on either side
    std::vector<PhysicsEvent> contacts;  // two solid colliders

private:
    void record(b2Contact* contact, bool started);
};

class PhysicsWorld {
public:
    PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // A body for the entity at the position (pixels), recorded as the entity's body.
    Result<BodyHandle> create_body(Entity owner, Vec2 position, const BodyDescription& description);
    // Removes the body with its colliders and its table entries; nothing for a stale handle.
    void destroy_body(BodyHandle body);
    Result<ColliderHandle> create_collider(BodyHandle body, const ColliderDescription& description);

    std::optional<BodyHandle> body_of(Entity entity) const;
    std::optional<BodyKind> kind_of(BodyHandle body) const;
    std::optional<Vec2> linear_velocity(BodyHandle body) const;
    Status set_linear_velocity(BodyHandle body, Vec2 pixels_per_second);
    std::vector<ColliderHandle> colliders_of(Entity entity) const;

    // The step, in the order the World calls it: place every body, simulate, read every
    // body's position back, then apply the step's events to the lists.
    void place(BodyHandle body, Vec2 position, float delta);
    void simulate(float delta);
    std::optional<Vec2> position_of(BodyHandle body) const;
    void apply_events();

    std::vector<Entity> overlapping(Entity entity) const { return overlaps_.list_of(entity); }
    std::vector<Entity> touching(Entity entity) const { return contacts_.list_of(entity); }

    // Takes the entity out of every list and removes its body, if it has one; returns it.
    std::optional<BodyHandle> forget_entity(Entity entity);

    std::optional<ShapeCastHit> cast_shape(const ShapeCast& cast,
                                           const ColliderFilter& filter) const;

    // Appends the bounding box of each collider of the body, in the order they were built.
    void append_bounds(Entity entity, BodyHandle body, std::vector<ColliderBounds>& out) const;

private:
    struct BodySlot {
        b2Body* body = nullptr;
        Entity owner;
        std::vector<ColliderHandle> colliders;  // in build order
    };
    struct ColliderSlot {
        b2Fixture* fixture = nullptr;
        BodyHandle body;
    };

    std::optional<Entity> owner_of(ColliderHandle collider) const;
    void apply(const PhysicsEvent& event, ContactLists& lists);

    EventRecorder recorder_;  // outlives world_, which keeps a pointer to it
    b2World world_;
    SlotTable<BodyHandle, BodySlot> bodies_;
    SlotTable<ColliderHandle, ColliderSlot> colliders_;
    std::unordered_map<Entity, BodyHandle> body_by_entity_;
    ContactLists overlaps_;
    ContactLists contacts_;
    // Kinematic bodies reach their Position by velocity during the step (so they push what
    // is in the way) and are set exactly on it afterwards.
    std::vector<std::pair<b2Body*, b2Vec2>> kinematic_targets_;
};

// Box2D keeps one pointer-sized word per fixture: the collider's handle, packed.
static_assert(sizeof(std::uintptr_t) >= 8, "a collider handle is packed into a pointer word");

inline std::uintptr_t pack_handle(ColliderHandle handle) {
    return (std::uintptr_t{handle.generation} << 32) | std::uintptr_t{handle.index};
}
inline ColliderHandle unpack_collider_handle(std::uintptr_t bits) {
    return {static_cast<std::uint32_t>(bits), static_cast<std::uint32_t>(bits >> 32)};
}

}  // namespace lumora
