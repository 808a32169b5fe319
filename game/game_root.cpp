/*
 * Drives the game from start to close. Start-up loads the content and the player's files; after
 * that each update feeds input to the current screen, which answers with a ScreenChange, and
 * applying that change switches the state and prepares the next screen. The save record and
 * settings are shared by the screens, and settings are written when they differ from the copy last
 * handed to the file. Drawing goes first to a fixed-size target and then, scaled, to the window.
 */
#include "game_root.hpp"

#include <cmath>
#include <cstdlib>
#include <iostream>

#include "content_loading.hpp"
#include "lumora/aseprite.hpp"
#include "presentation.hpp"

namespace game {

namespace {

lumora::Key key_of(VirtualButton button) {
    switch (button) {
        case VirtualButton::Up: return lumora::Key::Up;
        case VirtualButton::Down: return lumora::Key::Down;
        case VirtualButton::Left: return lumora::Key::Left;
        case VirtualButton::Right: return lumora::Key::Right;
        case VirtualButton::KeyC: return lumora::Key::C;
        case VirtualButton::Enter: return lumora::Key::Enter;
        case VirtualButton::KeyZ: return lumora::Key::Z;
        case VirtualButton::KeyX: return lumora::Key::X;
    }
    // Reached only by a value outside the enum; the switch has no default, so this gives that path
    // a return.
    return lumora::Key::Enter;
}

// Unwraps a result the game cannot run without. The dereference relies on fatal not coming back.
template <class T>
T loaded_or_die(lumora::Result<T> result, std::string_view what) {
    if (!result) lumora::fatal(what, result.error());
    return std::move(*result);
}

}  // namespace

// The clock and the environment are only stored here; initialize reads them.
GameRoot::GameRoot(lumora::Clock seed_clock, EnvironmentLookup environment)
    : seed_clock_(std::move(seed_clock)), environment_(std::move(environment)) {}

// The order matters: the starting language needs both the manifest and the settings, and the
// window mode and volumes come from the save record.
void GameRoot::initialize(lumora::EngineHandle& handle) {
    lumora::AssetLoader loader = handle.loader();
    resources_ = loaded_or_die(load_resource_manifest(loader), "Unable to load resources.json");
    data_ = loaded_or_die(load_game_data(loader), "Unable to load data.json");
    save_data_ = load_save_data(loader, std::cerr);
    settings_ = load_settings(loader, std::cerr);
    // Starting equal means keep_settings writes nothing until something really changes.
    written_settings_ = settings_;
    resources_.language_cursor =
        starting_language(resources_, settings_, messages_language(environment_));
    // A language picked from the environment counts as already kept, so it does not enter the
    // settings as if the player had chosen it.
    kept_language_ = resources_.current_language();

    lumora::Graphics graphics = handle.graphics();
    apply_window_mode(graphics, save_data_);
    set_volume_or_die(handle, music_mixer, effective_bgm_volume(save_data_));
    set_volume_or_die(handle, effects_mixer, effective_sfx_volume(save_data_));
    render_target_ = loaded_or_die(loader.create_render_texture(game_width, game_height),
                                   "Unable to create the game's render target");
    // Whole seconds seed the generator: 12.9 gives 12. A clock before zero is held at 0, since
    // converting a negative double to an unsigned integer is undefined.
    random_.reseed(static_cast<std::uint64_t>(std::max(0.0, std::floor(seed_clock_()))));
}

void GameRoot::start_boot_logo(lumora::EngineHandle& handle) {
    boot_up_.resources = resources_;
    clear_mixer_or_die(handle, effects_mixer);
    boot_up_.world.spawn_with(lumora::Position{0, 0},
                              load_aseprite_or_die(handle, boot_up_.resources, "bootup_screen"));
}

// Writes the on-screen buttons into the key states, so the screens read them as they read a
// keyboard. Released buttons are written too; otherwise a key would stay down after its button was
// let go.
void GameRoot::press_virtual_buttons(lumora::EngineHandle& handle) {
    lumora::update_ui_buttons(handle, button_world_);
    button_world_.each<lumora::UIButton, VirtualButton>(
        [&](lumora::Entity, const lumora::UIButton& button, const VirtualButton& stands_for) {
            handle.set_key_state(key_of(stands_for), button.is_pressed);
        });
}

// F11, or Alt+Enter, flips full screen from any screen; a window sized by hand keeps its size
// as the window-size option. The Enter of Alt+Enter is the toggle's alone: no menu sees it.
void GameRoot::follow_window(lumora::EngineHandle& handle) {
    const lumora::InputSnapshot input = handle.input();
    const bool alt = input.key_held(lumora::Key::LeftAlt) || input.key_held(lumora::Key::RightAlt);
    const bool alt_enter = alt && input.key_pressed(lumora::Key::Enter);
    lumora::Graphics graphics = handle.graphics();
    if (input.key_pressed(lumora::Key::F11) || alt_enter) {
        if (alt_enter) handle.set_key_state(lumora::Key::Enter, false);
        save_data_.fullscreen = !save_data_.fullscreen;
        apply_window_mode(graphics, save_data_);
        // Leaves the size check to a later update, so the flip itself is not taken for a resize by
        // hand.
        return;
    }
    // The display is asked about its room only when the window's size has changed.
    const lumora::WindowSize size = graphics.windowed_size();
    // In full screen the remembered size is left alone, so coming back to a window of the same
    // size does not touch the window-size option.
    if (save_data_.fullscreen || size == windowed_size_seen_) return;
    windowed_size_seen_ = size;
    if (const auto scale = hand_sized_window_scale(graphics, save_data_)) {
        save_data_.window_scale = *scale;
    }
}

lumora::Status GameRoot::update(lumora::EngineHandle& handle) {
    // The logo waits for the first update instead of being loaded in initialize.
    if (first_update_) {
        start_boot_logo(handle);
        first_update_ = false;
    }
    // Virtual buttons come first so that the window toggle and the screen both see them, and the
    // window comes before the screen so that the Enter of Alt+Enter is already cleared when a menu
    // looks.
    press_virtual_buttons(handle);
    follow_window(handle);
    const ScreenChange change = update_current_screen(handle);
    if (!is_stay(change)) apply(handle, change);
    // While a panel is open the player may still be trying values, so writing waits. The change is
    // applied first: a stage left with its panel open has closed it by now, and its settings are
    // written in this same update.
    if (!options_panel_open()) keep_settings(handle);
    return {};
}

ScreenChange GameRoot::update_current_screen(lumora::EngineHandle& handle) {
    switch (state_) {
        case ScreenState::BootUp: return update_boot_up(handle, boot_up_);
        case ScreenState::MainMenu:
            return update_main_menu(
                handle, main_menu_,
                {save_data_, resources_, settings_.furthest_chapter, settings_});
        case ScreenState::WaveDefense:
            return update_wave_defense(
                handle, wave_defense_,
                {save_data_, resources_, random_, stage_options_, settings_});
        case ScreenState::SurvivalSelect:
            return update_survival_select(handle, survival_select_, settings_.controls);
        case ScreenState::GameOver:
            return update_game_over(handle, game_over_, random_, settings_.controls);
        case ScreenState::Leaderboard:
            return update_leaderboard(handle, leaderboard_, save_data_, settings_.controls);
        case ScreenState::StoryCard:
            return update_story_card(handle, story_card_, settings_.controls);
    }
    // Only a state outside the enum gets here, and it changes nothing.
    return screen_change::Stay{};
}

// Each alternative of the change has its own branch, chosen at compile time; one without a branch,
// such as Stay, does nothing. The change is a local of update, so resetting a screen's state in
// here does not destroy it.
void GameRoot::apply(lumora::EngineHandle& handle, const ScreenChange& change) {
    std::visit(
        [&](const auto& next) {
            using Change = std::decay_t<decltype(next)>;
            if constexpr (std::is_same_v<Change, screen_change::MainMenu>) {
                state_ = ScreenState::MainMenu;
                enter_main_menu_screen(handle, next.restart_music);
            } else if constexpr (std::is_same_v<Change, screen_change::StoryCard>) {
                state_ = ScreenState::StoryCard;
                remember_story_chapter(handle, next.chapter);
                enter_story_card(handle, story_card_, resources_, next.chapter, next.delayed_music);
            } else if constexpr (std::is_same_v<Change, screen_change::WaveDefense>) {
                enter_stage(handle, next);
            } else if constexpr (std::is_same_v<Change, screen_change::GameOver>) {
                state_ = ScreenState::GameOver;
                // The record is written on the way in, so a run that ended is kept even if the
                // game is closed on this screen.
                write_save_at_moment(handle, save_data_);
                enter_game_over(handle, game_over_, resources_,
                                {.stage = next.stage,
                                 .score = next.score,
                                 .wave = next.wave,
                                 .survival = next.survival,
                                 .players = next.players});
            } else if constexpr (std::is_same_v<Change, screen_change::SurvivalSelect>) {
                enter_survival_select_screen(handle, next.restart_music);
            } else if constexpr (std::is_same_v<Change, screen_change::LeaderboardEntry>) {
                // The name starts empty; wave, score and players come from the run that just
                // ended.
                enter_leaderboard_screen(handle, LeaderboardMode::Entry,
                                         LeaderboardEntry{.name = {},
                                                          .wave = next.wave,
                                                          .extra = 0,
                                                          .score = next.score,
                                                          .players = next.players});
            } else if constexpr (std::is_same_v<Change, screen_change::LeaderboardView>) {
                enter_leaderboard_screen(handle, LeaderboardMode::View, std::nullopt);
            }
        },
        change);
}

void GameRoot::enter_stage(lumora::EngineHandle& handle, const screen_change::WaveDefense& start) {
    state_ = ScreenState::WaveDefense;
    stage_options_.reset();
    // A mode teaches its controls in its first stage, then not again until asked in Options.
    bool& teach = start.survival ? settings_.teach_survival : settings_.teach_story;
    // Copied before the flag is cleared, because teach refers into settings_. On a mode's first
    // stage this is true while the stored flag becomes false, so the next stage gets false. The
    // cleared flag reaches the file through keep_settings at the end of the update.
    const bool teach_controls = teach;
    teach = false;
    enter_wave_defense(handle, wave_defense_, resources_, data_,
                       {.stage = start.stage,
                        .survival = start.survival,
                        .start_music = start.start_music,
                        .players = start.players,
                        .unlocked_skins = save_data_.unlocked_skins,
                        .carried_music = start.carried_music,
                        .teach_controls = teach_controls,
                        .carries_run = start.carries_run},
                       random_);
}

void GameRoot::enter_survival_select_screen(lumora::EngineHandle& handle, bool restart_music) {
    state_ = ScreenState::SurvivalSelect;
    enter_survival_select(handle, survival_select_, resources_, save_data_);
    // Music restarts only when the change asks for it, so a caller can let the menu's tune play
    // on.
    if (restart_music) restart_menu_music(handle, resources_);
}

void GameRoot::enter_leaderboard_screen(lumora::EngineHandle& handle, LeaderboardMode mode,
                                        std::optional<LeaderboardEntry> new_entry) {
    state_ = ScreenState::Leaderboard;
    enter_leaderboard(handle, leaderboard_, save_data_.leaderboard, resources_, mode,
                      std::move(new_entry));
}

void GameRoot::enter_main_menu_screen(lumora::EngineHandle& handle, bool restart_music) {
    // Replaces the stage's state with a fresh one, so nothing of the last run lingers behind the
    // menu.
    wave_defense_ = WaveDefenseState{};
    stage_options_.reset();
    enter_main_menu(handle, main_menu_, resources_, restart_music);
    write_save_at_moment(handle, save_data_);
}

// Each panel counts only while its own screen is current; one left in the main menu's state does
// not hold back writing during a stage.
bool GameRoot::options_panel_open() const {
    return (state_ == ScreenState::MainMenu && main_menu_.options_panel) ||
           (state_ == ScreenState::WaveDefense && stage_options_);
}

void GameRoot::keep_settings(lumora::EngineHandle& handle) {
    // Compared with the language last kept, not with settings_.language, which may not name the
    // one in use when the environment chose it.
    if (std::string language = resources_.current_language(); language != kept_language_) {
        kept_language_ = language;
        settings_.language = std::move(language);
    }
    if (settings_ == written_settings_) return;
    written_settings_ = settings_;
    lumora::AssetLoader loader = handle.loader();
    // As with the save file, a failed write is let go: the next change writes again.
    (void)write_settings(loader, settings_);
}

void GameRoot::remember_story_chapter(lumora::EngineHandle& handle, std::uint64_t chapter) {
    // With chapter 3 kept, 2 and 3 return here and 4 is written. With nothing kept yet, whichever
    // chapter comes first is stored.
    if (settings_.furthest_chapter && *settings_.furthest_chapter >= chapter) return;
    settings_.furthest_chapter = chapter;
    lumora::AssetLoader loader = handle.loader();
    // Let go on failure as the language is: the next chapter reached writes again.
    (void)write_settings(loader, settings_);
    // Marks the settings as handed over, so keep_settings does not write the same values again in
    // this update.
    written_settings_ = settings_;
}

// Calls keep_settings without asking options_panel_open, so changes made in a panel still open are
// kept too.
void GameRoot::closing(lumora::EngineHandle& handle) {
    write_save_at_moment(handle, save_data_);
    keep_settings(handle);
}

// Draws in two passes: the current screen into the game's own small target, then that target as
// one picture into the window. Screens therefore work in game pixels and need not know the
// window's size.
void GameRoot::draw(lumora::EngineHandle& handle) {
    lumora::Graphics graphics = handle.graphics();
    if (auto begun = graphics.begin_texture(render_target_); !begun) {
        lumora::fatal("Unable to draw the game", begun.error());
    }
    switch (state_) {
        case ScreenState::BootUp:
            if (auto drawn = graphics.draw_world(boot_up_.world); !drawn) {
                lumora::fatal("Unable to draw the boot logo", drawn.error());
            }
            break;
        case ScreenState::MainMenu:
            draw_main_menu(handle, main_menu_, save_data_, resources_, settings_);
            break;
        case ScreenState::WaveDefense:
            draw_wave_defense(handle, wave_defense_, save_data_, resources_, stage_options_,
                              settings_);
            break;
        case ScreenState::SurvivalSelect:
            draw_survival_select(handle, survival_select_, settings_.controls);
            break;
        case ScreenState::GameOver: draw_game_over(handle, game_over_); break;
        case ScreenState::Leaderboard:
            draw_leaderboard(handle, leaderboard_, settings_.controls);
            break;
        case ScreenState::StoryCard: draw_story_card(handle, story_card_); break;
    }
    // Ends the pass into the target, which has to be complete before the window's pass draws from
    // it.
    graphics.render_texture();

    if (auto begun = graphics.begin(); !begun)
        lumora::fatal("Unable to draw the game", begun.error());
    // Asked on each draw, so a resized window gets its new scale at once. Half the size is the
    // window's middle: at 1024 x 960 the picture goes to (512, 480).
    const lumora::Vec2 window = graphics.screen_size();
    const float scale = presentation_scale(window.x, window.y);
    if (auto drawn =
            graphics.draw_picture(render_target_, {window.x / 2.0f, window.y / 2.0f}, scale);
        !drawn) {
        lumora::fatal("Unable to show the game", drawn.error());
    }
    if (auto shown = graphics.render(); !shown)
        lumora::fatal("Unable to show the game", shown.error());
}

}  // namespace game
