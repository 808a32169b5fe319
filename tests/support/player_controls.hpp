#pragma once
// A player's hands: the buttons a player holds this frame, sent to the game as real input,
// either as SDL key events on the player's keyboard set or through a virtual pad. Only the
// changes are sent, as a real keyboard would send them.

#include <array>
#include <cstddef>

#include "lumora/keys.hpp"
#include "support/virtual_pad.hpp"

namespace test_support {

// Pushes one key down or up as the window would deliver it; seen before the next frame.
void push_key_event(lumora::Key key, bool down);

// What a player holds in one frame. `attack` and `fast_forward` ask for a fresh press: the
// controls let go of a button held since the last frame so that the next frame can press it
// again, as a player tapping it would.
struct Buttons {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool attack = false;
    bool fast_forward = false;
};

class PlayerControls {
public:
    // Player 1's arrows with Z and C, or player 2's W, A, S, D with G and J.
    static PlayerControls keyboard(std::size_t player);
    // The pad's d-pad, its left face button (attack) and its top face button (fast-forward).
    // The pad must outlive the controls.
    static PlayerControls pad(VirtualPad& pad);

    void send(const Buttons& buttons);
    void release_all() { send(Buttons{}); }

private:
    enum Slot : std::size_t { Up, Down, Left, Right, Attack, FastForward, slot_count };

    void set(Slot slot, bool down);

    std::array<lumora::Key, slot_count> keys_{};
    VirtualPad* pad_ = nullptr;
    std::array<bool, slot_count> held_{};
};

}  // namespace test_support
