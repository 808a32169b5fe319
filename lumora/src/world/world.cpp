#include "lumora/world.hpp"

namespace lumora {

World::World() = default;
World::~World() = default;
World::World(World&&) noexcept = default;
World& World::operator=(World&&) noexcept = default;

Status World::despawn(Entity e) { return store_.despawn(e); }

}  // namespace lumora
