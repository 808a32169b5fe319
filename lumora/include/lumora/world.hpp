#pragma once
// One scene: the entity-component store together with the physics that moves the
// bodies of its entities. The game owns its worlds; the engine holds none.

#include <optional>
#include <utility>
#include <vector>

#include "lumora/entity_store.hpp"

namespace lumora {

// A world position in pixels, y upwards.
struct Position {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const Position&) const = default;
};

class World {
public:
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

    // Removes the entity, with everything the world keeps about it. Fails for a stale handle.
    Status despawn(Entity e);

    EntityStore& store() { return store_; }
    const EntityStore& store() const { return store_; }

private:
    EntityStore store_;
};

}  // namespace lumora
