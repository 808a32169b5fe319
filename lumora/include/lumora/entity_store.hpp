#pragma once
// The entity-component store: entities are handles, components are plain structs kept
// in one sparse set per type.
//
// Iteration order. Every query visits the matching entities in ascending slot order.
// A despawned entity's slot goes on a free list and the next spawn or reserve reuses
// the most recently freed slot first (with a new generation); only when the free list
// is empty does a spawn take a new slot at the end. So in a store that never despawns,
// queries visit entities in spawn order, and "the last one met" is the newest.
//
// Structural changes (spawn, despawn, adding a component the entity lacks, removing one)
// are not allowed while a query runs: the store stops the program if one is tried.
// Collect the handles during the query and apply the changes after it. Replacing a
// component the entity already has, and reserve, are fine during a query.

#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lumora/entity.hpp"
#include "lumora/error.hpp"

namespace lumora {

class EntityStore {
public:
    EntityStore() = default;
    EntityStore(const EntityStore&) = delete;
    EntityStore& operator=(const EntityStore&) = delete;
    EntityStore(EntityStore&&) = default;
    EntityStore& operator=(EntityStore&&) = default;

    // A new entity without components.
    Entity spawn();

    template <class... C>
    Entity spawn_with(C... components) {
        Entity entity = spawn();
        (place(entity, std::move(components)), ...);
        return entity;
    }

    // A new live entity without components. Unlike spawn, allowed during a query:
    // it touches no component storage, and no query matches an entity without components.
    Entity reserve();

    // Removes the entity and all its components; its handle becomes stale.
    Status despawn(Entity entity);

    bool contains(Entity entity) const;
    std::size_t size() const { return live_count_; }

    // Adds the component, or replaces the one the entity has. Fails on a stale handle.
    template <class T>
    Status insert(Entity entity, T component) {
        if (!contains(entity)) return fail(no_such_entity_message(entity));
        place(entity, std::move(component));
        return {};
    }

    // The entity's component, or null for a stale handle or a missing component.
    // Do not keep the pointer across a structural change.
    template <class T>
    T* get(Entity entity) {
        Pool<T>* pool = find_pool<T>();
        return pool && contains(entity) ? pool->find(entity.slot()) : nullptr;
    }
    template <class T>
    const T* get(Entity entity) const {
        const Pool<T>* pool = find_pool<T>();
        return pool && contains(entity) ? pool->find(entity.slot()) : nullptr;
    }

    template <class T>
    bool has(Entity entity) const {
        return get<T>(entity) != nullptr;
    }

    // Takes the component off the entity and returns it; nothing for a stale handle or
    // a missing component.
    template <class T>
    std::optional<T> remove(Entity entity) {
        Pool<T>* pool = find_pool<T>();
        if (!pool || !contains(entity) || !pool->find(entity.slot())) return std::nullopt;
        forbid_structural_change_in_query();
        return pool->take(entity.slot());
    }

    // Calls f(Entity, C&...) for every entity that has all of C, in slot order.
    template <class... C, class F>
    void each(F&& f) {
        each_in<C...>(*this, std::forward<F>(f));
    }
    template <class... C, class F>
    void each(F&& f) const {
        each_in<const C...>(*this, std::forward<F>(f));
    }

    // The handles of every entity that has all of C, in slot order.
    template <class... C>
    std::vector<Entity> query() const {
        std::vector<Entity> found;
        each<C...>([&found](Entity e, const C&...) { found.push_back(e); });
        return found;
    }

private:
    static constexpr std::uint32_t absent = UINT32_MAX;

    struct PoolBase {
        virtual ~PoolBase() = default;
        virtual void erase(std::uint32_t slot) = 0;
    };

    // Sparse set: `sparse[slot]` is the index into the dense arrays, or absent.
    template <class T>
    struct Pool final : PoolBase {
        std::vector<std::uint32_t> sparse;
        std::vector<T> dense;
        std::vector<std::uint32_t> owners;

