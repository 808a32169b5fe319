/*
 * Wraps a Box2D world so that callers deal in handles, entities and pixels. For a step, place sets
 * where bodies should be, simulate runs Box2D, and position_of reads the result back. Contacts
 * that start or stop are queued by the recorder as collider handles, and apply_events later turns
 * them into the overlap and contact lists of the owning entities. Handles are looked up again at
 * that point, so events of colliders destroyed in between drop out.
 */
#include "world/physics_world.hpp"

#include <algorithm>
#include <cmath>

#include "world/physics_units.hpp"

namespace lumora {

using physics_units::pixels_per_metre;
using physics_units::to_metres;
using physics_units::to_pixels;

namespace {

// Box2D's recommended iteration counts: enough for stacks of boxes, and a top-down game
// has no stacks.
constexpr int velocity_iterations = 8;
constexpr int position_iterations = 3;

bool is_finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
bool is_finite_non_negative(float value) {
    return std::isfinite(value) && value >= 0.0f;
}

b2BodyType box2d_type(BodyKind kind) {
    switch (kind) {
        case BodyKind::Fixed: return b2_staticBody;
        case BodyKind::Kinematic: return b2_kinematicBody;
        case BodyKind::Dynamic: return b2_dynamicBody;
    }
    return b2_dynamicBody;
}

BodyKind body_kind(b2BodyType type) {
    switch (type) {
        case b2_staticBody: return BodyKind::Fixed;
        case b2_kinematicBody: return BodyKind::Kinematic;
        case b2_dynamicBody: return BodyKind::Dynamic;
    }
    return BodyKind::Dynamic;
}

Status check_body(Vec2 position, const BodyDescription& description) {
    if (!is_finite(position))
        return fail("Unable to build a body at a position that is not finite");
    // The velocity is checked for every kind of body, though create_body uses it for dynamic ones
    // alone.
    if (!is_finite(description.linear_velocity) ||
        !is_finite_non_negative(description.linear_damping)) {
        return fail(
            "Unable to build a body: its velocity must be finite and its damping "
            "finite and not negative");
    }
    return {};
}

Status check_collider(const ColliderDescription& description) {
    const Vec2 half = description.half_extents;
    if (!is_finite(half) || half.x < min_collider_half_extent ||
        half.y < min_collider_half_extent) {
        // Stops the build when the minimum changes, so the number in the message cannot go stale.
        static_assert(min_collider_half_extent == 0.25f, "the message names the minimum");
        return fail(
            "Unable to build a collider: its half-extents must be finite and at least "
            "0.25 pixels");
    }
    if (!is_finite(description.translation) || !is_finite_non_negative(description.friction) ||
        !is_finite_non_negative(description.restitution) ||
        !is_finite_non_negative(description.density)) {
        return fail(
            "Unable to build a collider: its translation must be finite and its "
            "friction, restitution and density finite and not negative");
    }
    return {};
}

}  // namespace

// Queues handles and does no more, because Box2D's world is locked while a step reports contacts.
// A pair with at least one sensor counts as an overlap, any other as a contact.
void EventRecorder::record(b2Contact* contact, bool started) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    const PhysicsEvent event{unpack_collider_handle(a->GetUserData().pointer),
                             unpack_collider_handle(b->GetUserData().pointer), started};
    (a->IsSensor() || b->IsSensor() ? overlaps : contacts).push_back(event);
}

PhysicsWorld::PhysicsWorld() : world_(b2Vec2(0.0f, 0.0f)) {
    // Box2D keeps this raw pointer, so recorder_ must stay at the same address while world_ uses
    // it.
    world_.SetContactListener(&recorder_);
    // A sleeping body is skipped by the narrow phase, so one moved by setting its Position
    // next to another sleeping body would never report the meeting. The world stays awake.
    world_.SetAllowSleeping(false);
}

Result<BodyHandle> PhysicsWorld::create_body(Entity owner, Vec2 position,
                                             const BodyDescription& description) {
    if (Status checked = check_body(position, description); !checked) {
        return std::unexpected(checked.error());
    }
    b2BodyDef definition;
    definition.type = box2d_type(description.kind);
    definition.position = to_metres(position);
    // A velocity given for a fixed or kinematic body is dropped; place works out the kinematic one
    // from the target.
    if (description.kind == BodyKind::Dynamic) {
        definition.linearVelocity = to_metres(description.linear_velocity);
    }
    definition.linearDamping = description.linear_damping;
    definition.fixedRotation = description.fixed_rotation;
    definition.bullet = description.bullet;

    const BodyHandle handle = bodies_.insert(BodySlot{world_.CreateBody(&definition), owner, {}});
    // A second body for the same entity takes over this entry, while the first lives on under its
    // own handle.
    body_by_entity_[owner] = handle;
    return handle;
}

