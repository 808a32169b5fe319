#pragma once
// The game-over screen after a lost stage: the fallen heroes bobbing under stars, the wave
// and score reached, taunts drifting up from a bag of lines, and a menu to save the score,
// try the same stage again with the same picks, go to the main menu or quit. A lost story
// stage has no score to save: its menu offers to retry that stage first.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "controls/bindings.hpp"
#include "kinds.hpp"
#include "lumora/engine.hpp"
#include "lumora/world.hpp"
#include "random.hpp"
#include "resources/resource_manifest.hpp"
#include "screen_change.hpp"

namespace game {

enum class GameOverEntry : std::uint8_t { SaveScore, TryAgain, MainMenu, Quit };

struct GameOverState {
    ResourceManifest resources;
    std::uint64_t stage = 0;
    lumora::World world;
    // The taunts not yet shown in this round; refilled with every line once it runs dry.
    std::vector<std::string> taunt_bag;
    std::uint64_t cursor_index = 0;  // into the entries of the run's mode
    std::uint64_t wave = 0;
    std::vector<PlayerPick> players;
    std::uint32_t score = 0;
    float taunt_timer = 0.0f;  // seconds since the last taunt (or since entering)
    float next_taunt = 5.0f;   // seconds from the last taunt to the next
    bool survival = false;
    // Quit was chosen once: its entry asks to be chosen again before the game closes.
    bool quit_asked = false;
};

struct GameOverStart {
    std::uint64_t stage = 0;
    std::uint32_t score = 0;
    std::uint64_t wave = 0;
    bool survival = false;
    std::vector<PlayerPick> players;
};

// Builds the screen and starts "game_over_loop" on the music mixer.
void enter_game_over(lumora::EngineHandle& handle, GameOverState& over,
                     const ResourceManifest& resources, const GameOverStart& start);
// Either player's buttons count. Taunts draw their texts, drift and timing from `random`.
ScreenChange update_game_over(lumora::EngineHandle& handle, GameOverState& over, Random& random,
                              const Bindings& bindings);
void draw_game_over(lumora::EngineHandle& handle, const GameOverState& over);

// The menu's entries from the top: survival's save score, try again, main menu and quit; a
// story stage's retry, main menu and quit.
std::span<const GameOverEntry> game_over_entries(const GameOverState& over);

// The line under the title: the label "wave" and the wave reached, counted from 1 as the
// HUD counts it ("Wave 01" after losing the first wave).
std::string game_over_wave_line(const GameOverState& over);

}  // namespace game
