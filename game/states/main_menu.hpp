#pragma once
// The main menu: survival, story, options and exit over the village scene. The options
// entry opens the options panel on top; the story entry fades to black first.

#include <cstdint>
#include <optional>

#include "lumora/engine.hpp"
#include "lumora/world.hpp"
#include "resources/resource_manifest.hpp"
#include "save/save_data.hpp"
#include "save/settings_file.hpp"
#include "screen_change.hpp"
#include "widgets/options_widget.hpp"
#include "widgets/screen_fade.hpp"

namespace game {

struct MainMenuState {
    static constexpr std::uint64_t entry_count = 4;

    lumora::World world;
    ResourceManifest resources;
    std::uint64_t cursor_index = 0;  // survives between visits
    std::optional<OptionsWidget> options_panel;
    std::optional<ScreenFade> fade;
    lumora::Entity cursor_entity;
    bool story_enabled = true;
    bool uses_gamepad_prompts = false;  // the options panel shows the last device's prompts
};

// What the menu reaches outside itself: the shared options, the manifest they change and the
// settings (the controls in force among them).
struct MenuContext {
    SaveData& save;
    ResourceManifest& resources;
    Settings& settings;
};

void enter_main_menu(lumora::EngineHandle& handle, MainMenuState& menu,
                     const ResourceManifest& resources, bool restart_music);
ScreenChange update_main_menu(lumora::EngineHandle& handle, MainMenuState& menu,
                              MenuContext context);
void draw_main_menu(lumora::EngineHandle& handle, const MainMenuState& menu, const SaveData& save,
                    const ResourceManifest& resources, const Settings& settings);

// Starts "main_menu_loop" afresh on the music mixer.
void restart_menu_music(lumora::EngineHandle& handle, const ResourceManifest& resources);

}  // namespace game