void PhysicsWorld::destroy_body(BodyHandle body) {
    std::optional<BodySlot> slot = bodies_.erase(body);
    if (!slot) return;
    // The colliders leave their table before DestroyBody, which reports the end of contacts still
    // touching. Those events then find no owner and are dropped, so the entity lists do not change
    // here; forget_entity clears them itself.
    for (ColliderHandle collider : slot->colliders) colliders_.erase(collider);
    world_.DestroyBody(slot->body);
    auto entry = body_by_entity_.find(slot->owner);
    // The entry may already name a newer body of the same owner, which must stay reachable.
    if (entry != body_by_entity_.end() && entry->second == body) body_by_entity_.erase(entry);
}

Result<ColliderHandle> PhysicsWorld::create_collider(BodyHandle body,
                                                     const ColliderDescription& description) {
    // This pointer stays good to the end of the method, since only colliders_ grows below, not
    // bodies_.
    BodySlot* slot = bodies_.find(body);
    if (!slot) return fail("Unable to build a collider for a body that does not exist");
    if (Status checked = check_collider(description); !checked) {
        return std::unexpected(checked.error());
    }
    b2PolygonShape box;
    // The translation is an offset from the body's origin. A half-extent of 8 pixels becomes 0.25
    // metres.
    box.SetAsBox(to_metres(description.half_extents.x), to_metres(description.half_extents.y),
                 to_metres(description.translation), 0.0f);

    b2FixtureDef definition;
    definition.shape = &box;
    definition.friction = description.friction;
    definition.restitution = description.restitution;
    // Mass per square pixel to mass per square metre.
    definition.density = description.density * pixels_per_metre * pixels_per_metre;
    definition.isSensor = description.sensor;
    definition.filter.categoryBits = description.groups.memberships;
    // The group index keeps its default of 0, so the bits alone decide: two fixtures meet when
    // each one's mask shares a bit with the other's category.
    definition.filter.maskBits = description.groups.filter;

    // The slot comes first, with no fixture yet, because the fixture's user data must carry the
    // handle and the handle exists only after the insert.
    const ColliderHandle handle = colliders_.insert(ColliderSlot{nullptr, body});
    definition.userData.pointer = pack_handle(handle);
    colliders_.find(handle)->fixture = slot->body->CreateFixture(&definition);
    slot->colliders.push_back(handle);
    return handle;
}

std::optional<BodyHandle> PhysicsWorld::body_of(Entity entity) const {
    auto found = body_by_entity_.find(entity);
    if (found == body_by_entity_.end()) return std::nullopt;
    return found->second;
}

std::optional<BodyKind> PhysicsWorld::kind_of(BodyHandle body) const {
    const BodySlot* slot = bodies_.find(body);
    if (!slot) return std::nullopt;
    return body_kind(slot->body->GetType());
}

std::optional<Vec2> PhysicsWorld::linear_velocity(BodyHandle body) const {
    const BodySlot* slot = bodies_.find(body);
    if (!slot) return std::nullopt;
    return to_pixels(slot->body->GetLinearVelocity());
}

// Box2D ignores the velocity on a fixed body, and the call still succeeds. On a kinematic body the
// next place overwrites it.
Status PhysicsWorld::set_linear_velocity(BodyHandle body, Vec2 pixels_per_second) {
    BodySlot* slot = bodies_.find(body);
    if (!slot) return fail("Unable to set the velocity of a body that does not exist");
    if (!is_finite(pixels_per_second)) return fail("Unable to set a velocity that is not finite");
    slot->body->SetLinearVelocity(to_metres(pixels_per_second));
    slot->body->SetAwake(true);
    return {};
}

std::vector<ColliderHandle> PhysicsWorld::colliders_of(Entity entity) const {
    std::optional<BodyHandle> body = body_of(entity);
    const BodySlot* slot = body ? bodies_.find(*body) : nullptr;
    // A copy, so the caller can destroy the body while going through the list.
    return slot ? slot->colliders : std::vector<ColliderHandle>{};
}

void PhysicsWorld::place(BodyHandle body, Vec2 position, float delta) {
    BodySlot* slot = bodies_.find(body);
    // A position that is not finite would poison Box2D's broad phase: the body stays where
    // it is, and the read-back after the step repairs the Position.
    if (!slot || !is_finite(position)) return;
    b2Body& moved = *slot->body;
    const b2Vec2 target = to_metres(position);
    if (moved.GetType() == b2_kinematicBody && delta > 0.0f) {
        if (moved.GetAngle() != 0.0f) moved.SetTransform(moved.GetPosition(), 0.0f);
        // The velocity that covers the distance in one step, so Box2D sees a moving body that can
        // push dynamic ones, not a jump. For 16 pixels (0.5 metres) and a delta of 1/60 it is 30
        // metres per second. It stays set after the step, so a kinematic body must be placed again
        // before the next one or it moves on.
        moved.SetLinearVelocity((1.0f / delta) * (target - moved.GetPosition()));
        moved.SetAngularVelocity(0.0f);
        // The list holds raw body pointers until simulate empties it, so the body must not be
        // destroyed before then. If a body is placed twice, the later target is applied last and
        // wins.
        kinematic_targets_.emplace_back(&moved, target);
        return;
    }
    // Without a positive delta there is no velocity to work out, and the one left from an earlier
    // place would carry the body off its target.
    if (moved.GetType() == b2_kinematicBody) moved.SetLinearVelocity(b2Vec2_zero);
    // Re-placing a body that is already there would only churn the broad phase.
    if (moved.GetPosition() != target || moved.GetAngle() != 0.0f) {
        // The comparison can be exact: position_of multiplies by 32 and place divides by 32, so a
        // position read back and passed in unchanged gives the same floats. A body turned by a
        // collision also gets here and is set upright.
        moved.SetTransform(target, 0.0f);
    }
}

