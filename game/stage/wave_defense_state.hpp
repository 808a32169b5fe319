#pragma once
// The stage: one visit to the play screen. It owns the stage's world, counts the waves,
// keeps the village's health and the phase of play. The services below are what the steps
// of a play frame call to score, hurt the village and ask about the field.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "kinds.hpp"
#include "lumora/audio.hpp"
#include "lumora/world.hpp"
#include "resources/game_data.hpp"
#include "resources/resource_manifest.hpp"
#include "stage/wave_queue.hpp"
#include "ui/teaching_prompts.hpp"
#include "widgets/screen_fade.hpp"

namespace game {

enum class WavePhase : std::uint8_t {
    Opening = 0,         // the slide fade; ends in Playing
    Playing = 1,         // the full frame
    Intermission = 2,    // the systems without spawning for 3 s, then the next wave
    Paused = 3,          // the pause menu
    StageCleared = 4,    // one frame, then StageClearFade
    Falling = 5,         // the heroes collapse for 1 s
    GameOverFade = 6,    // the screen darkens for 1.6 s, then the game-over screen
    StageClearFade = 7,  // the screen darkens for 1.6 s, then the story card or the menu
    BossFadeOut = 8,     // to black before the Grooble King
    BossIntro = 9,       // the King walks in
    KingFallen = 10,     // to black after the King's defeat
    HeroesRest = 11,     // the heroes fell after the King's defeat
};

// What a run carries from one stage of it to the next: the fast-forward chosen, the pause
// menu's place, the rock clock and whether rocks still come (the King stops them for good), a
// hit stop under way and the prompts the players' devices call for. A run starts it afresh.
struct RunCarry {
    std::uint64_t speed_multiplier = 1;  // fast-forward, 1 to 3
    std::uint64_t pause_cursor = 0;
    float rock_timer = 0.0f;
    float rock_interval = 15.0f;
    bool rocks_enabled = true;
    std::int8_t hit_stop_frames = 0;
    bool uses_gamepad_prompts = false;
    bool operator==(const RunCarry&) const = default;
};

// Everything but `run` starts fresh with each stage.
struct WaveDefenseState {
    static constexpr std::uint64_t story_last_wave = 3;
    static constexpr std::uint64_t survival_last_wave = 999;
    static constexpr std::int8_t village_full_hp = 8;

    RunCarry run;
    lumora::World world;
    ResourceManifest manifest;  // the stage's own copy; refreshed when the options close
    GameData game_data;
    std::vector<lumora::Entity> heroes;  // built at enter, in pick order; no ghost clones
    std::vector<PlayerPick> players;
    std::uint64_t stage = 0;  // story stage 0, 1 or 2; 0 in survival
    std::uint64_t wave = 0;   // the current wave, from 0
    std::uint64_t last_wave = story_last_wave;
    SpawnQueue spawn_queue;
    std::vector<SkinKind> unlocked_skins;
    std::optional<ScreenFade> fade;
    std::optional<lumora::InstanceId> music;
    // The music handed to the story card after the heroes fall in the final stage, with the
    // wall-clock second it started.
    std::optional<std::pair<lumora::InstanceId, double>> rest_music;
    float flood_timer = 0.0f;
    float lose_timer = 0.0f;
    float intermission_timer = 0.0f;
    float end_timer = 0.0f;
    WavePhase phase = WavePhase::Opening;
    WavePhase paused_from = WavePhase::Playing;  // where resume goes back to
    bool king_defeated = false;
    bool survival = false;
    bool hit_stop_enabled = true;  // fewer than two players
    bool shake_enabled = true;     // fewer than two players
    std::int8_t village_hp = village_full_hp;
    TeachingPrompts teaching;  // a first stage's controls, drawn over the field
};

// Adds the points of `amount`, scaled by the fast-forward bonus and the score multiplier of
// one of the player's own heroes, to every non-ghost hero of the player; returns the points
// added.
std::uint32_t award_score(WaveDefenseState& stage, std::uint32_t amount, std::uint64_t player);

// The queue of the current wave: survival plays the wave's own level sized for its players;
// story stages play levels 0-2, 3-5 and 6-8, sized for one.
SpawnQueue wave_queue_for(const WaveDefenseState& stage, Random& random);

// Enemies that keep the wave going: walking groobles, magi bosses not dying, every mungus
// and commander, and the entries still queued.
std::uint64_t active_enemy_count(const WaveDefenseState& stage);

bool grooble_king_present(const WaveDefenseState& stage);

// The score of every hero that is not a ghost clone.
std::uint32_t total_score(const WaveDefenseState& stage);

// The fast-forward bonus on scores: 1.2 at double speed, 1.4 at triple.
float speed_score_factor(std::uint64_t speed_multiplier);

}  // namespace game
