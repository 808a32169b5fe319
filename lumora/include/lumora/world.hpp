#pragma once
// One scene: the entity-component store together with the physics that moves the
// bodies of its entities. The game owns its worlds; the engine holds none.
//
// Physics in short. An entity with a Position gets a body (build_body), the body gets box
// colliders (build_collider). Each step_physics places every body at its entity's Position,
// simulates, and writes the simulated position back, so game code moves an entity either
// by setting its Position or by giving its body a velocity. What the step saw start or
// stop touching is kept in per-entity lists: overlapping_entities (a sensor on either
// side) and touching_entities (two solid colliders). Two bodies meet only if at least one
// is dynamic and their colliders' groups accept each other.
//
// Remove entities with a body through the world (despawn, remove_body), never through
// store() directly: only the world also removes the body and the list entries.

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "lumora/entity_store.hpp"
#include "lumora/physics.hpp"

namespace lumora {

// A world position in pixels, y upwards.
struct Position {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const Position&) const = default;
};

class PhysicsWorld;

class World {
public:
    // An empty world with no gravity. A moved-from world may only be assigned or destroyed.
    World();
    ~World();
    World(World&&) noexcept;
    World& operator=(World&&) noexcept;

    // Ordinary entity and component work goes straight to the store; see
    // entity_store.hpp for the iteration order and the rule on structural changes.
    Entity spawn() { return store_.spawn(); }
    template <class... C>
    Entity spawn_with(C... components) {
        return store_.spawn_with(std::move(components)...);
    }
    Entity reserve_entity() { return store_.reserve(); }
    bool contains(Entity e) const { return store_.contains(e); }
    std::size_t size() const { return store_.size(); }

    template <class T>
    Status insert(Entity e, T component) {
        return store_.insert(e, std::move(component));
    }
    template <class T>
    T* get(Entity e) {
        return store_.get<T>(e);
    }
    template <class T>
    const T* get(Entity e) const {
        return store_.get<T>(e);
    }
    template <class T>
    bool has(Entity e) const {
        return store_.has<T>(e);
    }
    template <class T>
    std::optional<T> remove(Entity e) {
        return store_.remove<T>(e);
    }
    template <class... C, class F>
    void each(F&& f) {
        store_.each<C...>(std::forward<F>(f));
    }
    template <class... C, class F>
    void each(F&& f) const {
        store_.each<C...>(std::forward<F>(f));
    }
    template <class... C>
    std::vector<Entity> query() const {
        return store_.query<C...>();
    }

    // Removes the entity, with everything the world keeps about it: its body and colliders,
    // its own lists and every entry naming it in the lists of others. Fails for a stale
    // handle (after cleaning whatever the physics still kept about it).
    Status despawn(Entity e);

    // A body at the entity's Position, recorded as its body and added to it as a BodyHandle
    // component. Fails for an entity without a Position, an entity that already has a
    // body, or a description that is not finite; nothing is left behind on failure.
    Result<BodyHandle> build_body(Entity entity, const BodyDescription& description = {});

    // A box collider on the body. Fails for a stale body handle or a description out of
    // range (see ColliderDescription).
    Result<ColliderHandle> build_collider(BodyHandle body,
                                          const ColliderDescription& description = {});

    // One physics step of `delta` seconds (a negative or non-finite delta counts as 0; a
    // zero delta still places the bodies, reports what touches and re-copies positions).
    void step_physics(float delta);

    // Copies of the entity's lists as the last step left them; empty if it has none.
    // An entity appears twice if two of its colliders started touching the same entity.
    std::vector<Entity> overlapping_entities(Entity e) const;
    std::vector<Entity> touching_entities(Entity e) const;

    // The collider handles of the entity's body, in build order; empty without a body.
    std::vector<ColliderHandle> colliders_of(Entity e) const;

    // Removes the entity's body, colliders and list entries (its own and those naming it)
    // and its BodyHandle component; the entity and its other components stay. Returns the
    // removed body's (now stale) handle, or nothing if the entity had no body.
    std::optional<BodyHandle> remove_body(Entity e);

    // Sweeps the box and returns the nearest collider it meets that the groups and the
    // filter (when given) accept; nothing if none, or if the cast is not finite.
    std::optional<ShapeCastHit> cast_shape(const ShapeCast& cast,
                                           const ColliderFilter& filter = {}) const;

    // Every collider's bounding box, for drawing: entities with a BodyHandle in store
    // order, each body's colliders in build order.
    std::vector<ColliderBounds> collider_bounds() const;

    // The entity's body, if it has one.
    std::optional<BodyHandle> body_of(Entity e) const;
    // Nothing for a stale handle.
    std::optional<BodyKind> body_kind(BodyHandle body) const;
    std::optional<Vec2> linear_velocity(BodyHandle body) const;  // pixels per second
    // Sets a dynamic body's velocity (pixels per second) and wakes it. Fixed bodies ignore
    // it; a kinematic body's velocity is recomputed from its Position at every step.
    // Fails for a stale handle or a velocity that is not finite.
    Status set_linear_velocity(BodyHandle body, Vec2 pixels_per_second);

    EntityStore& store() { return store_; }
    const EntityStore& store() const { return store_; }

private:
    std::unique_ptr<PhysicsWorld> physics_;
    EntityStore store_;
};

}  // namespace lumora
