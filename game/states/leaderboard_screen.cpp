#include "states/leaderboard_screen.hpp"

#include <algorithm>
#include <array>

#include "builders/builders.hpp"
#include "content_loading.hpp"
#include "input_checks.hpp"
#include "lumora/aseprite.hpp"
#include "lumora/label.hpp"
#include "states/survival_select_screen.hpp"
#include "ui/screen_painter.hpp"

namespace game {

namespace {

// World columns of the list, and its rows: the headers at y 36, one row per entry 20 below
// the one before.
constexpr std::array<float, 3> column_x{-64.0f, -20.0f, 32.0f};
constexpr float header_y = 36.0f;
constexpr float row_spacing = 20.0f;
constexpr float scroll_step = 25.0f;

// Both players edit the name and scroll the list, player 1's buttons first.
constexpr std::array<std::size_t, 2> player_order{0, 1};

std::size_t character_length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

std::string first_character(std::string_view text) {
    if (text.empty()) return {};
    return std::string(text.substr(0, character_length(static_cast<unsigned char>(text[0]))));
}

void spawn_text(LeaderboardState& board, const lumora::FontKey& font, std::uint16_t size,
                std::string text, lumora::Position at) {
    board.world.spawn_with(lumora::Label(std::move(text), font, size), at);
}

void build_list(lumora::EngineHandle& handle, LeaderboardState& board) {
    const lumora::FontKey small = load_font_or_die(handle, board.resources, "pinch", 7);
    const std::vector<std::string> headers = board.resources.label("leaderboard_headers");
    for (std::size_t i = 0; i < std::min(headers.size(), column_x.size()); ++i) {
        spawn_text(board, small, 7, headers[i], {column_x[i], header_y});
    }
    for (std::size_t r = 0; r < board.entries.size(); ++r) {
        const LeaderboardEntry& entry = board.entries[r];
        const float y = header_y - row_spacing * static_cast<float>(r + 1);
        spawn_text(board, small, 7, entry.name, {column_x[0], y});
        spawn_text(board, small, 7, zero_padded(entry.wave, 2), {column_x[1], y});
        spawn_text(board, small, 7, zero_padded(entry.score, 10), {column_x[2], y});
    }
}

// The camera scrolls within the list's labels, and never above its top.
void scroll(LeaderboardState& board, float step, bool& changed) {
    auto* camera = board.world.get<lumora::Position>(board.camera);
    if (!camera) return;
    float lowest = 0.0f;
    float highest = 0.0f;
    board.world.each<lumora::Label, lumora::Position>(
        [&](lumora::Entity, const lumora::Label&, const lumora::Position& at) {
            lowest = std::min(lowest, at.y);
            highest = std::max(highest, at.y);
        });
    const float y = camera->y + step;
    if (y < lowest || y > highest) return;
    const float scrolled = std::min(y, 0.0f);
    if (scrolled != camera->y) changed = true;
    camera->y = scrolled;
}

std::uint64_t keyboard_index_of(const LeaderboardState& board, const std::string& character) {
    for (std::size_t i = 0; i < board.keyboard.size(); ++i) {
        if (first_character(board.keyboard[i]) == character) return i;
    }
    lumora::fatal("Unable to edit the name",
                  {"\"" + character + "\" is on no key of keyboard_characters"});
}

void type_key(LeaderboardState& board) {
    std::vector<std::string> characters = utf8_characters(board.name);
    characters.at(board.name_cursor) = first_character(board.keyboard[board.keyboard_index]);
    board.name.clear();
    for (const std::string& c : characters) board.name += c;
}

void move_name_cursor(LeaderboardState& board, std::uint64_t to) {
    board.name_cursor = to;
    board.keyboard_index =
        keyboard_index_of(board, utf8_characters(board.name).at(board.name_cursor));
}

enum class EntryStep : std::uint8_t { Edited, Confirmed, Nothing };

EntryStep read_entry_keys(LeaderboardState& board, const PlayerInput& input) {
    const std::uint64_t keys = board.keyboard.size();
    const std::uint64_t last = LeaderboardState::name_length - 1;
    const bool start = input.pressed(Check::Start);
    if (input.pressed(Check::Up)) {
        board.keyboard_index = (board.keyboard_index + 1) % keys;
        type_key(board);
    } else if (input.pressed(Check::Down)) {
        board.keyboard_index = (board.keyboard_index + keys - 1) % keys;
        type_key(board);
    } else if ((input.pressed(Check::Right) || start) && board.name_cursor < last) {
        move_name_cursor(board, board.name_cursor + 1);
    } else if ((input.pressed(Check::Left) || input.pressed(Check::Back)) &&
               board.name_cursor > 0) {
        move_name_cursor(board, board.name_cursor - 1);
    } else if (start && board.name_cursor == last) {
        return EntryStep::Confirmed;
    } else {
        return EntryStep::Nothing;
    }
    return EntryStep::Edited;
}

ScreenChange confirm_name(lumora::EngineHandle& handle, LeaderboardState& board, SaveData& save) {
    LeaderboardEntry entry = *board.new_entry;
    entry.name = board.name;
    board.entries.push_back(std::move(entry));
    sort_leaderboard(board.entries);
    save.leaderboard = board.entries;
    write_save_at_moment(handle, save);
    return screen_change::SurvivalSelect{.restart_music = true};
}

}  // namespace

void sort_leaderboard(std::vector<LeaderboardEntry>& entries) {
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.score > b.score; });
}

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

