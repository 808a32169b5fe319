/*
 * Holds the rules for changing and checking each player's controls, and the tables that turn keys,
 * buttons and actions into names. A binding table is an array with one input per Check, so the
 * enumeration's order ties together the defaults, the exchanges and the action names. Rebinding
 * goes through one shared exchange; keys are then also compared across players, buttons are not.
 * bindings_are_playable applies the sharing rules to a complete table, whereas a rebind relies on
 * the exchange to bring in no new sharing within one player.
 */
#include "controls/bindings.hpp"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace game {

namespace {

using lumora::GamepadButton;
using lumora::Key;

// The enumeration value is the array position, so reordering Check means reordering the default
// rows and check_names with it.
constexpr std::size_t index_of(Check check) {
    return static_cast<std::size_t>(check);
}

// The pairs that share an input out of the box, and so may go on sharing one. Confirm is read
// in a stage and on story cards, start and details only in menus.
bool may_share_key(Check a, Check b) {
    // Matches the two actions in either order, so callers need not sort them.
    const auto pair = [&](Check x, Check y) { return (a == x && b == y) || (a == y && b == x); };
    return pair(Check::Confirm, Check::Start);
}

bool may_share_button(Check a, Check b) {
    const auto pair = [&](Check x, Check y) { return (a == x && b == y) || (a == y && b == x); };
    return pair(Check::Confirm, Check::Details);
}

// The exchange both kinds of input go through: `action` takes `wanted`; if other actions had
// it, they and the actions on the old input trade places whole.
template <class Input>
Rebinding exchange(std::array<Input, check_count>& inputs, Check action, Input wanted) {
    // Copied by value, because the writes below may overwrite this slot while the old input is
    // still needed.
    const Input old = inputs[index_of(action)];
    if (old == wanted) return Rebinding::Kept;
    const bool taken = std::ranges::any_of(inputs, [&](Input input) { return input == wanted; });
    if (!taken) {
        // With the default keys, moving player one's Confirm from Z to B leaves Start on Z.
        inputs[index_of(action)] = wanted;  // leaves any partner on the old input
        return Rebinding::Changed;
    }
    // A single pass with else-if changes each slot at most once, so nothing is swapped back. If
    // player one's Up action takes Z, Up gets Z while Start and Confirm both move to the Up key.
    // Whole groups trade places, so actions that shared an input still share one and no new pair
    // arises.
    for (Input& input : inputs) {
        if (input == wanted) {
            input = old;
        } else if (input == old) {
            input = wanted;
        }
    }
    return Rebinding::Changed;
}

template <class Input, class MayShare>
bool shares_only_as_allowed(const std::array<Input, check_count>& inputs, MayShare may_share) {
    for (std::size_t a = 0; a < check_count; ++a) {
        // Starting at a + 1 visits each pair once and never compares an action with itself.
        for (std::size_t b = a + 1; b < check_count; ++b) {
            if (inputs[a] == inputs[b] && !may_share(Check(a), Check(b))) return false;
        }
    }
    return true;
}

// Across players only pause may sit on one key: any other key shared would move both heroes.
bool players_apart(const Bindings& bindings) {
    const PlayerBindings& one = bindings.players[0];
    const PlayerBindings& two = bindings.players[1];
    for (std::size_t a = 0; a < check_count; ++a) {
        // Runs over all actions, not just a + 1 onwards, because the two tables belong to
        // different players: one's Up may clash with the other's Down, and the same action on both
        // sides counts too.
        for (std::size_t b = 0; b < check_count; ++b) {
            const bool both_pause = a == index_of(Check::Pause) && b == index_of(Check::Pause);
            if (one.keys[a] == two.keys[b] && !both_pause) return false;
        }
    }
    return true;
}

// clang-format off
constexpr std::array<std::string_view, lumora::key_count> key_names{
    "A",           "B",           "C",         "D",           "E",
    "F",           "G",           "H",         "I",           "J",
    "K",           "L",           "M",         "N",           "O",
    "P",           "Q",           "R",         "S",           "T",
    "U",           "V",           "W",         "X",           "Y",
    "Z",           "0",           "1",         "2",           "3",
    "4",           "5",           "6",         "7",           "8",
    "9",           "F1",          "F2",        "F3",          "F4",
    "F5",          "F6",          "F7",        "F8",          "F9",
    "F10",         "F11",         "F12",       "Escape",      "Enter",
    "Tab",         "Backspace",   "Space",     "Insert",      "Delete",
    "Home",        "End",         "PageUp",    "PageDown",    "Up",
    "Down",        "Left",        "Right",     "LeftShift",   "RightShift",
    "LeftControl", "RightControl", "LeftAlt",  "RightAlt",    "LeftSuper",
    "RightSuper",  "Minus",       "Equals",    "LeftBracket", "RightBracket",
    "Backslash",   "Semicolon",   "Apostrophe", "Grave",      "Comma",
    "Period",      "Slash",       "CapsLock",  "ScrollLock",  "NumLock",
    "PrintScreen", "Pause",       "Menu",      "Keypad0",     "Keypad1",
    "Keypad2",     "Keypad3",     "Keypad4",   "Keypad5",     "Keypad6",
    "Keypad7",     "Keypad8",     "Keypad9",   "KeypadPeriod", "KeypadDivide",
    "KeypadMultiply", "KeypadMinus", "KeypadPlus", "KeypadEnter", "KeypadEquals",
    "F13",         "F14",         "F15",       "F16",         "F17",
    "F18",         "F19",         "F20",       "F21",         "F22",
    "F23",         "F24",         "NonUsBackslash", "Mute",   "VolumeUp",
    "VolumeDown",
};
// clang-format on
static_assert(key_names.back() == "VolumeDown" &&
                  static_cast<std::size_t>(Key::VolumeDown) + 1 == lumora::key_count,
              "one name per key, in the engine's order");

struct ButtonName {
    GamepadButton button;
    std::string_view name;
};

// Lookups search this list, so its order is free. The size comes from reported_buttons, and a list
// that is too short would still compile, with empty names at its end.
constexpr std::array<ButtonName, reported_buttons.size()> button_names{{
    {GamepadButton::DpadUp, "DpadUp"},
    {GamepadButton::DpadDown, "DpadDown"},
    {GamepadButton::DpadLeft, "DpadLeft"},
    {GamepadButton::DpadRight, "DpadRight"},
    {GamepadButton::North, "North"},
    {GamepadButton::South, "South"},
    {GamepadButton::West, "West"},
    {GamepadButton::East, "East"},
    {GamepadButton::LeftTrigger, "LeftTrigger"},
    {GamepadButton::RightTrigger, "RightTrigger"},
    {GamepadButton::LeftShoulder, "LeftShoulder"},
    {GamepadButton::RightShoulder, "RightShoulder"},
    {GamepadButton::Back, "Back"},
    {GamepadButton::Start, "Start"},
}};

constexpr std::array<std::string_view, check_count> check_names{
    "up", "down", "left", "right", "leaderboard", "start", "confirm", "details", "back", "pause",
};

}  // namespace

