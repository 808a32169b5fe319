#pragma once
// The boot-up screen: the studio logo, which flashes with a chime after one second and
// hands over to the main menu after two.

#include "lumora/engine.hpp"
#include "lumora/world.hpp"
#include "resources/resource_manifest.hpp"
#include "screen_change.hpp"

namespace game {

struct BootUpState {
    static constexpr float flash_time = 1.0f;  // seconds
    static constexpr float menu_time = 2.0f;   // seconds

    lumora::World world;
    ResourceManifest resources;
    float timer = 0.0f;  // seconds since the screen began
    bool shine_played = false;
};

ScreenChange update_boot_up(lumora::EngineHandle& handle, BootUpState& state);

}  // namespace game
