#pragma once

#include "lumora/settings.hpp"

namespace game {

// The game's start-up settings: its title, a 256 x 240 window that the game itself resizes,
// black behind the picture, sharp scaling, and where an installed copy finds its content. The
// entry point adds the window icons.
lumora::EngineSettings engine_settings();

}  // namespace game
