/*
 * Turns raw key and button state into answers about one player's checks. pressed and held differ
 * only in the snapshot query they hand to test, which applies the bindings and the pad rule for
 * both. The two free functions read the snapshot directly, one for pads pulled out and one for the
 * prompt style.
 */
#include "input_checks.hpp"

#include <algorithm>
#include <initializer_list>
#include <type_traits>

namespace game {

namespace {

using lumora::GamepadButton;
using lumora::Key;

// The checks whose use tells which device player 1 holds.
constexpr Check device_checks[] = {Check::Right, Check::Left,  Check::Up,      Check::Down,
                                   Check::Back,  Check::Start, Check::Confirm, Check::Leaderboard};

}  // namespace

template <class KeyTest, class PadTest>
bool PlayerInput::test(Check check, KeyTest key_test, PadTest pad_test) const {
    if (key_test(bindings_->key(check))) return true;
    if (check == Check::Start && player_ == 0 && key_test(Key::Enter)) return true;
    // The count is tested first, so a pad that is not connected is not asked about: with one pad,
    // player index 1 stops here because 1 < 1 is false.
    return player_ < input_->gamepad_count() && pad_test(bindings_->button(check));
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

bool uses_gamepad_prompts(const lumora::InputSnapshot& input, const Bindings& bindings,
                          bool current) {
    const PlayerBindings& one = bindings.player(0);
    for (Check check : device_checks) {
        // Only the key loop leaves start out; the pad loop below still counts the start button.
        if (check == Check::Start) continue;  // Z does both out of the box; confirm stands for it
        const Key key = one.key(check);
        if (input.key_held(key) || input.key_pressed(key)) return false;
    }
    // Reached only when none of those keys is in use, so the keyboard wins a frame in which both
    // devices are used.
    if (input.gamepad_count() > 0) {
        for (Check check : device_checks) {
            const GamepadButton button = one.button(check);
            if (input.gamepad_held(0, button) || input.gamepad_pressed(0, button)) return true;
        }
    }
    return current;
}

}  // namespace game
