/*
 * Joins the entity store to the physics simulation. An entity's body is known in two places, as a
 * BodyHandle component in store_ and in the tables inside physics_, so building, removing and
 * despawning change both. A step copies positions into physics, simulates, and copies the results
 * back. The remaining methods pass queries and velocity changes on to physics_.
 */
#include "lumora/world.hpp"

#include <cmath>

#include "world/physics_world.hpp"

namespace lumora {

// Held by pointer, the physics keeps its address when a World is moved, which matters since its
// Box2D world points at a recorder beside it.
World::World() : physics_(std::make_unique<PhysicsWorld>()) {}
World::~World() = default;
World::World(World&&) noexcept = default;
World& World::operator=(World&&) noexcept = default;

Status World::despawn(Entity e) {
    // The physics goes first: it has no view of the store, so a despawn alone would leave the body
    // simulating and listed.
    physics_->forget_entity(e);
    return store_.despawn(e);
}

Result<BodyHandle> World::build_body(Entity entity, const BodyDescription& description) {
    const Position* position = store_.get<Position>(entity);
    if (!position) return fail("Unable to build a body for an entity without a position");
    if (physics_->body_of(entity)) return fail("Unable to build a second body for an entity");
    Result<BodyHandle> body =
        physics_->create_body(entity, Vec2{position->x, position->y}, description);
    if (!body) return body;
    // create_body has already recorded the body for this entity; left there, it would have no
    // component to step it, and body_of would make a later build fail.
    if (!store_.insert(entity, *body)) {
        physics_->destroy_body(*body);
        return fail("Unable to insert rigid body into entity.");
    }
    return body;
}

Result<ColliderHandle> World::build_collider(BodyHandle body,
                                             const ColliderDescription& description) {
    return physics_->create_collider(body, description);
}

void World::step_physics(float delta) {
    // A clock that steps back or breaks must not run the simulation backwards.
    if (!std::isfinite(delta) || delta < 0.0f) delta = 0.0f;
    // The Position is authoritative when the step begins...
    store_.each<Position, BodyHandle>(
        [&](Entity, const Position& position, const BodyHandle& body) {
            physics_->place(body, Vec2{position.x, position.y}, delta);
        });
    physics_->simulate(delta);
    // ...and the simulation's result when it ends.
    store_.each<Position, BodyHandle>([&](Entity, Position& position, const BodyHandle& body) {
        // When physics has no position for the handle, the Position keeps its value.
        if (std::optional<Vec2> simulated = physics_->position_of(body)) {
            position = Position{simulated->x, simulated->y};
        }
    });
    physics_->apply_events();
}

std::vector<Entity> World::overlapping_entities(Entity e) const {
    return physics_->overlapping(e);
}

std::vector<Entity> World::touching_entities(Entity e) const {
    return physics_->touching(e);
}

std::vector<ColliderHandle> World::colliders_of(Entity e) const {
    return physics_->colliders_of(e);
}

std::optional<BodyHandle> World::remove_body(Entity e) {
    std::optional<BodyHandle> removed = physics_->forget_entity(e);
    // The component goes too, or later steps would still visit the dead handle; the returned
    // handle names a body already gone.
    store_.remove<BodyHandle>(e);
    return removed;
}

std::optional<ShapeCastHit> World::cast_shape(const ShapeCast& cast,
                                              const ColliderFilter& filter) const {
    return physics_->cast_shape(cast, filter);
}

std::vector<ColliderBounds> World::collider_bounds() const {
    std::vector<ColliderBounds> bounds;
    store_.each<BodyHandle>(
        [&](Entity e, const BodyHandle& body) { physics_->append_bounds(e, body, bounds); });
    return bounds;
}

std::optional<BodyHandle> World::body_of(Entity e) const {
    return physics_->body_of(e);
}

std::optional<BodyKind> World::body_kind(BodyHandle body) const {
    return physics_->kind_of(body);
}

std::optional<Vec2> World::linear_velocity(BodyHandle body) const {
    return physics_->linear_velocity(body);
}

Status World::set_linear_velocity(BodyHandle body, Vec2 pixels_per_second) {
    return physics_->set_linear_velocity(body, pixels_per_second);
}

}  // namespace lumora
