/*
 * Shows the sorted scores and lets a finished run add its name. View mode scrolls the list; Entry
 * mode spells a name by stepping each place through the keyboard's characters; confirming it
 * stores the entry, saves, rebuilds the world and turns the mode to Ranked, which shows the new
 * row until a button or a timeout moves on. The list's cells are labels in the world, scrolled by
 * moving the camera and hidden outside the panel, while headers and prompts are painted at fixed
 * screen places. Entering must come first, since it fills the keyboard, name and camera that the
 * other steps use.
 */
#include "states/leaderboard_screen.hpp"

#include <algorithm>
#include <array>

#include "builders/builders.hpp"
#include "content_loading.hpp"
#include "hero_looks.hpp"
#include "input_checks.hpp"
#include "label_text.hpp"
#include "lumora/aseprite.hpp"
#include "lumora/label.hpp"
#include "states/survival_select_screen.hpp"
#include "ui/prompt_glyphs.hpp"
#include "widgets/screen_painter.hpp"

namespace game {

namespace {

// The list's rows in the world: the first 20 below the header line at y 36, each 20 below
// the one before. Its columns, each a box with the text's place in it, stay apart however
// long a row's texts are: the rank ends at x -80, the name runs from -76 to -24, the wave
// is centred at -10 and the score at 48.
struct Column {
    float centre;  // world x of the box's centre
    float width;
    lumora::HorizontalAlign alignment;
};
constexpr Column rank_column{-92.0f, 24.0f, lumora::HorizontalAlign::Right};
constexpr Column name_column{-50.0f, 52.0f, lumora::HorizontalAlign::Left};
constexpr Column wave_column{-10.0f, 32.0f, lumora::HorizontalAlign::Center};
constexpr Column score_column{48.0f, 60.0f, lumora::HorizontalAlign::Center};
// The order must match the texts of the label leaderboard_headers, which draw_headers pairs with
// these by index; the rank column has no header.
constexpr std::array<Column, 3> header_columns{name_column, wave_column, score_column};
constexpr float header_y = 36.0f;
constexpr float row_spacing = 20.0f;
constexpr float scroll_step = 25.0f;

// The list reads on a see-through dark panel over the village scene; its rows show only
// between the headers and the panel's foot (screen y of a row's top).
constexpr lumora::Color panel_color{26, 20, 35, 190};
constexpr float panel_left = 16.0f;
constexpr float panel_right = 240.0f;
constexpr float panel_bottom = 22.0f;
constexpr float panel_top_view = 210.0f;   // under the back hint
constexpr float panel_top_entry = 228.0f;  // over the name being spelled, with its arrows
constexpr float lowest_row_top = 28.0f;
constexpr float highest_row_top = 142.0f;
constexpr lumora::Color ranked_color{255, 210, 63, 255};  // the run's row, once entered

// The prompt to move on, at the foot of the screen, clear of its edge.
constexpr lumora::Position next_text_at{224, 20};
constexpr lumora::Position next_prompt_at{184, 12};
constexpr lumora::Position next_plate_at{214, 13};

// Both players edit the name and scroll the list, player 1's buttons first.
constexpr std::array<std::size_t, 2> player_order{0, 1};

// Reads a UTF-8 character's byte count from its first byte: 0x41 gives 1, 0xC3 gives 2, 0xE2 gives
// 3. A stray continuation byte counts as 1, so a caller walking a text still moves forward.
std::size_t character_length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// A character cut off by the end of the text comes back short, since substr stops there.
std::string first_character(std::string_view text) {
    if (text.empty()) return {};
    return std::string(text.substr(0, character_length(static_cast<unsigned char>(text[0]))));
}

// The position is the centre of the column's box; max_width and the alignment then place the text
// within it.
void spawn_cell(LeaderboardState& board, const lumora::FontKey& font, std::string text,
                const Column& column, float y, bool lit) {
    lumora::Label label(std::move(text), font, 7);
    label.max_width = column.width;
    label.horizontal_alignment = column.alignment;
    if (lit) label.color = ranked_color;
    board.world.spawn_with(std::move(label), lumora::Position{column.centre, y});
}

// Shows the rows that fall within the panel, below the headers; the rest wait hidden.
void clip_rows(LeaderboardState& board) {
    const float camera_y = leaderboard_scroll(board);
    board.world.each<lumora::Label, lumora::Position>(
        [&](lumora::Entity, lumora::Label& label, const lumora::Position& at) {
            // Turns the row's world y into a screen y: with the camera at -25 each row stands 25
            // higher on the screen than at 0. This must run again after the camera moves or the
            // rows are rebuilt. The heroes are not labels, so they are left alone.
            const float top = at.y - camera_y + screen_centre.y;
            label.visible = top >= lowest_row_top && top <= highest_row_top;
        });
}

void build_list(lumora::EngineHandle& handle, LeaderboardState& board) {
    const lumora::FontKey small = load_font_or_die(handle, board.resources, "pinch", 7);
    const std::string rank_text = label_text(board.resources, "leaderboard_rank", 0);
    for (std::size_t r = 0; r < board.entries.size(); ++r) {
        const LeaderboardEntry& entry = board.entries[r];
        // The first row is at 36 - 20 = 16, the second at -4, and so on down.
        const float y = header_y - row_spacing * static_cast<float>(r + 1);
        // An empty ranked_row equals no index, so no row is lit before a name is confirmed.
        const bool lit = board.ranked_row == r;
        spawn_cell(board, small, fill_in(rank_text, {{"{rank}", std::to_string(r + 1)}}),
                   rank_column, y, lit);
        spawn_cell(board, small, name_column_text(entry.name), name_column, y, lit);
        spawn_cell(board, small, wave_column_text(entry.wave), wave_column, y, lit);
        spawn_cell(board, small, zero_padded(entry.score, 10), score_column, y, lit);
    }
    clip_rows(board);
}

// The camera scrolls within the list's labels, and never above its top.
void scroll(LeaderboardState& board, float step, bool& changed) {
    auto* camera = board.world.get<lumora::Position>(board.camera);
    if (!camera) return;
    // Both limits start at 0, so an empty list leaves the camera no room to move.
    float lowest = 0.0f;
    float highest = 0.0f;
    board.world.each<lumora::Label, lumora::Position>(
        [&](lumora::Entity, const lumora::Label&, const lumora::Position& at) {
            lowest = std::min(lowest, at.y);
            highest = std::max(highest, at.y);
        });
    const float y = camera->y + step;
    // A step beyond the last row is refused whole, not shortened. With five rows the lowest label
    // is at -64: from 0 the camera goes to -25 and -50, and the step to -75 is turned down.
    if (y < lowest || y > highest) return;
    // The first row lies at y 16, so a target between 0 and 16 passes the test above and is held
    // at 0 here.
    const float scrolled = std::min(y, 0.0f);
    // Set only when the camera really moves, so a refused step makes no sound; it is not cleared,
    // which keeps the other player's change.
    if (scrolled != camera->y) changed = true;
    camera->y = scrolled;
    clip_rows(board);
}

// Finds the key whose first character is the given one, the earliest if several share it. The name
// is built from first characters of keys, so each of its letters can be found again; a letter
// without a key is fatal.
std::uint64_t keyboard_index_of(const LeaderboardState& board, const std::string& character) {
    for (std::size_t i = 0; i < board.keyboard.size(); ++i) {
        if (first_character(board.keyboard[i]) == character) return i;
    }
    lumora::fatal("Unable to edit the name",
                  {"\"" + character + "\" is on no key of keyboard_characters"});
}

// Replaces the letter under the cursor with the current key's. The name is split and joined again
// because characters can differ in byte length, so a place in the name is not a byte offset.
void type_key(LeaderboardState& board) {
    std::vector<std::string> characters = utf8_characters(board.name);
    characters.at(board.name_cursor) = first_character(board.keyboard[board.keyboard_index]);
    board.name.clear();
    for (const std::string& c : characters) board.name += c;
}

// Takes the keyboard index along to the letter already at the new place, so that Up and Down go on
// from that letter. Setting the cursor alone would make the next press continue from the old
// place's key.
void move_name_cursor(LeaderboardState& board, std::uint64_t to) {
    board.name_cursor = to;
    board.keyboard_index =
        keyboard_index_of(board, utf8_characters(board.name).at(board.name_cursor));
}

enum class EntryStep : std::uint8_t { Edited, Confirmed, Nothing };

// Handles one action per player and frame, with Up and Down ahead of the others. Start works as
// Right until the last place and confirms there; Right on the last place and Left on the first do
// nothing.
EntryStep read_entry_keys(LeaderboardState& board, const PlayerInput& input) {
    const std::uint64_t keys = board.keyboard.size();
    const std::uint64_t last = LeaderboardState::name_length - 1;
    const bool start = input.pressed(Check::Start);
    if (input.pressed(Check::Up)) {
        board.keyboard_index = (board.keyboard_index + 1) % keys;
        type_key(board);
    } else if (input.pressed(Check::Down)) {
        // Adding keys before taking 1 away keeps the unsigned index from wrapping below zero: with
        // 40 keys, index 0 goes to 39 % 40 = 39.
        board.keyboard_index = (board.keyboard_index + keys - 1) % keys;
        type_key(board);
    } else if ((input.pressed(Check::Right) || start) && board.name_cursor < last) {
        move_name_cursor(board, board.name_cursor + 1);
    } else if (input.pressed(Check::Left) && board.name_cursor > 0) {
        move_name_cursor(board, board.name_cursor - 1);
    } else if (start && board.name_cursor == last) {
        return EntryStep::Confirmed;
    } else {
        return EntryStep::Nothing;
    }
    return EntryStep::Edited;
}

// The entry goes into the list and the save file; then the list shows it lit, scrolled to
// its row, before the players move on.
void confirm_name(lumora::EngineHandle& handle, LeaderboardState& board, SaveData& save) {
    // Needs new_entry to be set, which update_leaderboard checks before it reads any entry keys.
    LeaderboardEntry entry = *board.new_entry;
    entry.name = board.name;
    // Stably sorted, it comes after every entry that scored as much or more.
    const auto row = static_cast<std::size_t>(std::ranges::count_if(
        board.entries, [&](const LeaderboardEntry& e) { return e.score >= entry.score; }));
    // Must follow the count above, or the entry would count itself. With scores 900, 500, 500 and
    // 300, a new 500 has three at or above it, so it lands on index 3 and shows as rank 4.
    board.entries.push_back(std::move(entry));
    sort_leaderboard(board.entries);
    // The save takes the list only after the sort, so the file holds the same order as the screen.
    save.leaderboard = board.entries;
    write_save_at_moment(handle, save);

    board.mode = LeaderboardMode::Ranked;
    board.ranked_row = row;
    board.ranked_time = 0.0f;
    // The old cells, heroes and camera go together, so a new camera has to be made before
    // build_list, whose clipping reads it.
    board.world = lumora::World();
    // The run's row stands in the panel's middle, unless the list's top is nearer.
    const float row_y = header_y - row_spacing * static_cast<float>(row + 1);
    // With the camera at this y, clip_rows works out a screen top of exactly 96 for the run's row.
    // The limit of 0 keeps high ranks from scrolling above the list's top.
    board.camera =
        board.world.spawn_with(lumora::Position{0, std::min(row_y + screen_centre.y - 96.0f, 0.0f)},
                               lumora::Camera{.is_active = true});
    build_list(handle, board);
}

// Moves on by itself after rank_showing_time, or sooner on Start or Back from either player. The
// press that confirmed the name was read in an earlier update, and ranked_time starts from 0
// there.
ScreenChange update_ranked(lumora::EngineHandle& handle, LeaderboardState& board,
                           const lumora::InputSnapshot& snapshot, const Bindings& bindings) {
    board.ranked_time += handle.delta();
    bool moving_on = board.ranked_time >= rank_showing_time;
    for (std::size_t player : player_order) {
        const PlayerInput input(snapshot, bindings, player);
        moving_on = moving_on || input.pressed(Check::Start) || input.pressed(Check::Back);
    }
    if (!moving_on) return screen_change::Stay{};
    return screen_change::SurvivalSelect{.restart_music = true};
}

void draw_prompt_to_move_on(ScreenPainter& paint, const LeaderboardState& board,
                            const Bindings& bindings, std::string_view label_key) {
    // Painted first so that the text and the glyph lie on top of it.
    paint.rect(80, 18, panel_color, next_plate_at);  // the grass under it is bright
    paint.text(first_label_text(board.resources, label_key), {}, next_text_at);
    draw_prompt(paint, bindings, 0, Check::Start, board.uses_gamepad_prompts, next_prompt_at,
                GlyphGrows::Leftwards);
}

void draw_headers(ScreenPainter& paint, const LeaderboardState& board) {
    const std::vector<std::string> headers = board.resources.label("leaderboard_headers");
    // The smaller of the two sizes guards both lists, so missing header texts leave columns bare
    // and extra ones are ignored.
    for (std::size_t i = 0; i < std::min(headers.size(), header_columns.size()); ++i) {
        const Column& column = header_columns[i];
        paint.text(
            headers[i],
            {.font = "pinch", .size = 7, .max_width = column.width, .alignment = column.alignment},
            {column.centre + screen_centre.x, header_y + screen_centre.y});
    }
}

}  // namespace

// Highest score first. Equal scores keep their order, and confirm_name relies on this when it
// works out the new row's index.
void sort_leaderboard(std::vector<LeaderboardEntry>& entries) {
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.score > b.score; });
}

