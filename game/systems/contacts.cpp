/*
 * Joins the physics world's overlaps and touches, overlaps first, and keeps the first mention of
 * each entity, so a pair meeting through several colliders is not handled twice.
 */
#include "systems/contacts.hpp"

#include <algorithm>

namespace game {

std::vector<lumora::Entity> contacts_of(const lumora::World& world, lumora::Entity entity) {
    std::vector<lumora::Entity> contacts = world.overlapping_entities(entity);
    for (lumora::Entity touched : world.touching_entities(entity)) contacts.push_back(touched);
    std::vector<lumora::Entity> unique;
    for (lumora::Entity contact : contacts) {
        if (std::find(unique.begin(), unique.end(), contact) == unique.end()) {
            unique.push_back(contact);
        }
    }
    return unique;
}

}  // namespace game
