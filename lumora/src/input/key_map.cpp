/*
 * Translates SDL's physical key positions into the engine's keys from one list of pairs fixed at
 * compile time. key_bindings() hands the list out as it stands, for callers that walk all pairs,
 * while a second table derived from it lets key_from_scancode() answer with a single array read.
 * Both tables are constants, so there is no set-up call, no order of calls to keep and nothing
 * that changes while the program runs. A new key needs a row in the list; the lookup table follows
 * by itself.
 */
#include "input/key_map.hpp"

#include <array>

namespace lumora {
namespace {

// std::array deduces its length from the rows, so adding one leaves no number to edit. The order
// matters only to callers of key_bindings(), who see the rows as listed; the lookup table comes
// out the same in any order as long as no scancode appears twice. Keys with the same legend have
// separate rows, such as the 1 above the letters and the 1 of the keypad, so code that wants
// either must accept both.
constexpr std::array bindings{
    KeyBinding{SDL_SCANCODE_A, Key::A},
    KeyBinding{SDL_SCANCODE_B, Key::B},
    KeyBinding{SDL_SCANCODE_C, Key::C},
    KeyBinding{SDL_SCANCODE_D, Key::D},
    KeyBinding{SDL_SCANCODE_E, Key::E},
    KeyBinding{SDL_SCANCODE_F, Key::F},
    KeyBinding{SDL_SCANCODE_G, Key::G},
    KeyBinding{SDL_SCANCODE_H, Key::H},
    KeyBinding{SDL_SCANCODE_I, Key::I},
    KeyBinding{SDL_SCANCODE_J, Key::J},
    KeyBinding{SDL_SCANCODE_K, Key::K},
    KeyBinding{SDL_SCANCODE_L, Key::L},
    KeyBinding{SDL_SCANCODE_M, Key::M},
    KeyBinding{SDL_SCANCODE_N, Key::N},
    KeyBinding{SDL_SCANCODE_O, Key::O},
    KeyBinding{SDL_SCANCODE_P, Key::P},
    KeyBinding{SDL_SCANCODE_Q, Key::Q},
    KeyBinding{SDL_SCANCODE_R, Key::R},
    KeyBinding{SDL_SCANCODE_S, Key::S},
    KeyBinding{SDL_SCANCODE_T, Key::T},
    KeyBinding{SDL_SCANCODE_U, Key::U},
    KeyBinding{SDL_SCANCODE_V, Key::V},
    KeyBinding{SDL_SCANCODE_W, Key::W},
    KeyBinding{SDL_SCANCODE_X, Key::X},
    KeyBinding{SDL_SCANCODE_Y, Key::Y},
    KeyBinding{SDL_SCANCODE_Z, Key::Z},
    KeyBinding{SDL_SCANCODE_0, Key::Num0},
    KeyBinding{SDL_SCANCODE_1, Key::Num1},
    KeyBinding{SDL_SCANCODE_2, Key::Num2},
    KeyBinding{SDL_SCANCODE_3, Key::Num3},
    KeyBinding{SDL_SCANCODE_4, Key::Num4},
    KeyBinding{SDL_SCANCODE_5, Key::Num5},
    KeyBinding{SDL_SCANCODE_6, Key::Num6},
    KeyBinding{SDL_SCANCODE_7, Key::Num7},
    KeyBinding{SDL_SCANCODE_8, Key::Num8},
    KeyBinding{SDL_SCANCODE_9, Key::Num9},
    KeyBinding{SDL_SCANCODE_F1, Key::F1},
    KeyBinding{SDL_SCANCODE_F2, Key::F2},
    KeyBinding{SDL_SCANCODE_F3, Key::F3},
    KeyBinding{SDL_SCANCODE_F4, Key::F4},
    KeyBinding{SDL_SCANCODE_F5, Key::F5},
    KeyBinding{SDL_SCANCODE_F6, Key::F6},
    KeyBinding{SDL_SCANCODE_F7, Key::F7},
    KeyBinding{SDL_SCANCODE_F8, Key::F8},
    KeyBinding{SDL_SCANCODE_F9, Key::F9},
    KeyBinding{SDL_SCANCODE_F10, Key::F10},
    KeyBinding{SDL_SCANCODE_F11, Key::F11},
    KeyBinding{SDL_SCANCODE_F12, Key::F12},
    KeyBinding{SDL_SCANCODE_ESCAPE, Key::Escape},
    KeyBinding{SDL_SCANCODE_RETURN, Key::Enter},
    KeyBinding{SDL_SCANCODE_TAB, Key::Tab},
    KeyBinding{SDL_SCANCODE_BACKSPACE, Key::Backspace},
    KeyBinding{SDL_SCANCODE_SPACE, Key::Space},
    KeyBinding{SDL_SCANCODE_INSERT, Key::Insert},
    KeyBinding{SDL_SCANCODE_DELETE, Key::Delete},
    KeyBinding{SDL_SCANCODE_HOME, Key::Home},
    KeyBinding{SDL_SCANCODE_END, Key::End},
    KeyBinding{SDL_SCANCODE_PAGEUP, Key::PageUp},
    KeyBinding{SDL_SCANCODE_PAGEDOWN, Key::PageDown},
    KeyBinding{SDL_SCANCODE_UP, Key::Up},
    KeyBinding{SDL_SCANCODE_DOWN, Key::Down},
    KeyBinding{SDL_SCANCODE_LEFT, Key::Left},
    KeyBinding{SDL_SCANCODE_RIGHT, Key::Right},
    KeyBinding{SDL_SCANCODE_LSHIFT, Key::LeftShift},
    KeyBinding{SDL_SCANCODE_RSHIFT, Key::RightShift},
    KeyBinding{SDL_SCANCODE_LCTRL, Key::LeftControl},
    KeyBinding{SDL_SCANCODE_RCTRL, Key::RightControl},
    KeyBinding{SDL_SCANCODE_LALT, Key::LeftAlt},
    KeyBinding{SDL_SCANCODE_RALT, Key::RightAlt},
    KeyBinding{SDL_SCANCODE_LGUI, Key::LeftSuper},
    KeyBinding{SDL_SCANCODE_RGUI, Key::RightSuper},
    KeyBinding{SDL_SCANCODE_MINUS, Key::Minus},
    KeyBinding{SDL_SCANCODE_EQUALS, Key::Equals},
    KeyBinding{SDL_SCANCODE_LEFTBRACKET, Key::LeftBracket},
    KeyBinding{SDL_SCANCODE_RIGHTBRACKET, Key::RightBracket},
    KeyBinding{SDL_SCANCODE_BACKSLASH, Key::Backslash},
    KeyBinding{SDL_SCANCODE_SEMICOLON, Key::Semicolon},
    KeyBinding{SDL_SCANCODE_APOSTROPHE, Key::Apostrophe},
    KeyBinding{SDL_SCANCODE_GRAVE, Key::Grave},
    KeyBinding{SDL_SCANCODE_COMMA, Key::Comma},
    KeyBinding{SDL_SCANCODE_PERIOD, Key::Period},
    KeyBinding{SDL_SCANCODE_SLASH, Key::Slash},
    KeyBinding{SDL_SCANCODE_CAPSLOCK, Key::CapsLock},
    KeyBinding{SDL_SCANCODE_SCROLLLOCK, Key::ScrollLock},
    KeyBinding{SDL_SCANCODE_NUMLOCKCLEAR, Key::NumLock},
    KeyBinding{SDL_SCANCODE_PRINTSCREEN, Key::PrintScreen},
    KeyBinding{SDL_SCANCODE_PAUSE, Key::Pause},
    // The context-menu key beside the right Super key; SDL calls it "Application".
    KeyBinding{SDL_SCANCODE_APPLICATION, Key::Menu},
    KeyBinding{SDL_SCANCODE_KP_0, Key::Kp0},
    KeyBinding{SDL_SCANCODE_KP_1, Key::Kp1},
    KeyBinding{SDL_SCANCODE_KP_2, Key::Kp2},
    KeyBinding{SDL_SCANCODE_KP_3, Key::Kp3},
    KeyBinding{SDL_SCANCODE_KP_4, Key::Kp4},
    KeyBinding{SDL_SCANCODE_KP_5, Key::Kp5},
    KeyBinding{SDL_SCANCODE_KP_6, Key::Kp6},
    KeyBinding{SDL_SCANCODE_KP_7, Key::Kp7},
    KeyBinding{SDL_SCANCODE_KP_8, Key::Kp8},
    KeyBinding{SDL_SCANCODE_KP_9, Key::Kp9},
    KeyBinding{SDL_SCANCODE_KP_PERIOD, Key::KpDecimal},
    KeyBinding{SDL_SCANCODE_KP_DIVIDE, Key::KpDivide},
    KeyBinding{SDL_SCANCODE_KP_MULTIPLY, Key::KpMultiply},
    KeyBinding{SDL_SCANCODE_KP_MINUS, Key::KpSubtract},
    KeyBinding{SDL_SCANCODE_KP_PLUS, Key::KpAdd},
    KeyBinding{SDL_SCANCODE_KP_ENTER, Key::KpEnter},
    KeyBinding{SDL_SCANCODE_KP_EQUALS, Key::KpEqual},
    KeyBinding{SDL_SCANCODE_F13, Key::F13},
    KeyBinding{SDL_SCANCODE_F14, Key::F14},
    KeyBinding{SDL_SCANCODE_F15, Key::F15},
    KeyBinding{SDL_SCANCODE_F16, Key::F16},
    KeyBinding{SDL_SCANCODE_F17, Key::F17},
    KeyBinding{SDL_SCANCODE_F18, Key::F18},
    KeyBinding{SDL_SCANCODE_F19, Key::F19},
    KeyBinding{SDL_SCANCODE_F20, Key::F20},
    KeyBinding{SDL_SCANCODE_F21, Key::F21},
    KeyBinding{SDL_SCANCODE_F22, Key::F22},
    KeyBinding{SDL_SCANCODE_F23, Key::F23},
    KeyBinding{SDL_SCANCODE_F24, Key::F24},
    KeyBinding{SDL_SCANCODE_NONUSBACKSLASH, Key::NonUsBackslash},
    KeyBinding{SDL_SCANCODE_MUTE, Key::Mute},
    KeyBinding{SDL_SCANCODE_VOLUMEUP, Key::VolumeUp},
    KeyBinding{SDL_SCANCODE_VOLUMEDOWN, Key::VolumeDown},
};
// Stops the build when the number of rows and key_count drift apart. It compares counts alone:
// that each row names a different key rests on the list itself.
static_assert(bindings.size() == key_count, "every Key needs exactly one scancode");

// Indexed by scancode, so an event finds its key without a search.
constexpr auto keys_by_scancode = [] {
    // The braces start every slot as an empty optional, so a scancode that no row mentions already
    // answers with nothing.
    std::array<std::optional<Key>, SDL_NUM_SCANCODES> table{};
    // SDL_SCANCODE_A has the value 4, so its row puts Key::A in slot 4, while slot 0,
    // SDL_SCANCODE_UNKNOWN, stays empty. The loop runs during compilation, where a subscript past
    // the end stops the build.
    for (const KeyBinding& binding : bindings) table[binding.scancode] = binding.key;
    return table;
}();

}  // namespace

std::span<const KeyBinding> key_bindings() {
    // The span points at the constant array and copies nothing, so it stays valid for the whole
    // run and can be kept.
    return bindings;
}

std::optional<Key> key_from_scancode(SDL_Scancode scancode) {
    // Events may carry scancodes beyond the table (from newer SDL versions).
    const auto index = static_cast<std::size_t>(scancode);
    // The bound is tested before the read, so SDL_NUM_SCANCODES itself, the first value past the
    // table, gives nothing, and so does a negative value, which the cast turns into a huge index.
    // An unbound key inside the table gives nothing through its empty slot, so callers cannot tell
    // these cases apart.
    return index < keys_by_scancode.size() ? keys_by_scancode[index] : std::nullopt;
}

}  // namespace lumora
