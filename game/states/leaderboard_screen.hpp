#pragma once
// The leaderboard, in three modes. Entry mode follows a saved score: the players spell a
// five-character name on the on-screen keyboard (back leaves without saving), the run goes
// into the save's list by score and the save file is written; then Ranked mode shows the
// list with the run's row lit, scrolled to it, before the survival select comes back. View
// mode, from the survival select, scrolls the list.
//
// The list is ordered by score, highest first, and stably: among equal scores the older
// entry stands first, so a new entry goes after them. It is never truncated.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "controls/bindings.hpp"
#include "lumora/engine.hpp"
#include "lumora/world.hpp"
#include "resources/resource_manifest.hpp"
#include "save/save_data.hpp"
#include "screen_change.hpp"

namespace game {

enum class LeaderboardMode : std::uint8_t { Entry, View, Ranked };

struct LeaderboardState {
    static constexpr std::size_t name_length = 5;  // characters, not bytes

    lumora::World world;  // the camera, the list and (in entry mode) the run's heroes
    ResourceManifest resources;
    std::vector<LeaderboardEntry> entries;      // the save's list, in leaderboard order
    std::optional<LeaderboardEntry> new_entry;  // entry mode only
    std::string name;                   // UTF-8, exactly name_length characters while editing
    std::vector<std::string> keyboard;  // the texts of "keyboard_characters"
    std::uint64_t keyboard_index = 0;
    std::uint64_t name_cursor = 0;  // 0 to name_length - 1
    LeaderboardMode mode = LeaderboardMode::View;
    std::optional<std::size_t> ranked_row;  // Ranked mode: the run's row in `entries`
    float ranked_time = 0.0f;               // seconds the run's rank has shown
    bool uses_gamepad_prompts = false;
    lumora::Entity camera;
};

// Sorts into leaderboard order: by score, highest first, equal scores keeping their order.
void sort_leaderboard(std::vector<LeaderboardEntry>& entries);

// The text's characters (UTF-8 code points), each as its own text.
std::vector<std::string> utf8_characters(std::string_view text);

void enter_leaderboard(lumora::EngineHandle& handle, LeaderboardState& board,
                       std::vector<LeaderboardEntry> entries, const ResourceManifest& resources,
                       LeaderboardMode mode, std::optional<LeaderboardEntry> new_entry);
// A confirmed name puts the entry in `save`'s leaderboard and writes the save file.
ScreenChange update_leaderboard(lumora::EngineHandle& handle, LeaderboardState& board,
                                SaveData& save, const Bindings& bindings);
void draw_leaderboard(lumora::EngineHandle& handle, const LeaderboardState& board,
                      const Bindings& bindings);

// Where the camera stands: 0 at the top of the list, lower as the list scrolls up.
float leaderboard_scroll(const LeaderboardState& board);

// How long the run's rank shows after its name is entered, unless a player moves on first.
inline constexpr float rank_showing_time = 4.0f;

// What a row's wave column reads: the stored wave counted from 1, held to five digits so
// that a hand-edited save's 20-digit wave keeps clear of the score ("99999+").
std::string wave_column_text(std::uint64_t stored_wave);
// What a row's name column reads: the first five characters, and an ellipsis for the rest.
std::string name_column_text(std::string_view name);

}  // namespace game
