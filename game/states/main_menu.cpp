/*
 * Runs the title menu's frame: one update that moves a cursor over the entries and acts on the
 * chosen one, and one draw that paints the result. Control in the update is layered. A running
 * fade takes the whole frame, then an open options panel, then the story question, and only with
 * none of them up do the entries get input. A chosen entry either returns a screen change at once
 * or fills one of those optionals, which later frames carry on from. Entering has to come before
 * both, since it builds the world and the cursor entity they use.
 */
#include "states/main_menu.hpp"

#include <array>
#include <string_view>

#include "content_loading.hpp"
#include "input_checks.hpp"
#include "lumora/label.hpp"
#include "systems/component_rules.hpp"

namespace game {

namespace {

// The values are cursor indices: choose_entry casts cursor_index straight to this type, so the
// order here must match the rows of entry_labels.
enum class Entry : std::uint64_t { Survival = 0, Story = 1, Options = 2, Exit = 3 };

struct EntryLabel {
    std::string_view key;
    lumora::Position at;  // screen space
};

constexpr std::array<EntryLabel, MainMenuState::entry_count> entry_labels{{
    {"survival_mode", {128, 88}},
    {"story_mode", {128, 66}},
    {"options_widget", {128, 44}},
    {"exit", {128, 22}},
}};

// World position beside a row. Each index goes 22 lower, the same step as between the labels:
// index 0 gives y -32 and index 3 gives -98, each 120 below its label's screen y. Moving the
// labels means moving this too.
lumora::Position cursor_position(std::uint64_t index) {
    return {-48.0f, -22.0f * static_cast<float>(index) - 32.0f};
}

void place_cursor(MainMenuState& menu) {
    if (auto* position = menu.world.get<lumora::Position>(menu.cursor_entity)) {
        *position = cursor_position(menu.cursor_index);
    }
}

// The sound plays on the effects mixer, so clearing the music mixer does not touch it. The chapter
// is kept in the state because the screen change is returned only when the fade has ended.
void begin_story(lumora::EngineHandle& handle, MainMenuState& menu, std::uint64_t chapter) {
    play_or_die(handle, effects_mixer, load_sound_file_or_die(handle, "sfx/story_selected.wav"));
    clear_mixer_or_die(handle, music_mixer);
    menu.story_chapter = chapter;
    menu.fade.emplace(FadeKind::ToBlack);
}

ScreenChange choose_entry(lumora::EngineHandle& handle, MainMenuState& menu,
                          const MenuContext& context) {
    switch (static_cast<Entry>(menu.cursor_index)) {
        case Entry::Survival:
            play_optional_sound_key(handle, menu.resources, "menu_accept");
            return screen_change::SurvivalSelect{.restart_music = false};
        case Entry::Story:
            // With no choice to offer, the story begins straight away at chapter 0.
            menu.story_choice = story_choice_for(context.furthest_chapter);
            if (menu.story_choice) {
                play_optional_sound_key(handle, menu.resources, "menu_accept");
            } else {
                begin_story(handle, menu, 0);
            }
            break;
        case Entry::Options:
            play_optional_sound_key(handle, menu.resources, "menu_accept");
            menu.options_panel.emplace(handle, menu.uses_gamepad_prompts);
            return screen_change::Stay{};
        case Entry::Exit:
            if (auto quit = handle.quit(); !quit) lumora::fatal("Unable to quit", quit.error());
            break;
    }
    return screen_change::Stay{};
}

void update_story_choice_panel(lumora::EngineHandle& handle, MainMenuState& menu,
                               const PlayerInput& input) {
    // The outcome is a local value, so the chapter can still be read from it after story_choice is
    // reset.
    const StoryChoiceOutcome outcome =
        update_story_choice(handle, *menu.story_choice, input, menu.resources);
    if (const auto* begin = std::get_if<story_choice::Begin>(&outcome)) {
        menu.story_choice.reset();
        begin_story(handle, menu, begin->chapter);
    } else if (std::holds_alternative<story_choice::Closed>(outcome)) {
        menu.story_choice.reset();
    }
}

}  // namespace

void restart_menu_music(lumora::EngineHandle& handle, const ResourceManifest& resources) {
    clear_mixer_or_die(handle, music_mixer);
    play_looping_or_die(handle, music_mixer,
                        load_sound_or_die(handle, resources, "main_menu_loop"));
}

// Leaves the fade and both panels alone: each way out of update_main_menu is reached with them
// already empty. The cursor entity is spawned anew because the old one belonged to the replaced
// world.
void enter_main_menu(lumora::EngineHandle& handle, MainMenuState& menu,
                     const ResourceManifest& resources, bool restart_music) {
    menu.resources = resources;
    menu.world = lumora::World();
    menu.cursor_entity = menu.world.spawn();
    if (restart_music) restart_menu_music(handle, menu.resources);

    menu.world.spawn_with(lumora::Position{0, 0},
                          lumora::Sprite{.texture = load_sprite_or_die(handle, menu.resources,
                                                                       "main_menu_bg_background")});
    menu.world.spawn_with(
        lumora::Position{0, 0},
        lumora::Sprite{.texture = load_sprite_or_die(handle, menu.resources, "main_menu_title")});
    lumora::Sprite cursor{.texture = load_sprite_or_die(handle, menu.resources, "cursor")};
    cursor.offset = {0, -3};
    cursor.z_index = 10;
    (void)menu.world.insert(menu.cursor_entity, cursor);
    (void)menu.world.insert(menu.cursor_entity, cursor_position(menu.cursor_index));
}

ScreenChange update_main_menu(lumora::EngineHandle& handle, MainMenuState& menu,
                              MenuContext context) {
    // No input is read during the fade, so a begun story cannot be cancelled or started twice.
    if (menu.fade) {
        if (menu.fade->update(handle.delta())) {
            menu.fade.reset();
            start_music_of_continued_chapter(handle, menu.story_chapter);
            return screen_change::StoryCard{.chapter = menu.story_chapter};
        }
        return screen_change::Stay{};
    }
    if (menu.options_panel) {
        // The panel works on the caller's save, manifest and settings through the references in
        // the context. The save is written once, when the panel closes.
        if (menu.options_panel->update(handle, context.save, context.resources, context.settings)) {
            menu.options_panel.reset();
            menu.resources = context.resources;  // the language may have changed
            write_save_at_moment(handle, context.save);
        }
        return screen_change::Stay{};
    }

    const lumora::InputSnapshot snapshot = handle.input();
    const Bindings& bindings = context.settings.controls;
    menu.uses_gamepad_prompts = uses_gamepad_prompts(snapshot, bindings, menu.uses_gamepad_prompts);
    const PlayerInput input(snapshot, bindings, 0);
    run_visibility_flashers(menu.world, handle.delta());
    if (menu.story_choice) {
        update_story_choice_panel(handle, menu, input);
        return screen_change::Stay{};
    }
    const bool start = input.pressed(Check::Start);
    const bool up = input.pressed(Check::Up);
    const bool down = input.pressed(Check::Down);
    if (start) {
        ScreenChange change = choose_entry(handle, menu, context);
        // A screen change or a newly opened panel ends the frame here, so an up or down pressed
        // together with start does not also move the cursor.
        if (!is_stay(change) || menu.options_panel || menu.story_choice) return change;
    }
    // The cursor stops at both ends instead of wrapping, and a press there makes no sound. The
    // test against 0 also keeps the unsigned index from underflowing.
    if (up && menu.cursor_index != 0) {
        --menu.cursor_index;
        play_or_die(handle, effects_mixer,
                    load_sound_or_die(handle, menu.resources, "menu_accept"));
    } else if (down && menu.cursor_index + 1 < MainMenuState::entry_count) {
        ++menu.cursor_index;
        play_or_die(handle, effects_mixer,
                    load_sound_or_die(handle, menu.resources, "menu_accept"));
    }
    place_cursor(menu);
    return screen_change::Stay{};
}

void draw_main_menu(lumora::EngineHandle& handle, const MainMenuState& menu, const SaveData& save,
                    const ResourceManifest& resources, const Settings& settings) {
    lumora::Graphics graphics = handle.graphics();
    if (auto drawn = graphics.draw_world(menu.world); !drawn) {
        lumora::fatal("Unable to draw the main menu", drawn.error());
    }
    const lumora::FontKey font = load_font_or_die(handle, menu.resources, "chocolate_mono", 11);
    for (const EntryLabel& entry : entry_labels) {
        // Looked up on every draw, so new texts appear as soon as menu.resources is replaced. A
        // key without texts leaves its row blank.
        const std::vector<std::string> texts = menu.resources.label(entry.key);
        if (texts.empty()) continue;
        if (auto drawn = graphics.draw_label(lumora::Label(texts.front(), font, 11), entry.at);
            !drawn) {
            lumora::fatal("Unable to draw the main menu", drawn.error());
        }
    }
    graphics.draw_sprite(
        lumora::Sprite{.texture = load_texture_file_or_die(handle, "ui/copyright.png")}, {210, 10});
    if (menu.story_choice) draw_story_choice(handle, *menu.story_choice, menu.resources);
    // Drawn from the caller's manifest, which the panel may just have changed; the entries beneath
    // use the menu's copy until it closes.
    if (menu.options_panel) menu.options_panel->draw(handle, save, resources, settings);
    // Drawn last so that it covers everything else.
    if (menu.fade) {
        if (auto drawn = menu.fade->draw(graphics); !drawn) {
            lumora::fatal("Unable to draw the fade", drawn.error());
        }
    }
}

}  // namespace game
