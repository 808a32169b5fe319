/*
 * Runs the screen shown after a lost run. Entering copies the run's facts into the state and
 * rebuilds the world; each update then reads both players' input, either acts on the chosen entry
 * or moves the cursor, and advances the world. Update and drawing take their menu from the same
 * entry list, picked by the survival flag, so the cursor index means the same row in both. Taunts
 * are spawned on a timer from a bag that is refilled when empty. The state must be entered before
 * it is updated or drawn, because the resources are set there.
 */
#include "states/game_over.hpp"

#include <algorithm>
#include <array>

#include "builders/builders.hpp"
#include "components/actor.hpp"
#include "content_loading.hpp"
#include "hero_looks.hpp"
#include "input_checks.hpp"
#include "label_text.hpp"
#include "lumora/aseprite.hpp"
#include "lumora/label.hpp"
#include "systems/component_rules.hpp"
#include "widgets/screen_painter.hpp"

namespace game {

namespace {

using Entry = GameOverEntry;

constexpr std::array survival_entries{Entry::SaveScore, Entry::TryAgain, Entry::MainMenu,
                                      Entry::Quit};
constexpr std::array story_entries{Entry::TryAgain, Entry::MainMenu, Entry::Quit};

// The entries start at one x, so that the cursor stands just before the chosen one's words
// whatever their length; they go down from the first line, 14 px apart.
constexpr float entry_x = 93.0f;
constexpr float cursor_x = 86.0f;
constexpr float first_entry_y = 72.0f;
constexpr float entry_spacing = 14.0f;

// World-free screen y of an entry: index 0 is at 72, index 3 at 72 - 42 = 30.
float entry_y(std::size_t index) {
    return first_entry_y - entry_spacing * static_cast<float>(index);
}

// Two texts depend on the state: a story retry names its stage counted from 1, so stage 0 reads as
// 1, and Quit changes to its question while quit_asked is set.
std::string entry_text(const GameOverState& over, Entry entry) {
    switch (entry) {
        case Entry::SaveScore: return first_label_text(over.resources, "save_score_and_main_menu");
        case Entry::TryAgain:
            if (over.survival) return first_label_text(over.resources, "try_again");
            return fill_in(label_text(over.resources, "retry_stage", 0),
                           {{"{stage}", std::to_string(over.stage + 1)}});
        case Entry::MainMenu: return first_label_text(over.resources, "main_menu");
        case Entry::Quit:
            return first_label_text(over.resources, over.quit_asked ? "quit_confirm" : "quit");
    }
    return {};
}

// The index is held to the last entry, which keeps the access in range; both entry lists have at
// least three entries, so size() - 1 cannot wrap.
Entry chosen_entry(const GameOverState& over) {
    const std::span<const Entry> entries = game_over_entries(over);
    return entries[std::min<std::size_t>(over.cursor_index, entries.size() - 1)];
}

constexpr float taunt_life = 4.0f;         // seconds a taunt drifts before it goes
constexpr std::uint8_t taunt_alpha = 140;  // taunts are faint, behind the menu's texts
// World y of a new taunt's top line: its 11 px clear the dazed heroes' stars (y 8), and six
// more plus 4 s at the fastest drift (24 px) stay under the wave line (y 52).
constexpr float taunt_lowest_top = 20.0f;

// Acts on the chosen entry. The first three leave by returning a screen change that carries what
// the next screen needs; Quit stays on this screen, and a failed quit is fatal.
ScreenChange choose_entry(lumora::EngineHandle& handle, GameOverState& over) {
    switch (chosen_entry(over)) {
        case Entry::SaveScore:
            return screen_change::LeaderboardEntry{
                .players = over.players, .score = over.score, .wave = over.wave};
        case Entry::TryAgain:
            return screen_change::WaveDefense{.start_music = true,
                                              .survival = over.survival,
                                              .stage = over.stage,
                                              .players = over.players};
        case Entry::MainMenu: return screen_change::MainMenu{.restart_music = true};
        case Entry::Quit:
            // A lost run's last screen is no place to close the game by a slip of the finger:
            // the first press asks, the second closes it.
            if (!over.quit_asked) {
                over.quit_asked = true;
                play_or_die(handle, effects_mixer,
                            load_sound_or_die(handle, over.resources, "menu_accept"));
            } else if (auto quit = handle.quit(); !quit) {
                lumora::fatal("Unable to quit", quit.error());
            }
            break;
    }
    return screen_change::Stay{};
}

// Draws the next taunt from the bag, never the last-listed one left until it is alone, so
// every line shows once per round.
std::string take_taunt(GameOverState& over, Random& random) {
    // Refilling only when the bag is empty is what makes a round. If it is still empty afterwards
    // the label has no lines, and count - 1 below would wrap.
    if (over.taunt_bag.empty()) over.taunt_bag = over.resources.label("game_over_text_popups");
    if (over.taunt_bag.empty()) {
        lumora::fatal("Unable to taunt", {"The label game_over_text_popups has no text"});
    }
    const std::size_t count = over.taunt_bag.size();
    const std::size_t index = random.range_int<std::size_t>(0, count - 1);
    // The text is moved out before its slot is erased, because erasing shifts the later lines down
    // over it.
    std::string taunt = std::move(over.taunt_bag[index]);
    over.taunt_bag.erase(over.taunt_bag.begin() + static_cast<std::ptrdiff_t>(index));
    return taunt;
}

void spawn_taunt(lumora::EngineHandle& handle, GameOverState& over, Random& random) {
    // Picking the text draws from the generator first, ahead of the four draws below.
    lumora::Label label(take_taunt(over, random),
                        load_font_or_die(handle, over.resources, "chocolate_mono", 11), 11);
    label.color.a = taunt_alpha;
    // The draw order is part of a seeded run: velocity x, y, then position x, y. A taunt
    // starts over the heroes' heads and fades before it reaches the wave line.
    const float vx = random.range_f32(-3.0f, 3.0f);
    const float vy = random.range_f32(3.0f, 6.0f);
    const float x = random.range_f32(-48.0f, 48.0f);
    const float y = random.range_f32(taunt_lowest_top, taunt_lowest_top + 6.0f);
    // The four values are drawn in statements of their own because C++ does not fix the order in
    // which a call's arguments are evaluated.
    const lumora::Entity taunt =
        over.world.spawn_with(std::move(label), Velocity{vx, vy}, lumora::Position{x, y},
                              EntityLifetime{.lifetime = taunt_life});
    if (auto body = over.world.build_body(taunt); !body) {
        lumora::fatal("Unable to build a body", body.error());
    }
}

}  // namespace

// Sets every field of the state anew, so the same object can serve one lost run after another. The
// resources come first, since the sheets and the music below are loaded through over.resources.
void enter_game_over(lumora::EngineHandle& handle, GameOverState& over,
                     const ResourceManifest& resources, const GameOverStart& start) {
    over.resources = resources;
    over.stage = start.stage;
    over.score = start.score;
    over.wave = start.wave;
    over.survival = start.survival;
    over.players = start.players;
    // A fresh world drops the heroes and taunts of an earlier visit.
    over.world = lumora::World();
    over.taunt_bag.clear();
    over.cursor_index = 0;
    over.taunt_timer = 0.0f;
    // The first taunt waits a fixed 5 s; later waits are drawn in update_game_over.
    over.next_taunt = 5.0f;
    over.quit_asked = false;

    for (std::size_t k = 0; k < over.players.size(); ++k) {
        const PlayerPick pick = over.players[k];
        lumora::Aseprite sheet =
            load_aseprite_or_die(handle, over.resources, look_name(pick.hero, pick.skin));
        sheet.play_and_loop("game_over_hover");
        // One hero stands at x 0; two stand at -24 and 24.
        const float x = over.players.size() == 1 ? 0.0f : -24.0f + 48.0f * static_cast<float>(k);
        over.world.spawn_with(std::move(sheet), lumora::Position{x, 0});
    }
    // The mixer is cleared first so that earlier music does not play on under the new loop.
    clear_mixer_or_die(handle, music_mixer);
    play_looping_or_die(handle, music_mixer,
                        load_sound_or_die(handle, over.resources, "game_over_loop"));
}

ScreenChange update_game_over(lumora::EngineHandle& handle, GameOverState& over, Random& random,
                              const Bindings& bindings) {
    const float delta = handle.delta();
    over.taunt_timer += delta;
    const lumora::InputSnapshot snapshot = handle.input();
    const EitherPlayer input{PlayerInput(snapshot, bindings, 0),
                             PlayerInput(snapshot, bindings, 1)};
    // Returning here skips the rest of the frame, so a taunt that is due waits for the next
    // update, its timer still running.
    if (input.pressed(Check::Start)) return choose_entry(handle, over);
    if (over.taunt_timer >= over.next_taunt) {
        spawn_taunt(handle, over, random);
        over.taunt_timer = 0.0f;
        over.next_taunt = random.range_f32(3.5f, 5.8f);
    }
    bool moved = false;
    // The cursor stops at both ends instead of wrapping, and Up wins if both directions are
    // pressed in one frame.
    if (input.pressed(Check::Up) && over.cursor_index > 0) {
        --over.cursor_index;
        moved = true;
    } else if (input.pressed(Check::Down) &&
               over.cursor_index + 1 < game_over_entries(over).size()) {
        ++over.cursor_index;
        moved = true;
    }
    if (moved) {
        // Only a real move withdraws the quit question; pressing Down on the last entry leaves it
        // standing.
        over.quit_asked = false;
        play_or_die(handle, effects_mixer,
                    load_sound_or_die(handle, over.resources, "menu_accept"));
    }
    // A taunt spawned above is already in the world here, so it takes part in this frame's steps.
    lumora::update_all_aseprites(over.world, delta);
    run_lifetimes(over.world, delta);
    sync_bodies(over.world, delta);
    over.world.step_physics(delta);
    return screen_change::Stay{};
}

// The span refers to constant arrays that live as long as the program, so it stays valid after the
// state changes or goes away.
std::span<const GameOverEntry> game_over_entries(const GameOverState& over) {
    if (over.survival) return survival_entries;
    return story_entries;
}

std::string game_over_wave_line(const GameOverState& over) {
    return first_label_text(over.resources, "wave") + " " + shown_wave(over.wave, 2);
}

void draw_game_over(lumora::EngineHandle& handle, const GameOverState& over) {
    ScreenPainter paint(handle, over.resources, "game over");
    paint.world(over.world);
    paint.text(first_label_text(over.resources, "game_over"), {.size = 22}, {128, 208});
    paint.text(game_over_wave_line(over), {}, {78, 183});
    // Ten digits hold the largest 32-bit score, 4294967295, so the text keeps its width.
    paint.text(zero_padded(over.score, 10), {}, {178, 183});
    const std::span<const Entry> entries = game_over_entries(over);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        paint.text(entry_text(over, entries[i]),
                   {.font = "pinch",
                    .size = 7,
                    .max_width = std::nullopt,
                    .alignment = lumora::HorizontalAlign::Left},
                   {entry_x, entry_y(i)});
    }
    // Held to the last entry just as chosen_entry does it, so the cursor is drawn at the entry
    // that Start would choose.
    const std::size_t chosen = std::min<std::size_t>(over.cursor_index, entries.size() - 1);
    paint.image("cursor", {cursor_x, entry_y(chosen) - 2.0f});
}

}  // namespace game
