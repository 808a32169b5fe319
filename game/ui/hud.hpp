#pragma once
// The HUD over the field: the black bands, one row per player at the bottom (mark, hit
// points, score, blessing level), the stage's status at the top (village, wave, enemies
// left, speed) or the Grooble King's health, and the charge meters over charging heroes.
// It holds no state: every element is drawn from the stage as it is this frame.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "controls/bindings.hpp"
#include "lumora/engine.hpp"
#include "stage/wave_defense_state.hpp"

namespace game {

// One player's row: the hit points of the player's hero, and the points and blessings of
// every hero of the player but a card's ghost.
struct HudPlayerRow {
    std::uint32_t score = 0;
    int hp = 0;
    std::uint64_t level = 0;
    bool operator==(const HudPlayerRow&) const = default;
};

// What the HUD shows this frame, as its figures: draw_hud draws them, a test reads them.
struct HudFigures {
    std::vector<HudPlayerRow> players;  // in player order
    std::string wave;                   // the wave panel
    std::uint64_t enemies_left = 0;
    int village_hp = 0;
    std::uint64_t speed = 1;     // fast-forward
    std::optional<int> king_hp;  // while the King is on the field, in place of the four above
};

HudFigures hud_figures(const WaveDefenseState& stage);

// `bindings` give the fast-forward prompt the key player 1 has for it.
void draw_hud(lumora::EngineHandle& handle, const WaveDefenseState& stage,
              const Bindings& bindings);

// The wave panel's text in the stage's language: the wave counted from 1, "of" the last one
// in a story stage, and "???" once the Grooble King has fallen.
std::string wave_panel_text(const WaveDefenseState& stage);

// The darkening at the end of a stage, in four steps over 1.28 s.
void draw_end_darkening(lumora::Graphics& graphics, float end_timer);

}  // namespace game
