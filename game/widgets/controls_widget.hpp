#pragma once
// The controls panel, opened from a row of the options panel: for the chosen player, each
// action with its key and its pad button. Choosing an action and pressing a key or a button
// gives it to that action; a key another action of the player has is swapped with it (see
// controls/bindings). The last row puts both players back on the keys the game comes with.
// Either player steers it, on the keyboard or a pad, as the options panel.

#include <array>
#include <cstddef>

#include "controls/bindings.hpp"
#include "lumora/engine.hpp"
#include "resources/resource_manifest.hpp"

namespace game {

class ControlsWidget {
public:
    // The actions in the order the panel lists them.
    static constexpr std::array<Check, check_count> listed{
        Check::Up,   Check::Down,  Check::Left,        Check::Right,   Check::Confirm,
        Check::Back, Check::Start, Check::Leaderboard, Check::Details, Check::Pause,
    };
    static constexpr std::size_t player_row = 0;
    static constexpr std::size_t first_action_row = 1;
    static constexpr std::size_t reset_row = first_action_row + listed.size();

    // One frame; true when the player leaves the panel (back or pause, unless it is waiting
    // for a new key). Edits the bindings in force directly.
    bool update(lumora::EngineHandle& handle, Bindings& bindings, const ResourceManifest& manifest);
    void draw(lumora::EngineHandle& handle, const Bindings& bindings,
              const ResourceManifest& manifest, bool gamepad_prompts) const;

    std::size_t player() const { return player_; }
    std::size_t row() const { return row_; }
    bool waiting() const { return waiting_; }

private:
    void take_new_input(lumora::EngineHandle& handle, const lumora::InputSnapshot& input,
                        Bindings& bindings, const ResourceManifest& manifest);

    std::size_t player_ = 0;
    std::size_t row_ = first_action_row;
    bool waiting_ = false;  // for the key or button of the action on row_
};

}  // namespace game
