#include "input_checks.hpp"

#include <algorithm>
#include <initializer_list>
#include <type_traits>

namespace game {

namespace {

using lumora::GamepadButton;
using lumora::Key;

struct Binding {
    std::initializer_list<Key> player_one;
    std::initializer_list<Key> player_two;
    GamepadButton button;
};

// One row per Check, in the enumeration's order. Confirm and details share the left face
// button of the pad.
const Binding& binding(Check check) {
    static const Binding table[] = {
        {{Key::Up}, {Key::W}, GamepadButton::DpadUp},
        {{Key::Down}, {Key::S}, GamepadButton::DpadDown},
        {{Key::Left}, {Key::A}, GamepadButton::DpadLeft},
        {{Key::Right}, {Key::D}, GamepadButton::DpadRight},
        {{Key::C}, {Key::J}, GamepadButton::North},
        {{Key::Z, Key::Enter}, {Key::G}, GamepadButton::South},
        {{Key::Z}, {Key::G}, GamepadButton::West},
        {{Key::V}, {Key::K}, GamepadButton::West},
        {{Key::X}, {Key::H}, GamepadButton::East},
        {{Key::Escape}, {Key::Escape}, GamepadButton::Start},
    };
    static_assert(std::extent_v<decltype(table)> == check_count, "one binding per Check");
    return table[static_cast<std::size_t>(check)];
}

}  // namespace

template <class KeyTest, class PadTest>
bool PlayerInput::test(Check check, KeyTest key_test, PadTest pad_test) const {
    const Binding& row = binding(check);
    for (Key key : player_ == 0 ? row.player_one : row.player_two) {
        if (key_test(key)) return true;
    }
    return player_ < input_->gamepad_count() && pad_test(row.button);
}

bool PlayerInput::pressed(Check check) const {
    return test(
        check, [this](Key k) { return input_->key_pressed(k); },
        [this](GamepadButton b) { return input_->gamepad_pressed(player_, b); });
}

bool PlayerInput::held(Check check) const {
    return test(
        check, [this](Key k) { return input_->key_held(k); },
        [this](GamepadButton b) { return input_->gamepad_held(player_, b); });
}

bool PlayerInput::any() const {
    return pressed(Check::Confirm) || pressed(Check::Start) || held(Check::Left) ||
           held(Check::Right) || held(Check::Up) || held(Check::Down) ||
           pressed(Check::Leaderboard) || pressed(Check::Details) || pressed(Check::Back);
}

bool player_gamepad_lost(const lumora::InputSnapshot& input, std::size_t players) {
    return std::ranges::any_of(input.gamepads_removed,
                               [players](std::size_t place) { return place < players; });
}

bool uses_gamepad_prompts(const lumora::InputSnapshot& input, bool current) {
    for (Key key : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Z, Key::X, Key::C}) {
        if (input.key_held(key) || input.key_pressed(key)) return false;
    }
    if (input.gamepad_count() > 0) {
        for (GamepadButton button :
             {GamepadButton::DpadRight, GamepadButton::DpadLeft, GamepadButton::DpadUp,
              GamepadButton::DpadDown, GamepadButton::East, GamepadButton::South,
              GamepadButton::North, GamepadButton::West}) {
            if (input.gamepad_held(0, button) || input.gamepad_pressed(0, button)) return true;
        }
    }
    return current;
}

}  // namespace game
