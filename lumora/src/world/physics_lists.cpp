/*
 * Keeps both sides of each pair in step: a change to one entity's list is repeated in the other's.
 */
#include "world/physics_lists.hpp"

#include <algorithm>

namespace lumora {

void ContactLists::add_pair(Entity a, Entity b) {
    lists_[a].push_back(b);
    lists_[b].push_back(a);
}

void ContactLists::remove_pair(Entity a, Entity b) {
    remove_from(a, b);
    remove_from(b, a);
}

void ContactLists::forget(Entity entity) {
    auto own = lists_.find(entity);
    if (own == lists_.end()) return;
    // Symmetry means the entity's own list names everyone whose list names it.
    const std::vector<Entity> others = std::move(own->second);
    // Erased before the loop because remove_from changes the same table. An entity named twice
    // loses both entries on the first call, and the second finds nothing left to do.
    lists_.erase(own);
    for (Entity other : others) remove_from(other, entity);
}

std::vector<Entity> ContactLists::list_of(Entity entity) const {
    auto found = lists_.find(entity);
    return found == lists_.end() ? std::vector<Entity>{} : found->second;
}

void ContactLists::remove_from(Entity owner, Entity named) {
    auto found = lists_.find(owner);
    if (found == lists_.end()) return;
    std::erase(found->second, named);
    if (found->second.empty()) lists_.erase(found);
}

}  // namespace lumora
