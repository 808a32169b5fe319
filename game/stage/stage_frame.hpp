#pragma once
// What a step of the play frame may reach, by reference, and the stage's services that need
// the engine. A StageFrame is built once at the start of a frame and dropped at its end: keep
// neither it nor its references. Steps take the time and the input from here, never from the
// engine handle, so a test can run a stage with a fixed delta and a scripted snapshot.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "builders/build_context.hpp"
#include "components/hero.hpp"
#include "input_checks.hpp"
#include "kinds.hpp"
#include "lumora/engine.hpp"
#include "lumora/input.hpp"
#include "random.hpp"
#include "save/save_data.hpp"
#include "save/settings_file.hpp"
#include "stage/wave_defense_state.hpp"

namespace game {

struct StageFrame {
    WaveDefenseState& stage;
    lumora::EngineHandle& engine;
    const lumora::InputSnapshot& input;    // taken once, at the frame's start
    SaveData& save;                        // options (shake, hit stop) and achievement progress
    Random& random;                        // the game's one generator
    std::vector<AchievementKind>& events;  // this frame's achievement events, in order
    float delta;                           // seconds
    const Bindings& bindings;              // the controls in force
    Settings& settings;                    // the options panel of the pause menu edits them

    lumora::World& world() { return stage.world; }
    PlayerInput player(std::size_t index) const { return PlayerInput(input, bindings, index); }
    BuildContext builder() { return {engine, stage.world, stage.manifest, stage.game_data}; }
};

// Sounds on the effects mixer: by manifest key, or by file path.
void play_sound(StageFrame& frame, std::string_view key);
void play_sound_file(StageFrame& frame, std::string_view path);

// Takes `amount` from the hero by its damage rule, with the hurt sound when it lands.
void hurt_hero(StageFrame& frame, Hero& hero, std::int8_t amount);

// Lowers the village's health, with the hurt sound; nothing while the King is on the field.
void damage_village(StageFrame& frame, std::int8_t amount);

// One more blessing for every hero of the stage; with `visible`, their light and a toast
// each ("P1 blessed!").
void bless_heroes(lumora::EngineHandle& engine, WaveDefenseState& stage, bool visible);

// Hands events to the achievement tracker now and shows a toast for each text it returns.
void track_and_toast(StageFrame& frame, std::span<const AchievementKind> events);

// The Grooble King is beaten: its achievement, with a toast for each text the tracker returns.
void report_king_defeated(StageFrame& frame);

// Enters the pause menu, pausing the stage's music; resume goes back to the phase left.
void pause_stage(WaveDefenseState& stage, lumora::EngineHandle& engine);

// Either player's pause, whether or not the second player is in the stage.
bool pause_pressed(const StageFrame& frame);

// True if any player of the stage just pressed the check.
bool any_player_pressed(const StageFrame& frame, Check check);

}  // namespace game
