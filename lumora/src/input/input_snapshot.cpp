/*
 * Answers the game's questions about one frame of input. Keys are looked up in a map and pad
 * buttons go through one range-checked lookup, so asking about something absent gives a default
 * answer, not an error.
 */
#include "lumora/input.hpp"

namespace lumora {

bool InputSnapshot::key_held(Key key) const {
    const auto it = keys.find(key);
    return it != keys.end() && it->second.held();
}

bool InputSnapshot::key_pressed(Key key) const {
    const auto it = keys.find(key);
    return it != keys.end() && it->second.pressed_this_frame();
}

bool InputSnapshot::gamepad_held(std::size_t gamepad, GamepadButton button) const {
    // An unknown pad, a bad code and an empty slot all end up as a default ButtonState.
    return gamepad_button(gamepad, button).value_or(ButtonState{}).held();
}

bool InputSnapshot::gamepad_pressed(std::size_t gamepad, GamepadButton button) const {
    return gamepad_button(gamepad, button).value_or(ButtonState{}).pressed_this_frame();
}

StickValue InputSnapshot::stick(std::size_t gamepad, int stick) const {
    // Stick 0 is the left one, 1 the right; negatives must be refused before the cast to an
    // unsigned index.
    if (gamepad >= gamepads.size() || stick < 0 || stick > 1) return {};
    return gamepads[gamepad].sticks[static_cast<std::size_t>(stick)];
}

std::optional<ButtonState> InputSnapshot::gamepad_button(std::size_t gamepad,
                                                         GamepadButton button) const {
    // The code is checked too: callers may pass any number cast to a button.
    const auto code = static_cast<std::size_t>(button);
    if (gamepad >= gamepads.size() || code >= gamepad_button_count) return std::nullopt;
    return gamepads[gamepad].buttons[code];
}

}  // namespace lumora
