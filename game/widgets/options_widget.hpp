#pragma once
// The options panel: an overlay over the main menu or the pause menu that edits the music
// and effect volumes, full screen, window scale, language and the hit-stop and
// screen-shake levels, opens the controls panel and turns the teaching prompts back on.
// Volumes and the window change at once; the owner writes the save file after the panel
// closes, and GameRoot the settings file.

#include <cstdint>
#include <optional>

#include "lumora/engine.hpp"
#include "lumora/world.hpp"
#include "resources/resource_manifest.hpp"
#include "save/save_data.hpp"
#include "save/settings_file.hpp"
#include "widgets/controls_widget.hpp"

namespace game {

enum class OptionsPanelPhase : std::uint8_t { Opening = 0, Open = 1, Closing = 2 };

// Rows from the bottom (0) to the top (8).
enum class OptionsRow : std::uint8_t {
    Teaching = 0,
    Controls = 1,
    HitStop = 2,
    ScreenShake = 3,
    Language = 4,
    WindowScale = 5,
    Fullscreen = 6,
    SfxVolume = 7,
    BgmVolume = 8,
};

class OptionsWidget {
public:
    static constexpr std::uint8_t top_row = 8;

    // Opens the panel: its background unfolds, then the rows show. `gamepad_prompts` picks
    // the back prompt for the panel's whole life.
    OptionsWidget(lumora::EngineHandle& handle, bool gamepad_prompts);

    // One frame; true once the closing animation has finished and the owner should drop
    // the panel. Edits the options, the manifest's language and the settings (controls,
    // teaching) directly.
    bool update(lumora::EngineHandle& handle, SaveData& options, ResourceManifest& manifest,
                Settings& settings);
    void draw(lumora::EngineHandle& handle, const SaveData& options,
              const ResourceManifest& manifest, const Settings& settings) const;

    OptionsPanelPhase phase() const { return phase_; }
    const std::optional<ControlsWidget>& controls_panel() const { return controls_panel_; }
    std::uint8_t row_cursor() const { return row_cursor_; }
    bool gamepad_prompts() const { return gamepad_prompts_; }

private:
    enum class Step : std::int8_t { Left = -1, Right = 1 };

    // Applies a left or right press to the selected row; false if the value stayed put
    // because of a limit.
    bool change_selected_row(lumora::EngineHandle& handle, Step step, SaveData& options,
                             ResourceManifest& manifest, Settings& settings) const;
    void draw_row_value(lumora::EngineHandle& handle, std::uint8_t row, const SaveData& options,
                        const ResourceManifest& manifest, const Settings& settings) const;

    lumora::World panel_world_;
    float phase_timer_ = 0.0f;
    float open_duration_ = 0.0f;
    float close_duration_ = 0.0f;
    std::uint8_t row_cursor_ = top_row;
    bool gamepad_prompts_ = false;
    OptionsPanelPhase phase_ = OptionsPanelPhase::Opening;
    std::optional<ControlsWidget> controls_panel_;  // open over the rows
};

// Whether a next stage teaches its controls: the options panel shows it on while either
// mode still does.
bool teaching_on(const Settings& settings);

// How many value bars a volume shows: the whole tenths, after rounding away the noise that
// repeated steps of 0.1 leave.
std::uint32_t volume_bars(double volume);

}  // namespace game
