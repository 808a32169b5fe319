#pragma once
// Per-entity lists of the entities it currently overlaps or touches, kept from the
// physics' start and stop events so that game systems find them with one lookup.
//
// Lists are symmetric: a start puts each entity in the other's list, a stop takes every
// occurrence of each out of the other's list. The same start reported twice (two colliders
// of one entity meeting the same entity) leaves two entries, and one stop removes both.

#include <unordered_map>
#include <vector>

#include "lumora/entity.hpp"

namespace lumora {

class ContactLists {
public:
    void add_pair(Entity a, Entity b);
    void remove_pair(Entity a, Entity b);

    // Drops the entity's own list and every entry naming it in the lists of others.
    void forget(Entity entity);

    // A copy of the entity's list; empty when it has none.
    std::vector<Entity> list_of(Entity entity) const;

private:
    void remove_from(Entity owner, Entity named);

    // An entity whose list empties loses its entry, so the table only holds live pairs.
    std::unordered_map<Entity, std::vector<Entity>> lists_;
};

}  // namespace lumora
