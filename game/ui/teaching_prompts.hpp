#pragma once
// The controls shown in a player's first stages of each mode, where they are used: the move
// keys beside each hero, attack under it, fast-forward over the HUD's speed and pause in the
// field's corner, drawn with the keys the player has. Each fades once it has been used (by
// that player, for a hero's own lessons). It only reads input and draws: nothing of the
// stage's play depends on it.

#include <array>
#include <cstddef>
#include <cstdint>

#include "controls/bindings.hpp"
#include "lumora/engine.hpp"
#include "lumora/input.hpp"

namespace game {

struct WaveDefenseState;

enum class Lesson : std::uint8_t { Move, Attack, FastForward, Pause };
inline constexpr std::size_t lesson_count = 4;

struct TeachingPrompts {
    static constexpr float fade_length = 0.5f;  // seconds from use to gone

    bool active = false;  // this stage teaches
    // Per player and lesson: seconds since first used, or below 0 while not used yet.
    std::array<std::array<float, lesson_count>, player_count> since_used{
        {{-1.0f, -1.0f, -1.0f, -1.0f}, {-1.0f, -1.0f, -1.0f, -1.0f}}};

    bool used(std::size_t player, Lesson lesson) const {
        return since_used[player][static_cast<std::size_t>(lesson)] >= 0.0f;
    }
    // 255 while unused, falling to 0 over the fade once used.
    std::uint8_t alpha(std::size_t player, Lesson lesson) const;
};

// Notes the lessons the players' input uses this frame and moves the fades on.
void follow_teaching(TeachingPrompts& teaching, const lumora::InputSnapshot& input,
                     const Bindings& bindings, std::size_t players, float delta);

// Draws what is still to learn, over the field and the HUD.
void draw_teaching_prompts(lumora::EngineHandle& handle, const WaveDefenseState& stage,
                           const Bindings& bindings);

}  // namespace game
