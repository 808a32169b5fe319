#pragma once
// The game's top object: it owns what every screen shares (manifest, tuning data, save
// record, the 256 x 240 target, the one random generator), one state per screen, and runs
// the screen state machine.

#include <optional>

#include "language_choice.hpp"
#include "lumora/engine.hpp"
#include "lumora/world.hpp"
#include "random.hpp"
#include "resources/game_data.hpp"
#include "resources/resource_manifest.hpp"
#include "save/save_data.hpp"
#include "screen_change.hpp"
#include "states/boot_up.hpp"
#include "states/game_over.hpp"
#include "states/leaderboard_screen.hpp"
#include "states/main_menu.hpp"
#include "states/story_card_screen.hpp"
#include "states/survival_select_screen.hpp"
#include "states/wave_defense/wave_defense.hpp"

namespace game {

// An on-screen button that stands for a keyboard key.
enum class VirtualButton : std::uint8_t { Up, Down, Left, Right, KeyC, Enter, KeyZ, KeyX };

class GameRoot final : public lumora::Game {
public:
    // Seeds the generator with the wall clock in whole seconds; tests pass a fixed clock. The
    // environment gives the locale the first start picks its language by.
    explicit GameRoot(lumora::Clock seed_clock = lumora::wall_clock_seconds,
                      EnvironmentLookup environment = std::getenv);

    void initialize(lumora::EngineHandle& handle) override;
    lumora::Status update(lumora::EngineHandle& handle) override;
    void draw(lumora::EngineHandle& handle) override;
    // Whatever ends the run (Exit, Quit, the window's close) keeps the record as it stands:
    // an options panel still open, the window's size, progress since the last write.
    void closing(lumora::EngineHandle& handle) override;

    ScreenState state() const { return state_; }
    const SaveData& save_data() const { return save_data_; }
    const Settings& settings() const { return settings_; }
    const ResourceManifest& resources() const { return resources_; }
    const BootUpState& boot_up() const { return boot_up_; }
    const MainMenuState& main_menu() const { return main_menu_; }
    const StoryCardState& story_card() const { return story_card_; }
    const WaveDefenseState& wave_defense() const { return wave_defense_; }
    WaveDefenseState& wave_defense() { return wave_defense_; }
    // The options panel a paused stage's menu opened, if any.
    const std::optional<OptionsWidget>& stage_options_panel() const { return stage_options_; }
    const GameOverState& game_over() const { return game_over_; }
    const SurvivalSelectState& survival_select() const { return survival_select_; }
    const LeaderboardState& leaderboard() const { return leaderboard_; }
    const lumora::TextureKey& render_target() const { return render_target_; }
    Random& random() { return random_; }
    lumora::World& button_world() { return button_world_; }

private:
    void start_boot_logo(lumora::EngineHandle& handle);
    void press_virtual_buttons(lumora::EngineHandle& handle);
    void follow_window(lumora::EngineHandle& handle);
    ScreenChange update_current_screen(lumora::EngineHandle& handle);
    void apply(lumora::EngineHandle& handle, const ScreenChange& change);
    void enter_main_menu_screen(lumora::EngineHandle& handle, bool restart_music);
    void enter_stage(lumora::EngineHandle& handle, const screen_change::WaveDefense& start);
    void enter_survival_select_screen(lumora::EngineHandle& handle, bool restart_music);
    bool options_panel_open() const;
    // Once no options panel is open, the settings file remembers what changed: a language
    // other than the one kept, the controls, which modes still teach.
    void keep_settings(lumora::EngineHandle& handle);
    // A chapter further than any reached before is kept in the settings file at once, so
    // that Story can offer to continue from it.
    void remember_story_chapter(lumora::EngineHandle& handle, std::uint64_t chapter);
    void enter_leaderboard_screen(lumora::EngineHandle& handle, LeaderboardMode mode,
                                  std::optional<LeaderboardEntry> new_entry);

    ResourceManifest resources_;
    GameData data_;
    BootUpState boot_up_;
    MainMenuState main_menu_;
    StoryCardState story_card_;
    WaveDefenseState wave_defense_;
    std::optional<OptionsWidget> stage_options_;
    GameOverState game_over_;
    SurvivalSelectState survival_select_;
    LeaderboardState leaderboard_;
    lumora::TextureKey render_target_;
    SaveData save_data_;
    Settings settings_;
    Settings written_settings_;  // as the file has them, or as read at start
    std::string kept_language_;  // the language the game started in or last remembered
    lumora::World button_world_;
    ScreenState state_ = ScreenState::BootUp;
    bool first_update_ = true;
    lumora::WindowSize windowed_size_seen_;  // the window's size when follow_window last looked
    Random random_;
    lumora::Clock seed_clock_;
    EnvironmentLookup environment_;
};

}  // namespace game
