#include "states/wave_defense/pause_menu.hpp"

#include "content_loading.hpp"
#include "lumora/label.hpp"
#include "widgets/screen_painter.hpp"

namespace game {

namespace {

enum class PauseItem : std::uint64_t { Resume = 0, Options = 1, MainMenu = 2, Quit = 3 };
constexpr std::uint64_t last_item = 3;

// Back to the phase the pause came from. Guessing it from the field instead would send an
// intermission whose last grooble is still laying an egg back to Playing, with an empty
// queue, and the wave after it would never come.
void resume(StageFrame& frame) {
    WaveDefenseState& stage = frame.stage;
    stage.phase = stage.paused_from;
    if (!stage.music) return;
    if (auto resumed = mixer_or_die(frame.engine, music_mixer).resume(*stage.music); !resumed) {
        lumora::fatal("Unable to resume the stage music", resumed.error());
    }
}

// The options panel runs on top; when it has rolled up the stage takes the new language and
// the save file is written.
void update_options_panel(StageFrame& frame, ResourceManifest& resources,
                          std::optional<OptionsWidget>& options_panel) {
    if (!options_panel->update(frame.engine, frame.save, resources, frame.settings)) return;
    options_panel.reset();
    frame.stage.manifest = resources;
    write_save_at_moment(frame.engine, frame.save);
}

}  // namespace

ScreenChange update_pause_menu(StageFrame& frame, ResourceManifest& resources,
                               std::optional<OptionsWidget>& options_panel) {
    WaveDefenseState& stage = frame.stage;
    if (options_panel) {
        update_options_panel(frame, resources, options_panel);
        return screen_change::Stay{};
    }
    // The key that paused the stage resumes it, wherever the cursor is.
    if (pause_pressed(frame)) {
        resume(frame);
        play_sound(frame, "menu_accept");
        return screen_change::Stay{};
    }
    bool changed = false;
    if (any_player_pressed(frame, Check::Up) && stage.run.pause_cursor > 0) {
        --stage.run.pause_cursor;
        changed = true;
    } else if (any_player_pressed(frame, Check::Down) && stage.run.pause_cursor < last_item) {
        ++stage.run.pause_cursor;
        changed = true;
    }
    if (any_player_pressed(frame, Check::Back) && stage.run.pause_cursor != 0) {
        stage.run.pause_cursor = 0;
        changed = true;
    }
    ScreenChange change = screen_change::Stay{};
    bool click = changed;
    if (any_player_pressed(frame, Check::Start)) {
        switch (static_cast<PauseItem>(stage.run.pause_cursor)) {
            case PauseItem::Resume:
                resume(frame);
                click = true;
                break;
            case PauseItem::Options:
                options_panel.emplace(frame.engine, stage.run.uses_gamepad_prompts);
                break;
            case PauseItem::MainMenu:
                change = screen_change::MainMenu{.restart_music = true};
                click = true;
                break;
            case PauseItem::Quit:
                if (auto quit = frame.engine.quit(); !quit) {
                    lumora::fatal("Unable to quit", quit.error());
                }
                click = true;
                break;
        }
    }
    if (click) play_sound(frame, "menu_accept");
    return change;
}

void draw_pause_menu(lumora::EngineHandle& handle, const WaveDefenseState& stage,
                     const SaveData& save, const ResourceManifest& resources,
                     const std::optional<OptionsWidget>& options_panel, const Settings& settings) {
    ScreenPainter paint(handle, stage.manifest, "pause menu");
    paint.rect(5000, 5000, {0, 0, 0, 130}, {0, 0});
    paint.image_file("ui/pause_bg.png", {128, 92});
    const std::vector<std::string> items = stage.manifest.label("pause_options");
    for (std::size_t i = 0; i < items.size(); ++i) {
        const float y = 120.0f - 16.0f * static_cast<float>(i);
        paint.text(items[i], {}, {128, y});
        if (i == stage.run.pause_cursor) paint.image("cursor", {128 - 52, y - 3});
    }
    if (options_panel) options_panel->draw(handle, save, resources, settings);
}

}  // namespace game
