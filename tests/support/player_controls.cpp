/*
 * Turns the buttons a test wants held into SDL key events or virtual pad changes. PlayerControls
 * compares the wanted states with those it last recorded and passes on only the differences. The
 * key sets, the pad's buttons and the recorded states share one slot order, so they must change
 * together.
 */
#include "support/player_controls.hpp"

#include <SDL.h>

#include <stdexcept>

#include "input/key_map.hpp"

namespace test_support {

namespace {

using lumora::Key;

// The pad's buttons in the order of the controls' slots.
constexpr std::array<SDL_GameControllerButton, 6> pad_buttons{
    SDL_CONTROLLER_BUTTON_DPAD_UP,   SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
    SDL_CONTROLLER_BUTTON_X,         SDL_CONTROLLER_BUTTON_Y,
};

}  // namespace

void push_key_event(Key key, bool down) {
    for (const lumora::KeyBinding& binding : lumora::key_bindings()) {
        if (binding.key != key) continue;
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = binding.scancode;
        event.key.keysym.sym = SDL_GetKeyFromScancode(binding.scancode);
        // A negative result is a failure; zero means an event filter dropped the event, which does
        // not throw here.
        if (SDL_PushEvent(&event) < 0) throw std::runtime_error(SDL_GetError());
        return;
    }
    throw std::invalid_argument("no scancode for key " + std::to_string(static_cast<int>(key)));
}

PlayerControls PlayerControls::keyboard(std::size_t player) {
    PlayerControls controls;
    controls.keys_ = player == 0
                         ? std::array{Key::Up, Key::Down, Key::Left, Key::Right, Key::Z, Key::C}
                         : std::array{Key::W, Key::S, Key::A, Key::D, Key::G, Key::J};
    return controls;
}

PlayerControls PlayerControls::pad(VirtualPad& pad) {
    PlayerControls controls;
    controls.pad_ = &pad;
    return controls;
}

// Attack asked for in three calls in a row goes out as down, up, down, since each call sees what
// the one before left in held_.
void PlayerControls::send(const Buttons& buttons) {
    set(Up, buttons.up);
    set(Down, buttons.down);
    set(Left, buttons.left);
    set(Right, buttons.right);
    // A press held from the last frame would not read as a new one: let go for a frame.
    set(Attack, buttons.attack && !held_[Attack]);
    set(FastForward, buttons.fast_forward && !held_[FastForward]);
}

void PlayerControls::set(Slot slot, bool down) {
    if (held_[slot] == down) return;
    held_[slot] = down;
    if (pad_) {
        // An unplugged pad is not touched, though held_ has already taken the new state.
        if (pad_->plugged()) pad_->set(pad_buttons[slot], down);
    } else {
        push_key_event(keys_[slot], down);
    }
}

}  // namespace test_support
