#pragma once
// What every spawn recipe takes, in a header of its own so that what hands contexts out (the
// stage frame) need not include every recipe.

#include "lumora/engine.hpp"
#include "lumora/world.hpp"
#include "resources/game_data.hpp"
#include "resources/resource_manifest.hpp"

namespace game {

// What every builder takes: the engine (for loading), the world it builds in, and the
// stage's manifest and data. Build one per use; keep none of its references.
struct BuildContext {
    lumora::EngineHandle& engine;
    lumora::World& world;
    const ResourceManifest& manifest;
    const GameData& data;
};

}  // namespace game
