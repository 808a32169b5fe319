#pragma once
// The main menu: survival, story, options and exit over the village scene. The options
// entry opens the options panel on top; the story entry fades to black first, once it has
// asked where to begin when the story has gone past its first chapter.

#include <cstdint>
#include <optional>

#include "lumora/engine.hpp"
#include "lumora/world.hpp"
#include "resources/resource_manifest.hpp"
#include "save/save_data.hpp"
#include "save/settings_file.hpp"
#include "screen_change.hpp"
#include "states/story_choice.hpp"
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
    std::optional<StoryChoice> story_choice;
    std::uint64_t story_chapter = 0;  // where the story begins once the fade is black
    lumora::Entity cursor_entity;
    bool story_enabled = true;
    bool uses_gamepad_prompts = false;  // the options panel shows the last device's prompts
};

// What the menu reaches outside itself: the shared options and the manifest they change, how
// far the story has come, and the settings (the controls in force among them).
struct MenuContext {
    SaveData& save;
    ResourceManifest& resources;
    std::optional<std::uint64_t> furthest_chapter;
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
