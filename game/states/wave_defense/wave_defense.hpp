#pragma once
// The play screen: a stage of waves in survival or story mode. GameRoot enters it with the
// players' picks, updates it every frame and draws it.

#include <optional>
#include <vector>

#include "lumora/engine.hpp"
#include "random.hpp"
#include "resources/game_data.hpp"
#include "resources/resource_manifest.hpp"
#include "save/save_data.hpp"
#include "save/settings_file.hpp"
#include "screen_change.hpp"
#include "stage/wave_defense_state.hpp"
#include "widgets/options_widget.hpp"

namespace game {

// What the stage reaches outside itself: GameRoot's save record (options, achievements),
// manifest (the options panel edits its language) and generator, the options panel the
// pause menu opens, which belongs to the screen rather than to the stage's play, and the
// settings (the controls in force; the options panel edits them).
struct StageContext {
    SaveData& save;
    ResourceManifest& resources;
    Random& random;
    std::optional<OptionsWidget>& options_panel;
    Settings& settings;
};

struct StageStart {
    std::uint64_t stage = 0;
    bool survival = false;
    bool start_music = true;
    std::vector<PlayerPick> players;
    std::vector<SkinKind> unlocked_skins;
    std::optional<lumora::InstanceId> carried_music;
    bool teach_controls = false;  // the stage shows its controls where they are used
    // The next stage of a story run: what the run carries goes on. Otherwise (a first stage,
    // a stage tried again) the run starts afresh, but for the device the players hold.
    bool carries_run = false;
};

void enter_wave_defense(lumora::EngineHandle& handle, WaveDefenseState& stage,
                        const ResourceManifest& manifest, const GameData& data,
                        const StageStart& start, Random& random);

// One frame, with the input taken from the engine.
ScreenChange update_wave_defense(lumora::EngineHandle& handle, WaveDefenseState& stage,
                                 StageContext context);

// One frame with a given input and delta: the seam tests drive a stage through.
ScreenChange run_stage_frame(lumora::EngineHandle& handle, WaveDefenseState& stage,
                             StageContext context, const lumora::InputSnapshot& input, float delta);

void draw_wave_defense(lumora::EngineHandle& handle, const WaveDefenseState& stage,
                       const SaveData& save, const ResourceManifest& resources,
                       const std::optional<OptionsWidget>& options_panel, const Settings& settings);

}  // namespace game
