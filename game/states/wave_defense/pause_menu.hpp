#pragma once
// The pause menu over the darkened field: resume, options, main menu, quit. Options opens the
// shared options panel on top of it.

#include <optional>

#include "lumora/engine.hpp"
#include "resources/resource_manifest.hpp"
#include "save/save_data.hpp"
#include "save/settings_file.hpp"
#include "screen_change.hpp"
#include "stage/stage_frame.hpp"
#include "widgets/options_widget.hpp"

namespace game {

// Every frame in phase Paused. `resources` is GameRoot's manifest, whose language the options
// panel may change; `options_panel` is the panel Options opens, and closes on resume.
ScreenChange update_pause_menu(StageFrame& frame, ResourceManifest& resources,
                               std::optional<OptionsWidget>& options_panel);

void draw_pause_menu(lumora::EngineHandle& handle, const WaveDefenseState& stage,
                     const SaveData& save, const ResourceManifest& resources,
                     const std::optional<OptionsWidget>& options_panel, const Settings& settings);

}  // namespace game
