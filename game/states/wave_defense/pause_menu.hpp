#pragma once
// The pause menu over the darkened field: resume, options, main menu, quit. Options opens the
// shared options panel on top of it.

#include "lumora/engine.hpp"
#include "resources/resource_manifest.hpp"
#include "save/save_data.hpp"
#include "screen_change.hpp"
#include "stage/stage_frame.hpp"

namespace game {

// Every frame in phase Paused. `resources` is GameRoot's manifest, whose language the options
// panel may change.
ScreenChange update_pause_menu(StageFrame& frame, ResourceManifest& resources);

void draw_pause_menu(lumora::EngineHandle& handle, const WaveDefenseState& stage,
                     const SaveData& save, const ResourceManifest& resources,
                     const Settings& settings);

}  // namespace game
