/*
 * Lets one or two players choose a hero and skin for a survival run, and draws that choice.
 * enter_survival_select builds the world of heroes, backdrops and player 1's cursor, and has to
 * run before the update and draw calls. An update first gathers the slots' buttons into a
 * SelectFrame and acts on them afterwards, so joins, moves, refusals and departures are settled in
 * a fixed order; sheets and cursors are then brought in line with the slots. The details view and
 * the closing fade each take over the whole update while they last. Drawing reads the same state
 * and changes none of it.
 */
#include "states/survival_select_screen.hpp"

#include <algorithm>
#include <string>

#include "builders/builders.hpp"
#include "content_loading.hpp"
#include "hero_looks.hpp"
#include "input_checks.hpp"
#include "lumora/aseprite.hpp"
#include "widgets/screen_painter.hpp"

namespace game {

namespace {

constexpr lumora::Color marker_blue{0, 112, 236, 255};
constexpr lumora::Color hint_plate{26, 20, 35, 190};

// A column's hero stands at (-48 + 48 i, 32); the cursors hang above it, side by side.
lumora::Position column_position(std::uint64_t column) {
    return {-48.0f + 48.0f * static_cast<float>(column), 32.0f};
}

// The two cursors stand 16 px apart so both can be seen on one hero: over column 0, at x -48,
// player 1's is at (-56, 64) and player 2's at (-40, 64).
lumora::Position cursor_position(const PlayerSlot& slot) {
    const lumora::Position column = column_position(slot.hero);
    return {column.x + (slot.player == 0 ? -8.0f : 8.0f), column.y + 32.0f};
}

// Where one player's half of the card strip puts things, in screen space.
struct PanelLayout {
    lumora::Position portrait;
    float markers_x;
    // Skin 0's marker; each further skin lies 8 px lower, so player 1's markers run 35, 27, 19 and
    // so on.
    float first_marker_y;
    lumora::Position arrow_up;
    lumora::Position arrow_down;
    lumora::Position details_text;
    lumora::Position details_prompt;
    lumora::Position title;
    lumora::Position description;
};

// The up arrows sit one pixel under the title's letters, which run across the marker column;
// player 2's details prompt keeps two pixels from its key and from the skin arrows.
constexpr std::array<PanelLayout, 2> panel_layouts{{
    {{101, 27}, 72, 35, {72, 41}, {72, 11}, {51, 14}, {27, 12}, {62, 55}, {37, 50}},
    {{230, 28}, 200, 36, {200, 41}, {200, 12}, {179, 14}, {156, 12}, {190, 55}, {165, 50}},
}};

// One slot's step for this frame: dx walks the heroes, dy the skins. Both zero is the move of a
// player who has just joined, which only looks for a free skin.
struct Move {
    // Index into select.players, not the player's number.
    std::size_t slot = 0;
    int dx = 0;
    // Down is +1, because a higher skin number is drawn lower in the marker column.
    int dy = 0;
};

template <class T>
bool contains(const std::vector<T>& list, T value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Column numbers double as HeroKind values, so the order of the columns has to follow that enum.
HeroKind hero_of(const PlayerSlot& slot) {
    return static_cast<HeroKind>(slot.hero);
}

// The remainder keeps the lookup inside the hero's row of skins whatever the cursor holds. The
// pick may well be locked; callers check that themselves.
PlayerPick current_pick(const PlayerSlot& slot) {
    return {hero_of(slot), hero_skins(hero_of(slot))[slot.skin_cursor % skins_per_hero]};
}

bool hero_unlocked(const SaveData& save, std::uint64_t hero) {
    return contains(save.unlocked_heroes, static_cast<HeroKind>(hero));
}

// Does nothing when the entity has no sheet, so callers need no check of their own.
template <class F>
void with_sheet(lumora::World& world, lumora::Entity entity, F&& f) {
    if (auto* sheet = world.get<lumora::Aseprite>(entity)) f(*sheet);
}

// Tags are played only when they change: playing one restarts it, and a screen that did so
// every frame would hold the cursors and banners on their first frame.
void show_tag(lumora::Aseprite& sheet, std::string_view tag) {
    if (sheet.current_animation != tag) sheet.play_and_loop(tag);
}

// Also returns a cursor to "idle" once its slot is no longer ready. A ready slot's sheet is left
// alone, so the "selected" tag begun in read_slot can play out.
void refresh_cursor_positions(SurvivalSelectState& select) {
    for (const PlayerSlot& slot : select.players) {
        if (auto* at = select.world.get<lumora::Position>(slot.cursor)) *at = cursor_position(slot);
        if (!slot.ready) {
            with_sheet(select.world, slot.cursor, [](lumora::Aseprite& s) { show_tag(s, "idle"); });
        }
    }
}

// Has to run after refresh_column_looks: a sheet replaced there has had no tag started yet, and
// this gives it one.
void refresh_animations(SurvivalSelectState& select) {
    for (std::uint64_t column = 0; column < select_column_count; ++column) {
        const bool chosen = std::any_of(select.players.begin(), select.players.end(),
                                        [&](const PlayerSlot& s) { return s.hero == column; });
        with_sheet(select.world, select.columns[column].hero,
                   [&](lumora::Aseprite& s) { show_tag(s, chosen ? "run_down" : "idle_down"); });
        with_sheet(select.world, select.columns[column].backdrop,
                   [&](lumora::Aseprite& s) { show_tag(s, chosen ? "selected" : "idle"); });
    }
}

// What the big card shows for a slot: its pick when it can be played, else the hero's own
// look (the padlock says why).
PlayerPick card_pick(const SurvivalSelectState& select, const PlayerSlot& slot) {
    const PlayerPick pick = current_pick(slot);
    return is_pick_unlocked(select.save, pick) ? pick : PlayerPick{pick.hero, SkinKind::Default};
}

// Gives each column's big card the look of the player standing on it. The slots that moved
// this frame win, in order; otherwise a column keeps its look while someone still shows it.
void refresh_column_looks(lumora::EngineHandle& handle, SurvivalSelectState& select,
                          const std::vector<std::size_t>& movers) {
    for (std::uint64_t column = 0; column < select_column_count; ++column) {
        SelectColumn& at = select.columns[column];
        std::optional<PlayerPick> look;
        for (const PlayerSlot& slot : select.players) {
            if (slot.hero != column) continue;
            const PlayerPick pick = card_pick(select, slot);
            // The first slot on the column sets the look, unless a later one matches what is
            // already shown. With both players here and player 2's skin on the card, the card
            // stays as it is until one of them moves.
            if (!look || pick == at.shown) look = pick;
        }
        for (std::size_t mover : movers) {
            // The bounds check matters when player 2 moves and backs out in the same frame: the
            // move still names slot 1, but the slot has been removed by now.
            if (mover < select.players.size() && select.players[mover].hero == column) {
                look = card_pick(select, select.players[mover]);
            }
        }
        // With nobody on the column, the card falls back to its hero with PlayerPick's own default
        // skin.
        const PlayerPick wanted = look.value_or(PlayerPick{static_cast<HeroKind>(column)});
        // Stopping here spares a reload each frame, which would also start the hero's animation
        // over.
        if (wanted == at.shown) continue;
        at.shown = wanted;
        if (auto* sheet = select.world.get<lumora::Aseprite>(at.hero)) {
            *sheet =
                load_aseprite_or_die(handle, select.resources, look_name(wanted.hero, wanted.skin));
        }
    }
}

// C++ remainders keep the sign of the value, hence the second step: for -1 and a count of 3, -1 %
// 3 is -1, adding 3 gives 2, and 2 % 3 is 2. A count of 0 would divide by zero.
std::uint64_t wrapped(std::int64_t value, std::uint64_t count) {
    const auto n = static_cast<std::int64_t>(count);
    return static_cast<std::uint64_t>(((value % n) + n) % n);
}

// Moves the slot's hero and skin cursor. Two players on one hero never share a skin: the
// mover steps on past the other's skin in its own direction (a stay counts as down).
void apply_move(SurvivalSelectState& select, const Move& move) {
    PlayerSlot& slot = select.players[move.slot];
    const std::uint64_t hero =
        wrapped(static_cast<std::int64_t>(slot.hero) + move.dx, select_column_count);
    // A new hero starts from the first skin; a move up or down starts from the current one.
    std::uint64_t skin = move.dx != 0 ? 0 : slot.skin_cursor;
    // On a locked hero the skin cursor does not walk: a sideways move leaves it at 0, and up or
    // down changes nothing.
    if (hero_unlocked(select.save, hero)) {
        const int step = move.dy != 0 ? move.dy : 1;
        skin = wrapped(static_cast<std::int64_t>(skin) + move.dy, skins_per_hero);
        auto taken = [&](std::uint64_t candidate) {
            for (std::size_t other = 0; other < select.players.size(); ++other) {
                const PlayerSlot& o = select.players[other];
                if (other != move.slot && o.hero == hero && o.skin_cursor == candidate) return true;
            }
            return false;
        };
        // The number of tries is bounded, so the search ends even if no skin were free. If player
        // 2 holds skin 1 and player 1 presses down from skin 0, the candidate 1 is taken and the
        // next one down is tried.
        for (std::size_t tries = 0; tries < skins_per_hero && taken(skin); ++tries) {
            skin = wrapped(static_cast<std::int64_t>(skin) + step, skins_per_hero);
        }
    }
    slot.hero = hero;
    slot.skin_cursor = skin;
}

// Picks come out in slot order, with slots that are not ready left out. A skin missing from the
// save is replaced by the default one, so a locked skin does not reach the stage.
std::vector<PlayerPick> launch_picks(const SurvivalSelectState& select) {
    std::vector<PlayerPick> picks;
    for (const PlayerSlot& slot : select.players) {
        if (!slot.ready) continue;
        PlayerPick pick = current_pick(slot);
        if (!contains(select.save.unlocked_skins, pick.skin)) pick.skin = SkinKind::Default;
        picks.push_back(pick);
    }
    return picks;
}

// Runs once per frame while select.starting is set. The first call creates the fade, plays the
// start sound and silences the music; later calls advance the fade, and the one that finds it
// finished hands over the picks.
ScreenChange update_starting(lumora::EngineHandle& handle, SurvivalSelectState& select) {
    if (!select.fade) {
        select.fade.emplace(FadeKind::Closing);
        play_or_die(handle, effects_mixer,
                    load_sound_file_or_die(handle, "sfx/story_selected.wav"));
        clear_mixer_or_die(handle, music_mixer);
        return screen_change::Stay{};
    }
    if (!select.fade->update(handle.delta())) return screen_change::Stay{};
    // Both are cleared before leaving, so the state does not still claim to be starting.
    select.fade.reset();
    select.starting = false;
    return screen_change::WaveDefense{
        .start_music = true, .survival = true, .stage = 0, .players = launch_picks(select)};
}

// What one frame of choosing asked for, gathered over the slots before it is acted on.
struct SelectFrame {
    std::vector<Move> moves;
    std::optional<std::size_t> details_slot;
    // Indices into select.players, in rising order because the slots are read in order;
    // remove_leaving_slots relies on that.
    std::vector<std::size_t> leaving;
    bool start_requested = false;
    // A move, a join or a pick made ready; answered with the "menu_accept" sound.
    bool changed = false;
    bool refused = false;  // a locked pick was asked for
    // Slots found ready once their own buttons were handled. A slot that asks for details returns
    // before being counted, so no run can start in that frame.
    std::size_t ready_count = 0;
};

// One slot's buttons. Returns a change when the slot leaves the screen.
std::optional<ScreenChange> read_slot(lumora::EngineHandle& handle, SurvivalSelectState& select,
                                      std::size_t index, const PlayerInput& input,
                                      SelectFrame& frame) {
    // Changes to slot.ready take effect at once, while moves, departures and the start are only
    // noted in the frame for the caller to carry out.
    PlayerSlot& slot = select.players[index];
    if (input.pressed(Check::Leaderboard)) return screen_change::LeaderboardView{};
    if (input.pressed(Check::Details)) {
        frame.details_slot = index;
        return std::nullopt;
    }
    if (input.pressed(Check::Back)) {
        // Back undoes one thing at a time: a ready slot becomes unready first. Only an unready
        // slot leaves, player 1 to the main menu and player 2 out of the choice.
        if (slot.ready) {
            slot.ready = false;
        } else if (slot.player == 0) {
            play_optional_sound_key(handle, select.resources, "menu_accept");
            return screen_change::MainMenu{.restart_music = false};
        } else if (select.players.size() == 2) {
            frame.leaving.push_back(index);
        }
    }
    const lumora::InputSnapshot& keys = input.snapshot();
    // Tested before the slot can become ready below, so the press that confirms a pick cannot also
    // start the run; that takes a second press. Enter and the pad's Start button count whatever
    // the bindings say, and the pad count is checked before the player's number is used as a pad
    // index.
    if (slot.ready && (input.pressed(Check::Start) || keys.key_pressed(lumora::Key::Enter) ||
                       (slot.player < keys.gamepad_count() &&
                        keys.gamepad_pressed(slot.player, lumora::GamepadButton::Start)))) {
        frame.start_requested = true;
    }
    if (!slot.ready) {
        // The chain takes one action per slot and frame, so Left wins over Right, and a direction
        // wins over confirming.
        if (input.pressed(Check::Left)) {
            frame.moves.push_back({index, -1, 0});
        } else if (input.pressed(Check::Right)) {
            frame.moves.push_back({index, 1, 0});
        } else if (input.pressed(Check::Down)) {
            frame.moves.push_back({index, 0, 1});
        } else if (input.pressed(Check::Up)) {
            frame.moves.push_back({index, 0, -1});
        } else if (input.pressed(Check::Start)) {
            // A locked pick cannot become ready. The default skin is held to the same test, so it
            // has to be listed in the save's unlocked skins too.
            if (is_pick_unlocked(select.save, current_pick(slot))) {
                slot.ready = true;
                with_sheet(select.world, slot.cursor,
                           [](lumora::Aseprite& s) { s.play("selected"); });
                frame.changed = true;
            } else {
                frame.refused = true;
            }
        }
    }
    if (slot.ready) ++frame.ready_count;
    return std::nullopt;
}

// Goes from the back so that an erase does not shift the indices still to come. The cursor is
// despawned first, while the slot still holds its entity.
void remove_leaving_slots(SurvivalSelectState& select, const std::vector<std::size_t>& leaving) {
    for (auto it = leaving.rbegin(); it != leaving.rend(); ++it) {
        (void)select.world.despawn(select.players[*it].cursor);
        select.players.erase(select.players.begin() + static_cast<std::ptrdiff_t>(*it));
    }
}

}  // namespace

bool is_pick_unlocked(const SaveData& save, PlayerPick pick) {
    return contains(save.unlocked_heroes, pick.hero) && contains(save.unlocked_skins, pick.skin);
}

void enter_survival_select(lumora::EngineHandle& handle, SurvivalSelectState& select,
                           const ResourceManifest& resources, const SaveData& save) {
    select.world = lumora::World();
    select.resources = resources;
    select.save = save;
    select.details.reset();
    select.fade.reset();
    select.starting = false;
    select.uses_gamepad_prompts = false;
    // The world and resources have to be set before this, since the cursor is built from both.
    // Player 2 gets a slot only by joining.
    select.players = {
        PlayerSlot{.cursor = build_survival_cursor(handle, select.world, select.resources, 0)}};

    lumora::Sprite background{
        .texture = load_sprite_or_die(handle, select.resources, "main_menu_bg_background")};
    background.z_index = -100.0f;
    select.world.spawn_with(lumora::Position{0, 0}, background);
    for (std::size_t column = 0; column < select_column_count; ++column) {
        lumora::Aseprite backdrop = load_aseprite_or_die(handle, select.resources, "char_backdrop");
        backdrop.z_index = -2.0f;
        backdrop.play_and_loop("idle");
        // The look recorded in shown matches the sheet loaded here, so the first refresh has a
        // true value to compare with.
        select.columns[column] = {
            .hero = select.world.spawn_with(
                column_position(column),
                load_aseprite_or_die(handle, select.resources,
                                     look_name(static_cast<HeroKind>(column), SkinKind::Default))),
            .backdrop = select.world.spawn_with(column_position(column), std::move(backdrop)),
            .shown = {static_cast<HeroKind>(column), SkinKind::Default},
        };
    }
    refresh_column_looks(handle, select, {});
    refresh_animations(select);
    refresh_cursor_positions(select);
}

ScreenChange update_survival_select(lumora::EngineHandle& handle, SurvivalSelectState& select,
                                    const Bindings& bindings) {
    // While the details are open they alone get the input, and the heroes behind them stand still.
    if (select.details) {
        if (select.details->update(handle, bindings)) select.details.reset();
        return screen_change::Stay{};
    }
    if (select.starting) return update_starting(handle, select);

    // One snapshot serves both players, so their buttons are judged at the same moment.
    const lumora::InputSnapshot snapshot = handle.input();
    select.uses_gamepad_prompts =
        uses_gamepad_prompts(snapshot, bindings, select.uses_gamepad_prompts);
    SelectFrame frame;
    for (std::size_t i = 0; i < select.players.size(); ++i) {
        const PlayerInput input(snapshot, bindings, select.players[i].player);
        if (auto leave = read_slot(handle, select, i, input, frame)) return *leave;
        if (frame.details_slot) break;
    }
    if (!frame.details_slot) {
        // Joining comes after the slots were read, so the press that brings player 2 in is not
        // also taken as a move or a confirmation. The new slot is missing from ready_count, which
        // keeps a ready player 1 from starting in that same frame.
        if (select.players.size() == 1 && PlayerInput(snapshot, bindings, 1).any()) {
            select.players.push_back(PlayerSlot{
                .player = 1,
                .cursor = build_survival_cursor(handle, select.world, select.resources, 1)});
            // Player 2 may land on the hero and skin player 1 holds; this empty move steps on to a
            // free skin.
            frame.moves.push_back({select.players.size() - 1, 0, 0});
        }
        for (const Move& move : frame.moves) {
            apply_move(select, move);
            frame.changed = true;
        }
        if (frame.changed) {
            play_or_die(handle, effects_mixer,
                        load_sound_or_die(handle, select.resources, "menu_accept"));
        }
    } else {
        const PlayerSlot& asking = select.players[*frame.details_slot];
        // Only the hero's lock counts here: a locked skin of an unlocked hero still opens its
        // details. Moves gathered in this frame are dropped either way.
        if (hero_unlocked(select.save, asking.hero)) {
            select.details.emplace(handle, select.resources, hero_of(asking),
                                   current_pick(asking).skin);
            return screen_change::Stay{};
        }
        frame.refused = true;
    }
    if (frame.refused) {
        play_or_die(handle, effects_mixer,
                    load_sound_or_die(handle, select.resources, "menu_refuse"));
    }
    // Compared before departures are carried out, so a player 2 who is backing out still counts as
    // present.
    const bool everyone_ready = frame.ready_count == select.players.size();
    // Kept after the join check above: with the slot already gone, the same Back press would count
    // as any input and bring player 2 straight back in.
    remove_leaving_slots(select, frame.leaving);
    if (frame.start_requested && everyone_ready) {
        refresh_cursor_positions(select);
        // The fade and its sound begin on the next update, which goes to update_starting.
        select.starting = true;
        return screen_change::Stay{};
    }
    std::vector<std::size_t> movers;
    for (const Move& move : frame.moves) movers.push_back(move.slot);
    refresh_column_looks(handle, select, movers);
    refresh_animations(select);
    refresh_cursor_positions(select);
    // Comes last, so the animations advance on the tags and sheets chosen in this frame.
    lumora::update_all_aseprites(select.world, handle.delta());
    return screen_change::Stay{};
}

void draw_back_hint(lumora::EngineHandle& handle, const ResourceManifest& manifest,
                    const Glyph& prompt) {
    ScreenPainter paint(handle, manifest, "back hint");
    paint.image("back_icon", {16, 224});
    paint.text(first_label_text(manifest, "back_button"), {}, {45, 228});
    // Clear of the text's last letter; a wider cap grows to the right.
    draw_glyph(paint, prompt, glyph_centre(prompt, {74, 216}, GlyphGrows::Rightwards));
}

namespace {

// Portrait and text judge locks differently. For an unlocked skin of a locked hero the portrait is
// the locked one, yet the text is the skin's own "select_" description.
void draw_player_panel(ScreenPainter& paint, const SurvivalSelectState& select,
                       const Bindings& bindings, const PlayerSlot& slot) {
    // Chosen by the player's number rather than by the slot's index.
    const PanelLayout& at = panel_layouts[slot.player == 0 ? 0 : 1];
    const PlayerPick pick = current_pick(slot);
    const std::string name(look_name(pick.hero, pick.skin));
    paint.image(is_pick_unlocked(select.save, pick) ? name + "_pfp" : "locked_pfp", at.portrait);
    for (std::uint64_t i = 0; i < skins_per_hero; ++i) {
        const lumora::Position marker{at.markers_x,
                                      at.first_marker_y - 8.0f * static_cast<float>(i)};
        if (i == slot.skin_cursor) {
            paint.rect(4, 4, lumora::white, marker);
        } else {
            paint.rect(2, 2, marker_blue, marker);
        }
    }
    paint.image("arrow_up", at.arrow_up);
    paint.image("arrow_down", at.arrow_down);
    paint.text(first_label_text(select.resources, "details_prompt"), {.font = "pinch", .size = 7},
               at.details_text);
    draw_prompt(paint, bindings, slot.player, Check::Details, select.uses_gamepad_prompts,
                at.details_prompt, GlyphGrows::Leftwards);

    // A skin's own lock decides its text; the default skin goes with its hero.
    const bool described = pick.skin == SkinKind::Default
                               ? hero_unlocked(select.save, slot.hero)
                               : contains(select.save.unlocked_skins, pick.skin);
    const std::vector<std::string> texts =
        select.resources.label((described ? "select_" : "locked_") + name);
    // The label has to hold a title and a description; with fewer strings the program stops here
    // instead of reading past the end.
    if (texts.size() < 2) {
        lumora::fatal("Unable to draw the survival select",
                      {"The description of " + name + " needs a title and a text"});
    }
    paint.text(texts[0], {}, at.title);
    paint.text(texts[1], {.font = "pinch", .size = 7}, at.description);
}

void draw_padlocks(ScreenPainter& paint, const SurvivalSelectState& select) {
    for (std::uint64_t column = 0; column < select_column_count; ++column) {
        if (!column_shows_padlock(select, column)) continue;
        const lumora::Position at = column_position(column);
        // The world's origin lies at the screen's centre while images are placed in screen space,
        // so the centre is added: a column at world x 0 gets its padlock at screen_centre.x.
        paint.image("padlock", {at.x + screen_centre.x, at.y + screen_centre.y - 4.0f});
    }
}

}  // namespace

// A locked hero shows the padlock whoever stands there. An unlocked hero shows it only while some
// player on it points at a locked skin.
bool column_shows_padlock(const SurvivalSelectState& select, std::uint64_t column) {
    return !hero_unlocked(select.save, column) ||
           std::any_of(select.players.begin(), select.players.end(), [&](const PlayerSlot& s) {
               return s.hero == column && !is_pick_unlocked(select.save, current_pick(s));
           });
}

// The order is the layering: world, padlocks, cards and their panels, banner and hints, then the
// details, and the fade last so that it covers everything.
void draw_survival_select(lumora::EngineHandle& handle, const SurvivalSelectState& select,
                          const Bindings& bindings) {
    ScreenPainter paint(handle, select.resources, "survival select");
    paint.world(select.world);
    draw_padlocks(paint, select);
    paint.image("p1_card", {0, 0});
    paint.image("p2_card", {128, 0});
    for (const PlayerSlot& slot : select.players) {
        draw_player_panel(paint, select, bindings, slot);
    }
    if (select.players.size() < 2) {
        paint.text(first_label_text(select.resources, "p2_press_any"), {.font = "pinch", .size = 7},
                   {160, 44});
    }
    // all_of is true for an empty list, but player 1's slot is never removed, so the banner always
    // stands for at least one ready player.
    const bool everyone_ready = std::all_of(select.players.begin(), select.players.end(),
                                            [](const PlayerSlot& s) { return s.ready; });
    if (everyone_ready) {
        paint.image_file("ui/press_start_bg.png", {126, 100});
        paint.text(first_label_text(select.resources, "press_start"), {.size = 22}, {126, 108});
        // Under the banner: the key "Press start" means.
        draw_prompt(paint, bindings, 0, Check::Start, select.uses_gamepad_prompts, {126, 73});
    }
    paint.image("leaderboard_icon", {232, 216});
    // A dark plate under the hint: the cloud and the sky behind it are both pale.
    paint.rect(36, 9, hint_plate, {232, 192});
    paint.text(first_label_text(select.resources, "leaderboard_hint"), {.font = "pinch", .size = 7},
               {232, 196});
    draw_prompt(paint, bindings, 0, Check::Leaderboard, select.uses_gamepad_prompts, {208, 194},
                GlyphGrows::Leftwards);
    draw_back_hint(
        handle, select.resources,
        prompt_glyph(select.resources, bindings, 0, Check::Back, select.uses_gamepad_prompts));
    if (select.details) select.details->draw(handle, select.resources);
    if (select.fade) paint.world(select.fade->world());
}

}  // namespace game
