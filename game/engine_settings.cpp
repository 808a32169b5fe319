#include "engine_settings.hpp"

#include "presentation.hpp"

namespace game {

lumora::EngineSettings engine_settings() {
    lumora::EngineSettings settings;
    settings.title = "Sowmire Reda Vezorad";
    settings.render_settings.resolution_width = game_width;
    settings.render_settings.resolution_height = game_height;
    settings.render_settings.background_color = {0, 0, 0, 255};
    // Dragged or maximised by hand, the window keeps the picture whole and centred.
    settings.render_settings.resizable_window = true;
    // Installed, the content sits in the data folder beside the program's bin/.
    settings.installed_assets = SRV_INSTALLED_ASSETS;
    // Full screen on a common display scales by 4.4: every game pixel stays the same width.
    settings.render_settings.sharp_scaling = true;
    return settings;
}

}  // namespace game
