#pragma once
// The screens and the changes between them. Every screen's update answers with a
// ScreenChange: Stay, or the next screen with what it needs to start.

#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "kinds.hpp"
#include "lumora/audio.hpp"

namespace game {

enum class ScreenState : std::uint8_t {
    BootUp,
    MainMenu,
    StoryCard,
    WaveDefense,
    SurvivalSelect,
    GameOver,
    Leaderboard,
};

namespace screen_change {

struct Stay {};
struct MainMenu {
    bool restart_music = false;
};
struct WaveDefense {
    bool start_music = false;
    bool survival = false;
    std::uint64_t stage = 0;
    std::vector<PlayerPick> players;
    std::optional<lumora::InstanceId> carried_music;
    // The next stage of a story run, which carries the run on; otherwise a run starts.
    bool carries_run = false;
};
struct StoryCard {
    std::uint64_t chapter = 0;
    // The music instance to keep and the moment (seconds) it started.
    std::optional<std::pair<lumora::InstanceId, double>> delayed_music;
};
struct GameOver {
    bool survival = false;
    std::uint32_t score = 0;
    std::uint64_t stage = 0;
    std::uint64_t wave = 0;
    std::vector<PlayerPick> players;
};
struct SurvivalSelect {
    bool restart_music = false;
};
struct LeaderboardEntry {
    std::vector<PlayerPick> players;
    std::uint32_t score = 0;
    std::uint64_t wave = 0;
};
struct LeaderboardView {};

}  // namespace screen_change

using ScreenChange =
    std::variant<screen_change::Stay, screen_change::MainMenu, screen_change::WaveDefense,
                 screen_change::StoryCard, screen_change::GameOver, screen_change::SurvivalSelect,
                 screen_change::LeaderboardEntry, screen_change::LeaderboardView>;

inline bool is_stay(const ScreenChange& change) {
    return std::holds_alternative<screen_change::Stay>(change);
}

}  // namespace game
