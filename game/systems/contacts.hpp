#pragma once
// What the last physics step left an entity touching: the one question most steps ask the
// physics world.

#include <vector>

#include "lumora/world.hpp"

namespace game {

// What an entity's colliders touch or overlap now, each entity once, in list order.
std::vector<lumora::Entity> contacts_of(const lumora::World& world, lumora::Entity entity);

}  // namespace game
