#pragma once
// Which key and which pad button each player's logical buttons answer to. The table is a
// value: GameRoot keeps the one in force (read from settings.json at start) and hands it to
// every reader of input; the controls panel edits it.
//
// Each action has one key and one button per player. Out of the box a few actions share one:
// confirm and start share player 1's Z and player 2's G, confirm and details the pad's left
// face button, and both players pause on Escape. Those actions are never read on one screen
// with different meanings. A change keeps it so: choosing a key another action has swaps the
// two keys, with every action on each of them, so no key is lost and no new pair shares one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "lumora/input.hpp"
#include "lumora/keys.hpp"

namespace game {

// The game's logical buttons.
enum class Check : unsigned char {
    Up,
    Down,
    Left,
    Right,
    Leaderboard,  // and fast-forward in a stage
    Start,
    Confirm,  // and attack in a stage
    Details,
    Back,
    Pause,
};
inline constexpr std::size_t check_count = static_cast<std::size_t>(Check::Pause) + 1;

inline constexpr std::size_t player_count = 2;

struct PlayerBindings {
    std::array<lumora::Key, check_count> keys{};
    std::array<lumora::GamepadButton, check_count> buttons{};
    bool operator==(const PlayerBindings&) const = default;

    lumora::Key key(Check check) const { return keys[static_cast<std::size_t>(check)]; }
    lumora::GamepadButton button(Check check) const {
        return buttons[static_cast<std::size_t>(check)];
    }
};

struct Bindings {
    std::array<PlayerBindings, player_count> players{};
    bool operator==(const Bindings&) const = default;

    const PlayerBindings& player(std::size_t index) const {
        return players[index < player_count ? index : player_count - 1];
    }
};

// Player 1 on the arrows with Z, X, C, V; player 2 on W, A, S, D with G, H, J, K; Escape
// pauses; each player's pad with its d-pad and face buttons.
Bindings default_bindings();

// Enter is always player 1's start, besides the key start has, and F11 flips full screen:
// neither can be given to an action.
bool reserved_key(lumora::Key key);

enum class Rebinding : std::uint8_t {
    Kept,     // the action already had it
    Changed,  // given, swapped with the actions that had it
    Refused,  // reserved, or the other player's (pause alone may share across players)
};

Rebinding rebind_key(Bindings& bindings, std::size_t player, Check action, lumora::Key key);
Rebinding rebind_button(Bindings& bindings, std::size_t player, Check action,
                        lumora::GamepadButton button);

// Whether a table read from a file keeps the rules the panel keeps: no reserved key, only
// the out-of-the-box pairs sharing an input, nothing shared across players but pause.
bool bindings_are_playable(const Bindings& bindings);

// Stable names for the settings file, independent of the language shown.
std::string_view key_name(lumora::Key key);
std::optional<lumora::Key> key_named(std::string_view name);
std::string_view button_name(lumora::GamepadButton button);
std::optional<lumora::GamepadButton> button_named(std::string_view name);
std::string_view check_name(Check check);

// The pad buttons the engine reports, in its order.
inline constexpr std::array<lumora::GamepadButton, 14> reported_buttons{
    lumora::GamepadButton::DpadUp,       lumora::GamepadButton::DpadDown,
    lumora::GamepadButton::DpadLeft,     lumora::GamepadButton::DpadRight,
    lumora::GamepadButton::North,        lumora::GamepadButton::South,
    lumora::GamepadButton::West,         lumora::GamepadButton::East,
    lumora::GamepadButton::LeftTrigger,  lumora::GamepadButton::RightTrigger,
    lumora::GamepadButton::LeftShoulder, lumora::GamepadButton::RightShoulder,
    lumora::GamepadButton::Back,         lumora::GamepadButton::Start,
};

}  // namespace game