        T* find(std::uint32_t slot) {
            return slot < sparse.size() && sparse[slot] != absent ? &dense[sparse[slot]] : nullptr;
        }
        const T* find(std::uint32_t slot) const {
            return slot < sparse.size() && sparse[slot] != absent ? &dense[sparse[slot]] : nullptr;
        }
        void put(std::uint32_t slot, T&& value) {
            if (T* existing = find(slot)) {
                *existing = std::move(value);
                return;
            }
            if (slot >= sparse.size()) sparse.resize(slot + 1, absent);
            sparse[slot] = static_cast<std::uint32_t>(dense.size());
            dense.push_back(std::move(value));
            owners.push_back(slot);
        }
        T take(std::uint32_t slot) {
            T value = std::move(dense[sparse[slot]]);
            erase(slot);
            return value;
        }
        void erase(std::uint32_t slot) override {
            if (slot >= sparse.size() || sparse[slot] == absent) return;
            const std::uint32_t index = sparse[slot];
            const std::uint32_t last = static_cast<std::uint32_t>(dense.size() - 1);
            if (index != last) {
                dense[index] = std::move(dense[last]);
                owners[index] = owners[last];
                sparse[owners[index]] = index;
            }
            dense.pop_back();
            owners.pop_back();
            sparse[slot] = absent;
        }
    };

    template <class T>
    Pool<T>* find_pool() {
        auto it = pool_index_.find(std::type_index(typeid(T)));
        return it == pool_index_.end() ? nullptr : static_cast<Pool<T>*>(pools_[it->second].get());
    }
    template <class T>
    const Pool<T>* find_pool() const {
        auto it = pool_index_.find(std::type_index(typeid(T)));
        return it == pool_index_.end() ? nullptr
                                       : static_cast<const Pool<T>*>(pools_[it->second].get());
    }
    template <class T>
    Pool<T>& pool() {
        if (Pool<T>* existing = find_pool<T>()) return *existing;
        pool_index_.emplace(std::type_index(typeid(T)), pools_.size());
        pools_.push_back(std::make_unique<Pool<T>>());
        return static_cast<Pool<T>&>(*pools_.back());
    }

    template <class T>
    void place(Entity entity, T&& component) {
        using V = std::remove_cvref_t<T>;
        Pool<V>& target = pool<V>();
        if (!target.find(entity.slot())) forbid_structural_change_in_query();
        target.put(entity.slot(), std::forward<T>(component));
    }

    template <class... C, class Store, class F>
    static void each_in(Store& store, F&& f) {
        static_assert(sizeof...(C) > 0, "a query names at least one component");
        auto pools = std::make_tuple(store.template find_pool<std::remove_const_t<C>>()...);
        if (!std::apply([](auto*... p) { return (p && ...); }, pools)) return;
        QueryGuard guard(store);
        // Slots appended by reserve during the query are skipped: they have no components.
        const std::size_t slot_count = store.generations_.size();
        for (std::uint32_t slot = 0; slot < slot_count; ++slot) {
            if (!store.alive_[slot]) continue;
            auto components =
                std::apply([slot](auto*... p) { return std::make_tuple(p->find(slot)...); }, pools);
            if (!std::apply([](auto*... c) { return (c && ...); }, components)) continue;
            const Entity entity(slot, store.generations_[slot]);
            std::apply([&](auto*... c) { f(entity, *c...); }, components);
        }
    }

    struct QueryGuard {
        const EntityStore& store;
        explicit QueryGuard(const EntityStore& s) : store(s) { ++store.queries_running_; }
        ~QueryGuard() { --store.queries_running_; }
        QueryGuard(const QueryGuard&) = delete;
        QueryGuard& operator=(const QueryGuard&) = delete;
    };

    void forbid_structural_change_in_query() const;
    static std::string no_such_entity_message(Entity entity);

    std::vector<std::uint32_t> generations_;  // per slot; the generation of its current entity
    std::vector<std::uint8_t> alive_;         // per slot
    std::vector<std::uint32_t> free_slots_;   // reused from the back
    std::size_t live_count_ = 0;
    std::unordered_map<std::type_index, std::size_t> pool_index_;
    std::vector<std::unique_ptr<PoolBase>> pools_;
    mutable int queries_running_ = 0;
};

}  // namespace lumora
