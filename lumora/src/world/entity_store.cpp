/*
 * Hands out entity handles made of a slot and a generation, and ends their lives. A despawn erases
 * the entity's components from the pools and puts the slot on a free list, from whose back the
 * next entity takes it.
 */
#include "lumora/entity_store.hpp"

#include <string>

namespace lumora {

Entity EntityStore::spawn() {
    forbid_structural_change_in_query();
    return reserve();
}

// Touches the slot arrays but no pool, and unlike spawn it has no query check.
Entity EntityStore::reserve() {
    std::uint32_t slot;
    if (!free_slots_.empty()) {
        slot = free_slots_.back();
        free_slots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(generations_.size());
        generations_.push_back(0);
        alive_.push_back(0);
    }
    // Generation 0 is the null handle's: skip it when a slot's counter wraps.
    std::uint32_t& generation = generations_[slot];
    // A new slot goes from 0 to 1; its second entity gets 2, so the first one's handle stops
    // matching.
    generation = generation == UINT32_MAX ? 1 : generation + 1;
    alive_[slot] = 1;
    ++live_count_;
    return Entity(slot, generation);
}

Status EntityStore::despawn(Entity entity) {
    if (!contains(entity)) return fail(no_such_entity_message(entity));
    // Comes after the handle check, so a stale handle gives an error even during a query.
    forbid_structural_change_in_query();
    for (auto& pool : pools_) pool->erase(entity.slot());
    alive_[entity.slot()] = 0;
    free_slots_.push_back(entity.slot());
    --live_count_;
    return {};
}

bool EntityStore::contains(Entity entity) const {
    const std::uint32_t slot = entity.slot();
    return !entity.is_null() && slot < generations_.size() && alive_[slot] &&
           generations_[slot] == entity.generation();
}

void EntityStore::forbid_structural_change_in_query() const {
    if (queries_running_ > 0) {
        fatal("Entity store",
              LumoraError{"an entity or component was added or removed during a query; "
                          "collect the change and apply it after the loop"});
    }
}

std::string EntityStore::no_such_entity_message(Entity entity) {
    return "No such entity: " + std::to_string(entity.slot()) + "v" +
           std::to_string(entity.generation());
}

}  // namespace lumora
