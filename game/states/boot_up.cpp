/*
 * Runs the boot screen on one timer: a single flash with its sound, then the change to the main
 * menu.
 */
#include "states/boot_up.hpp"

#include "content_loading.hpp"
#include "lumora/aseprite.hpp"

namespace game {

ScreenChange update_boot_up(lumora::EngineHandle& handle, BootUpState& state) {
    state.timer += handle.delta();
    // The timer stays past flash_time on later frames, so shine_played keeps the sound and
    // animation from restarting.
    if (state.timer >= BootUpState::flash_time && !state.shine_played) {
        play_optional_sound_file(handle, "sfx/Shine.wav");
        state.world.each<lumora::Aseprite>(
            [](lumora::Entity, lumora::Aseprite& logo) { logo.play("flash"); });
        state.shine_played = true;
    }
    if (state.timer >= BootUpState::menu_time)
        return screen_change::MainMenu{.restart_music = true};
    lumora::update_all_aseprites(state.world, handle.delta());
    return screen_change::Stay{};
}

}  // namespace game