void PhysicsWorld::simulate(float delta) {
    world_.Step(delta, velocity_iterations, position_iterations);
    // Integration lands a kinematic body near its target, give or take rounding and
    // Box2D's movement cap; the target is where it must be.
    for (auto [body, target] : kinematic_targets_) body->SetTransform(target, 0.0f);
    // Otherwise a later step would pull the bodies back to old targets.
    kinematic_targets_.clear();
    // Box2D keeps its broad phase current during the step: shape casts see the new
    // positions without a separate update.
}

std::optional<Vec2> PhysicsWorld::position_of(BodyHandle body) const {
    const BodySlot* slot = bodies_.find(body);
    if (!slot) return std::nullopt;
    return to_pixels(slot->body->GetPosition());
}

// Events are applied in the order recorded, which matters within a list: a stop followed by a
// start leaves the pair listed, a start followed by a stop does not.
void PhysicsWorld::apply_events() {
    for (const PhysicsEvent& event : recorder_.overlaps) apply(event, overlaps_);
    recorder_.overlaps.clear();
    for (const PhysicsEvent& event : recorder_.contacts) apply(event, contacts_);
    recorder_.contacts.clear();
}

void PhysicsWorld::apply(const PhysicsEvent& event, ContactLists& lists) {
    std::optional<Entity> a = owner_of(event.a);
    std::optional<Entity> b = owner_of(event.b);
    // A collider destroyed since the event was recorded has no owner any more.
    if (!a || !b) return;
    if (event.started) {
        lists.add_pair(*a, *b);
    } else {
        lists.remove_pair(*a, *b);
    }
}

// Goes from collider to body to entity; a stale handle at either step gives none.
std::optional<Entity> PhysicsWorld::owner_of(ColliderHandle collider) const {
    const ColliderSlot* collider_slot = colliders_.find(collider);
    const BodySlot* body_slot = collider_slot ? bodies_.find(collider_slot->body) : nullptr;
    if (!body_slot) return std::nullopt;
    return body_slot->owner;
}

// The returned handle no longer finds a body; it only tells the caller which one was destroyed.
std::optional<BodyHandle> PhysicsWorld::forget_entity(Entity entity) {
    overlaps_.forget(entity);
    contacts_.forget(entity);
    std::optional<BodyHandle> body = body_of(entity);
    if (body) destroy_body(*body);
    return body;
}

void PhysicsWorld::append_bounds(Entity entity, BodyHandle body,
                                 std::vector<ColliderBounds>& out) const {
    const BodySlot* slot = bodies_.find(body);
    if (!slot) return;
    const b2Transform& transform = slot->body->GetTransform();
    for (ColliderHandle collider : slot->colliders) {
        // Every collider is a box. Its corners give the exact bounds: Box2D's own AABB adds
        // the polygon skin, a third of a pixel that would show when drawn.
        const b2Fixture& fixture = *colliders_.find(collider)->fixture;
        // The cast relies on create_collider giving its fixtures a b2PolygonShape; another kind of
        // shape would need its own branch here.
        const auto& box = static_cast<const b2PolygonShape&>(*fixture.GetShape());
        b2Vec2 lower = b2Mul(transform, box.m_vertices[0]);
        b2Vec2 upper = lower;
        for (int i = 1; i < box.m_count; ++i) {
            const b2Vec2 corner = b2Mul(transform, box.m_vertices[i]);
            lower = b2Min(lower, corner);
            upper = b2Max(upper, corner);
        }
        const b2Filter& filter = fixture.GetFilterData();
        // Turns the corners into centre and half-extents: from 0.25 to 0.75 metres on an axis
        // gives a centre of 0.5 metres (16 pixels) and a half-extent of 0.25 metres (8 pixels).
        out.push_back({entity, collider, to_pixels(0.5f * (lower + upper)),
                       to_pixels(0.5f * (upper - lower)), fixture.IsSensor(),
                       CollisionGroups{filter.categoryBits, filter.maskBits}});
    }
}

}  // namespace lumora