// These defaults pass bindings_are_playable: the players' keys meet only at Escape for pause, and
// within a player only Confirm shares, with Start on the keyboard and with Details on the pad.
// Changed defaults must keep to the same rules.
Bindings default_bindings() {
    // One row per Check, in the enumeration's order.
    constexpr std::array<Key, check_count> player_one{Key::Up, Key::Down,  Key::Left, Key::Right,
                                                      Key::C,  Key::Z,     Key::Z,    Key::V,
                                                      Key::X,  Key::Escape};
    constexpr std::array<Key, check_count> player_two{Key::W, Key::S, Key::A, Key::D, Key::J,
                                                      Key::G, Key::G, Key::K, Key::H, Key::Escape};
    constexpr std::array<GamepadButton, check_count> pad{
        GamepadButton::DpadUp,    GamepadButton::DpadDown, GamepadButton::DpadLeft,
        GamepadButton::DpadRight, GamepadButton::North,    GamepadButton::South,
        GamepadButton::West,      GamepadButton::West,     GamepadButton::East,
        GamepadButton::Start};
    return Bindings{.players = {PlayerBindings{player_one, pad}, PlayerBindings{player_two, pad}}};
}

// Consulted both when a key is rebound and when a whole table is checked, so a key added here also
// makes existing tables that use it unplayable.
bool reserved_key(Key key) {
    return key == Key::Enter || key == Key::F11;
}

Rebinding rebind_key(Bindings& bindings, std::size_t player, Check action, Key key) {
    if (player >= player_count) return Rebinding::Refused;
    // Comes before the reserved test, so asking for the key already held reports Kept, not
    // Refused.
    if (bindings.players[player].key(action) == key) return Rebinding::Kept;
    if (reserved_key(key)) return Rebinding::Refused;
    // Working on a copy leaves the caller's table untouched on refusal. From the defaults, player
    // one's Up asking for Escape would move pause to the Up key, but player two still pauses with
    // Escape, so the change is dropped.
    Bindings changed = bindings;
    const Rebinding result = exchange(changed.players[player].keys, action, key);
    // A swap can hand an action the key the other player pauses with: refused as well.
    if (!players_apart(changed)) return Rebinding::Refused;
    bindings = changed;
    return result;
}

Rebinding rebind_button(Bindings& bindings, std::size_t player, Check action,
                        GamepadButton button) {
    if (player >= player_count) return Rebinding::Refused;
    // Written in place, since no later check can refuse it; both players may use the same button,
    // as the default pads do.
    return exchange(bindings.players[player].buttons, action, button);
}

bool bindings_are_playable(const Bindings& bindings) {
    for (const PlayerBindings& player : bindings.players) {
        // Checked per player before the comparison across players, and the first broken rule ends
        // the check.
        if (std::ranges::any_of(player.keys, reserved_key)) return false;
        if (!shares_only_as_allowed(player.keys, may_share_key)) return false;
        if (!shares_only_as_allowed(player.buttons, may_share_button)) return false;
    }
    return players_apart(bindings);
}

std::string_view key_name(Key key) {
    const auto index = static_cast<std::size_t>(key);
    // A value past the table gives an empty view instead of reading out of bounds.
    return index < key_names.size() ? key_names[index] : std::string_view{};
}

std::optional<Key> key_named(std::string_view name) {
    const auto found = std::ranges::find(key_names, name);
    if (found == key_names.end()) return std::nullopt;
    // The position in the table is the key's value, which makes this the inverse of key_name.
    // Names must match exactly, including case.
    return static_cast<Key>(found - key_names.begin());
}

std::string_view button_name(GamepadButton button) {
    // The projection compares only the button member of each row; a button without a row yields an
    // empty name.
    const auto found = std::ranges::find(button_names, button, &ButtonName::button);
    return found == button_names.end() ? std::string_view{} : found->name;
}

std::optional<GamepadButton> button_named(std::string_view name) {
    const auto found = std::ranges::find(button_names, name, &ButtonName::name);
    if (found == button_names.end()) return std::nullopt;
    return found->button;
}

std::string_view check_name(Check check) {
    // Indexes without a range check, so the caller must pass a real Check value.
    return check_names[index_of(check)];
}

}  // namespace game