float leaderboard_scroll(const LeaderboardState& board) {
    const auto* camera = board.world.get<lumora::Position>(board.camera);
    return camera ? camera->y : 0.0f;
}

void enter_leaderboard(lumora::EngineHandle& handle, LeaderboardState& board,
                       std::vector<LeaderboardEntry> entries, const ResourceManifest& resources,
                       LeaderboardMode mode, std::optional<LeaderboardEntry> new_entry) {
    board.resources = resources;
    board.mode = mode;
    board.new_entry = std::move(new_entry);
    board.uses_gamepad_prompts = false;
    board.world = lumora::World();
    board.camera =
        board.world.spawn_with(lumora::Position{0, 0}, lumora::Camera{.is_active = true});
    board.entries = std::move(entries);
    sort_leaderboard(board.entries);

    board.keyboard = board.resources.label("keyboard_characters");
    if (board.keyboard.empty() || board.keyboard.front().empty()) {
        lumora::fatal("Unable to show the leaderboard",
                      {"The label keyboard_characters has no keys"});
    }
    board.keyboard_index = board.keyboard.size() - 1;
    board.name_cursor = 0;
    board.name.clear();
    for (std::size_t i = 0; i < LeaderboardState::name_length; ++i) {
        board.name += first_character(board.keyboard.front());
    }

    build_list(handle, board);
    if (board.mode == LeaderboardMode::View) {
        spawn_text(board, load_font_or_die(handle, board.resources, "chocolate_mono", 11), 11,
                   first_label_text(board.resources, "leaderboard_title"), {0, 80});
    } else if (board.new_entry) {
        const std::vector<PlayerPick>& picks = board.new_entry->players;
        for (std::size_t k = 0; k < picks.size(); ++k) {
            lumora::Aseprite sheet = load_aseprite_or_die(
                handle, board.resources, hero_sheet_key(picks[k].hero, picks[k].skin));
            sheet.play("idle_down");
            board.world.spawn_with(std::move(sheet),
                                   lumora::Position{104.0f + 24.0f * static_cast<float>(k), 84});
        }
    }
}

ScreenChange update_leaderboard(lumora::EngineHandle& handle, LeaderboardState& board,
                                SaveData& save) {
    const lumora::InputSnapshot snapshot = handle.input();
    board.uses_gamepad_prompts = uses_gamepad_prompts(snapshot, board.uses_gamepad_prompts);
    bool changed = false;
    for (std::size_t player : player_order) {
        const PlayerInput input(snapshot, player);
        if (board.mode == LeaderboardMode::View) {
            if (input.pressed(Check::Down)) {
                scroll(board, -scroll_step, changed);
            } else if (input.pressed(Check::Up)) {
                scroll(board, scroll_step, changed);
            }
            if (input.pressed(Check::Back)) return screen_change::SurvivalSelect{};
            continue;
        }
        if (!board.new_entry) continue;
        switch (read_entry_keys(board, input)) {
            case EntryStep::Confirmed: return confirm_name(handle, board, save);
            case EntryStep::Edited: changed = true; break;
            case EntryStep::Nothing: break;
        }
    }
    if (changed) {
        play_or_die(handle, effects_mixer,
                    load_sound_or_die(handle, board.resources, "menu_accept"));
    }
    lumora::update_all_aseprites(board.world, handle.delta());
    return screen_change::Stay{};
}

void draw_leaderboard(lumora::EngineHandle& handle, const LeaderboardState& board) {
    ScreenPainter paint(handle, board.resources, "leaderboard");
    paint.image("main_menu_bg_background", {128, 120});
    paint.world(board.world);
    if (board.mode == LeaderboardMode::View) {
        draw_back_hint(handle, board.resources, board.uses_gamepad_prompts ? "button_b" : "key_x");
        return;
    }
    paint.text(board.name, {}, {48, 208});
    paint.text(zero_padded(board.new_entry ? board.new_entry->score : 0, 10), {}, {128, 208});
    const float cursor_x = 48.0f + 9.0f * static_cast<float>(board.name_cursor) - 19.0f;
    paint.image("arrow_up", {cursor_x, 220});
    paint.image("arrow_down", {cursor_x, 188});
    paint.text("_____", {}, {48, 206});
    const bool last = board.name_cursor + 1 >= LeaderboardState::name_length;
    paint.text(first_label_text(board.resources, last ? "confirm" : "next"), {}, {224, 12});
    paint.image(board.uses_gamepad_prompts ? "button_a" : "key_z", {184, 8});
}

}  // namespace game
