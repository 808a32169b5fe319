#pragma once
// The survival select screen: player 1 is there from the start, player 2 joins with any
// button of the player-2 controls. Each player walks a cursor over the three hero columns
// and the hero's three skins, may open the hero's details panel and marks the pick ready;
// locked heroes and skins show but cannot be readied. Once every present player is ready,
// start closes the panels over the screen and the stage begins. The leaderboard and the
// main menu are a button away.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "controls/bindings.hpp"
#include "kinds.hpp"
#include "lumora/engine.hpp"
#include "lumora/world.hpp"
#include "resources/resource_manifest.hpp"
#include "save/save_data.hpp"
#include "screen_change.hpp"
#include "ui/prompt_glyphs.hpp"
#include "widgets/character_details_widget.hpp"
#include "widgets/screen_fade.hpp"

namespace game {

inline constexpr std::size_t select_column_count = 3;

struct PlayerSlot {
    std::uint64_t player = 0;       // 0 for player 1, 1 for player 2; also the input index
    std::uint64_t hero = 0;         // the column, a HeroKind number
    std::uint64_t skin_cursor = 0;  // index into the hero's skin list
    lumora::Entity cursor;
    bool ready = false;
};

struct SelectColumn {
    lumora::Entity hero;
    lumora::Entity backdrop;
    // The look the column's big card shows: the unlocked pick of the player who last moved
    // onto it, or the hero's own look when nobody stands on it (or on an unlocked skin).
    PlayerPick shown;
};

struct SurvivalSelectState {
    std::array<SelectColumn, select_column_count> columns;
    lumora::World world;
    ResourceManifest resources;
    SaveData save;                    // read only: the unlock lists
    std::vector<PlayerSlot> players;  // player 1 first
    std::optional<CharacterDetailsWidget> details;
    std::optional<ScreenFade> fade;
    bool uses_gamepad_prompts = false;
    bool starting = false;  // from the confirmed start until the fade has closed
};

// A pick can be readied when both its hero and its skin are unlocked.
bool is_pick_unlocked(const SaveData& save, PlayerPick pick);

// A column's big card wears a padlock when its hero is locked or a player on it stands on a
// locked skin: start or details there is refused.
bool column_shows_padlock(const SurvivalSelectState& select, std::uint64_t column);

void enter_survival_select(lumora::EngineHandle& handle, SurvivalSelectState& select,
                           const ResourceManifest& resources, const SaveData& save);
ScreenChange update_survival_select(lumora::EngineHandle& handle, SurvivalSelectState& select,
                                    const Bindings& bindings);
void draw_survival_select(lumora::EngineHandle& handle, const SurvivalSelectState& select,
                          const Bindings& bindings);

// The back hint of the select and leaderboard screens, with the key or button prompt given.
void draw_back_hint(lumora::EngineHandle& handle, const ResourceManifest& manifest,
                    const Glyph& prompt);

}  // namespace game