// Splits by lead bytes without checking that the text is valid UTF-8. The bytes 61 C3 A9 give two
// characters, and a last character cut short keeps the bytes it has. Each step takes at least one
// byte, so the loop ends.
std::vector<std::string> utf8_characters(std::string_view text) {
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length =
            std::min(character_length(static_cast<unsigned char>(text[i])), text.size() - i);
        characters.emplace_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

// Stored waves count from 0, so 99998 still shows as 99999, while 99999 and above show as 99999+.
// Testing the limit first keeps the text within its column.
std::string wave_column_text(std::uint64_t stored_wave) {
    constexpr std::uint64_t widest = 99999;  // five digits, as players count
    if (stored_wave >= widest) return std::to_string(widest) + "+";
    return shown_wave(stored_wave, 2);
}

std::string name_column_text(std::string_view name) {
    std::vector<std::string> characters = utf8_characters(name);
    if (characters.size() <= LeaderboardState::name_length) return std::string(name);
    std::string shown;
    // Keeps one character fewer than name_length so that the ellipsis takes the last place: with
    // five places, ABCDEFG becomes ABCD and the ellipsis.
    for (std::size_t i = 0; i + 1 < LeaderboardState::name_length; ++i) shown += characters[i];
    return shown + "\xE2\x80\xA6";  // an ellipsis
}

float leaderboard_scroll(const LeaderboardState& board) {
    const auto* camera = board.world.get<lumora::Position>(board.camera);
    return camera ? camera->y : 0.0f;
}

// Resets the whole state for the given mode. The entries may come in any order, since they are
// sorted here before the rows are built.
void enter_leaderboard(lumora::EngineHandle& handle, LeaderboardState& board,
                       std::vector<LeaderboardEntry> entries, const ResourceManifest& resources,
                       LeaderboardMode mode, std::optional<LeaderboardEntry> new_entry) {
    board.resources = resources;
    board.mode = mode;
    board.new_entry = std::move(new_entry);
    board.ranked_row.reset();
    board.ranked_time = 0.0f;
    board.uses_gamepad_prompts = false;
    board.world = lumora::World();
    board.camera =
        board.world.spawn_with(lumora::Position{0, 0}, lumora::Camera{.is_active = true});
    board.entries = std::move(entries);
    sort_leaderboard(board.entries);

    board.keyboard = board.resources.label("keyboard_characters");
    // An empty keyboard would make the key steps divide by zero, and an empty first key would give
    // the name no letters.
    if (board.keyboard.empty() || board.keyboard.front().empty()) {
        lumora::fatal("Unable to show the leaderboard",
                      {"The label keyboard_characters has no keys"});
    }
    board.keyboard_index = 0;  // the key of the letters shown
    board.name_cursor = 0;
    board.name.clear();
    // The name starts as name_length copies of the first key's character, which agrees with
    // keyboard_index 0 set above.
    for (std::size_t i = 0; i < LeaderboardState::name_length; ++i) {
        board.name += first_character(board.keyboard.front());
    }

    build_list(handle, board);
    if (board.mode == LeaderboardMode::Entry && board.new_entry) {
        // The run's heroes stand in a row that ends at x 104, well inside the screen.
        const std::vector<PlayerPick>& picks = board.new_entry->players;
        // One hero stands at x 104, two at 80 and 104. With no picks the subtraction wraps, but
        // the loop does not run and first_x goes unused.
        const float first_x = 104.0f - 24.0f * static_cast<float>(picks.size() - 1);
        for (std::size_t k = 0; k < picks.size(); ++k) {
            lumora::Aseprite sheet = load_aseprite_or_die(handle, board.resources,
                                                          look_name(picks[k].hero, picks[k].skin));
            sheet.play("idle_down");
            board.world.spawn_with(std::move(sheet),
                                   lumora::Position{first_x + 24.0f * static_cast<float>(k), 84});
        }
    }
}

// Updates the prompts in each mode, then hands Ranked over to its own function. View and Entry let
// player 1 act before player 2 on the same state, so both can edit the name in one frame.
ScreenChange update_leaderboard(lumora::EngineHandle& handle, LeaderboardState& board,
                                SaveData& save, const Bindings& bindings) {
    const lumora::InputSnapshot snapshot = handle.input();
    board.uses_gamepad_prompts =
        uses_gamepad_prompts(snapshot, bindings, board.uses_gamepad_prompts);
    if (board.mode == LeaderboardMode::Ranked) {
        return update_ranked(handle, board, snapshot, bindings);
    }
    bool changed = false;
    for (std::size_t player : player_order) {
        const PlayerInput input(snapshot, bindings, player);
        if (board.mode == LeaderboardMode::View) {
            if (input.pressed(Check::Down)) {
                scroll(board, -scroll_step, changed);
            } else if (input.pressed(Check::Up)) {
                scroll(board, scroll_step, changed);
            }
            // Leaving the plain view does not ask for the music to restart, unlike leaving the
            // name entry or the ranked list.
            if (input.pressed(Check::Back)) return screen_change::SurvivalSelect{};
            continue;
        }
        if (!board.new_entry) continue;
        // Back leaves the name unsaved; left steps back over it.
        if (input.pressed(Check::Back)) return screen_change::SurvivalSelect{.restart_music = true};
        const EntryStep step = read_entry_keys(board, input);
        if (step == EntryStep::Confirmed) {
            confirm_name(handle, board, save);
            changed = true;
            // Stops before player 2 is read: the mode has changed, and a Start from that player in
            // the same frame would confirm the name again and add a second row.
            break;
        }
        if (step == EntryStep::Edited) changed = true;
    }
    // One sound per frame, even if both players changed something.
    if (changed) {
        play_or_die(handle, effects_mixer,
                    load_sound_or_die(handle, board.resources, "menu_accept"));
    }
    lumora::update_all_aseprites(board.world, handle.delta());
    return screen_change::Stay{};
}

// Paints from back to front: scene, panel, headers, list, then the texts of the mode. The panel is
// taller during entry to reach behind the name: 206 high instead of 188, with its centre moved up
// to match.
void draw_leaderboard(lumora::EngineHandle& handle, const LeaderboardState& board,
                      const Bindings& bindings) {
    ScreenPainter paint(handle, board.resources, "leaderboard");
    paint.image("main_menu_bg_background", {128, 120});
    const bool entry = board.mode == LeaderboardMode::Entry;
    const float panel_top = entry ? panel_top_entry : panel_top_view;
    paint.rect(static_cast<std::uint32_t>(panel_right - panel_left),
               static_cast<std::uint32_t>(panel_top - panel_bottom), panel_color,
               {(panel_left + panel_right) / 2.0f, (panel_bottom + panel_top) / 2.0f});
    draw_headers(paint, board);
    paint.world(board.world);
    if (board.mode != LeaderboardMode::Entry) {
        paint.text(first_label_text(board.resources, "leaderboard_title"), {}, {128, 200});
    }
    if (board.mode == LeaderboardMode::View) {
        draw_back_hint(
            handle, board.resources,
            prompt_glyph(board.resources, bindings, 0, Check::Back, board.uses_gamepad_prompts));
        return;
    }
    if (board.mode == LeaderboardMode::Ranked) {
        return draw_prompt_to_move_on(paint, board, bindings, "next");
    }

    paint.text(board.name, {}, {48, 208});
    paint.text(zero_padded(board.new_entry ? board.new_entry->score : 0, 10), {}, {128, 208});
    // Puts the arrows over the same x as the place's underline below: place 0 gives 48 - 19 = 29,
    // place 2 gives 47.
    const float cursor_x = 48.0f + 9.0f * static_cast<float>(board.name_cursor) - 19.0f;
    paint.image("arrow_up", {cursor_x, 220});
    paint.image("arrow_down", {cursor_x, 188});
    // A line under each of the name's five places (the name font is 9 px a letter).
    for (std::size_t k = 0; k < LeaderboardState::name_length; ++k) {
        paint.rect(7, 1, lumora::white, {29.0f + 9.0f * static_cast<float>(k), 193});
    }
    // Follows read_entry_keys, where Start confirms only on the last place and otherwise steps
    // right.
    const bool last = board.name_cursor + 1 >= LeaderboardState::name_length;
    draw_prompt_to_move_on(paint, board, bindings, last ? "confirm" : "next");
}

}  // namespace game
