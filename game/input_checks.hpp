#pragma once
// The game's logical buttons, per player, over the keyboard and the player's own gamepad,
// through the bindings in force (controls/bindings: out of the box, player 1 plays on the
// arrows with Z, X, C, V and player 2 on W, A, S, D with G, H, J, K). Enter is always player
// 1's start too. A player's gamepad is the one whose index equals the player index; while
// fewer pads are connected, that player simply has none.

#include <cstddef>

#include "controls/bindings.hpp"
#include "lumora/input.hpp"

namespace game {

// Reads one player's checks from a frame's input snapshot through the bindings, both of which
// it refers to: keep them alive while the PlayerInput is used (a frame takes one snapshot and
// every step reads it, rather than each copying the whole input).
class PlayerInput {
public:
    PlayerInput(const lumora::InputSnapshot& input, const Bindings& bindings, std::size_t player)
        : input_(&input), bindings_(&bindings.player(player)), player_(player) {}
    PlayerInput(lumora::InputSnapshot&&, const Bindings&, std::size_t) = delete;
    PlayerInput(const lumora::InputSnapshot&, Bindings&&, std::size_t) = delete;

    // Pressed in this frame and not in the previous one, on any of the check's keys or its button.
    bool pressed(Check check) const;
    // Held now. Meant for up, down, left, right and confirm.
    bool held(Check check) const;
    // Confirm, start, leaderboard, details or back just pressed, or a direction held.
    bool any() const;

    std::size_t player() const { return player_; }
    const lumora::InputSnapshot& snapshot() const { return *input_; }

private:
    template <class KeyTest, class PadTest>
    bool test(Check check, KeyTest key_test, PadTest pad_test) const;

    const lumora::InputSnapshot* input_;
    const PlayerBindings* bindings_;
    std::size_t player_;
};

// Both players answering one menu or panel: a press counts when either makes it.
struct EitherPlayer {
    PlayerInput one;
    PlayerInput two;
    bool pressed(Check check) const { return one.pressed(check) || two.pressed(check); }
};

// Whether the last poll found a pad pulled out that one of the first `players` players had as
// their own: player i's pad is the one that was at index i.
bool player_gamepad_lost(const lumora::InputSnapshot& input, std::size_t players);

// Which prompt sprites a screen shows. Player 1's keys for moving, confirm, back and the
// leaderboard in use switch to keyboard prompts; otherwise the same buttons of gamepad 0 in
// use switch to gamepad prompts; otherwise nothing changes.
bool uses_gamepad_prompts(const lumora::InputSnapshot& input, const Bindings& bindings,
                          bool current);

}  // namespace game
