/*
 * Finds and draws the small cap that shows a player which key or button to press. prompt_glyph
 * looks up the player's binding and hands it to key_glyph or button_glyph, which answer with a
 * Glyph holding either a sprite or a name to print. draw_glyph paints the sprite, or builds a cap
 * around the name. glyph_width serves both the drawing and the placing in glyph_centre, so the two
 * agree on where a cap ends. draw_prompt runs the whole chain.
 */
#include "ui/prompt_glyphs.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace game {

namespace {

using lumora::GamepadButton;
using lumora::Key;

// The keys whose names are words, by their label in the manifest.
struct NamedKey {
    Key key;
    std::string_view label;
};

// The count must follow the list: one entry too many does not compile, while one too few leaves an
// empty entry at the end that the search would still look at.
constexpr std::array<NamedKey, 26> named_keys{{
    {Key::Escape, "keycap_escape"},
    {Key::Tab, "keycap_tab"},
    {Key::Backspace, "keycap_backspace"},
    {Key::Space, "keycap_space"},
    {Key::Insert, "keycap_insert"},
    {Key::Delete, "keycap_delete"},
    {Key::Home, "keycap_home"},
    {Key::End, "keycap_end"},
    {Key::PageUp, "keycap_page_up"},
    {Key::PageDown, "keycap_page_down"},
    {Key::LeftShift, "keycap_left_shift"},
    {Key::RightShift, "keycap_right_shift"},
    {Key::LeftControl, "keycap_left_control"},
    {Key::RightControl, "keycap_right_control"},
    {Key::LeftAlt, "keycap_left_alt"},
    {Key::RightAlt, "keycap_right_alt"},
    {Key::LeftSuper, "keycap_left_super"},
    {Key::RightSuper, "keycap_right_super"},
    {Key::CapsLock, "keycap_caps_lock"},
    {Key::ScrollLock, "keycap_scroll_lock"},
    {Key::NumLock, "keycap_num_lock"},
    {Key::PrintScreen, "keycap_print_screen"},
    {Key::Pause, "keycap_pause"},
    {Key::Menu, "keycap_menu"},
    {Key::Mute, "keycap_mute"},
    {Key::Enter, "keycap_enter"},
}};

// Keys named by the sign printed on them, the same in every language.
std::string printed_sign(Key key) {
    switch (key) {
        case Key::Up: return "↑";
        case Key::Down: return "↓";
        case Key::Left: return "←";
        case Key::Right: return "→";
        case Key::Minus: return "-";
        case Key::Equals: return "=";
        case Key::LeftBracket: return "[";
        case Key::RightBracket: return "]";
        case Key::Backslash: return "\\";
        case Key::Semicolon: return ";";
        case Key::Apostrophe: return "'";
        case Key::Grave: return "`";
        case Key::Comma: return ",";
        case Key::Period: return ".";
        case Key::Slash: return "/";
        case Key::NonUsBackslash: return "<";
        case Key::VolumeUp: return "Vol+";
        case Key::VolumeDown: return "Vol-";
        default: break;
    }
    // Letters, digits and the function keys: the name the settings file uses is the sign.
    return std::string(key_name(key));
}

// The keypad's keys: the keypad's word, then the sign.
std::optional<std::string> keypad_sign(Key key) {
    // Relies on Kp0 to Kp9 being consecutive and ascending in the Key enum, so that Kp7 minus Kp0
    // gives "7".
    const auto first = static_cast<int>(Key::Kp0);
    const auto index = static_cast<int>(key);
    if (index >= first && index <= static_cast<int>(Key::Kp9)) {
        return std::to_string(index - first);
    }
    switch (key) {
        case Key::KpDecimal: return ".";
        case Key::KpDivide: return "/";
        case Key::KpMultiply: return "*";
        case Key::KpSubtract: return "-";
        case Key::KpAdd: return "+";
        case Key::KpEqual: return "=";
        // Tells key_glyph that the key has no keypad sign. KpEnter ends here too, which is why
        // key_glyph handles it earlier.
        default: return std::nullopt;
    }
}

std::string lower(std::string_view text) {
    std::string lowered(text);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF.
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

constexpr lumora::Color cap_edge{28, 22, 36, 255};
constexpr lumora::Color key_face{232, 232, 224, 255};
constexpr lumora::Color pad_face{60, 60, 76, 255};
constexpr lumora::Color key_ink{28, 22, 36, 255};
constexpr lumora::Color key_shade{150, 150, 140, 255};

}  // namespace

// Tries the most specific look first: a sprite for one-character names, then a word from the
// manifest, the keypad forms, and last the printed sign. A key named "E" looks for the sprite
// "key_e"; if the manifest lacks it, the key goes on through the later steps.
Glyph key_glyph(const ResourceManifest& manifest, Key key) {
    // The drawn caps of the keys the game named from the start.
    if (std::string sprite = "key_" + lower(key_name(key));
        key_name(key).size() == 1 && manifest.sprites.contains(sprite)) {
        return {.sprite = std::move(sprite)};
    }
    // Must come before printed_sign, which would show these keys by their settings-file name
    // instead of the manifest's label.
    if (const auto named = std::ranges::find(named_keys, key, &NamedKey::key);
        named != named_keys.end()) {
        return {.name = first_label_text(manifest, named->label)};
    }
    // Built from two labels, the keypad's word and the one the main Enter key uses, so no label of
    // its own is needed.
    if (key == Key::KpEnter) {
        return {.name = first_label_text(manifest, "keycap_keypad") +
                        first_label_text(manifest, "keycap_enter")};
    }
    if (const auto sign = keypad_sign(key)) {
        return {.name = first_label_text(manifest, "keycap_keypad") + *sign};
    }
    return {.name = printed_sign(key)};
}

// The four face buttons have sprites; the others become round caps with a name. Only Back and
// Start take theirs from the manifest, as the rest are signs or short marks.
Glyph button_glyph(const ResourceManifest& manifest, GamepadButton button) {
    switch (button) {
        case GamepadButton::North: return {.sprite = "button_y"};
        case GamepadButton::South: return {.sprite = "button_a"};
        case GamepadButton::West: return {.sprite = "button_x"};
        case GamepadButton::East: return {.sprite = "button_b"};
        case GamepadButton::DpadUp: return {.name = "↑", .round = true};
        case GamepadButton::DpadDown: return {.name = "↓", .round = true};
        case GamepadButton::DpadLeft: return {.name = "←", .round = true};
        case GamepadButton::DpadRight: return {.name = "→", .round = true};
        case GamepadButton::LeftTrigger: return {.name = "LT", .round = true};
        case GamepadButton::RightTrigger: return {.name = "RT", .round = true};
        case GamepadButton::LeftShoulder: return {.name = "LB", .round = true};
        case GamepadButton::RightShoulder: return {.name = "RB", .round = true};
        case GamepadButton::Back:
            return {.name = first_label_text(manifest, "padcap_back"), .round = true};
        case GamepadButton::Start:
            return {.name = first_label_text(manifest, "padcap_start"), .round = true};
    }
    // Reached only by a value outside the listed buttons.
    return {.name = "?", .round = true};
}

// Gives the cap's width in three steps, so "LT" gets 18 and any name of four or more characters
// gets 34. An empty name counts as one character.
std::uint32_t glyph_width(const Glyph& glyph) {
    // Sprites count as 12 wide whatever their picture, the same as the narrowest cap.
    if (!glyph.sprite.empty()) return 12;
    // Characters, not bytes: "↑" is one sign.
    const auto letters = static_cast<std::size_t>(std::ranges::count_if(
        glyph.name, [](char c) { return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u; }));
    if (letters <= 1) return 12;
    if (letters <= 3) return 18;
    return 34;
}

void draw_glyph(ScreenPainter& paint, const Glyph& glyph, lumora::Position at, std::uint8_t alpha) {
    const auto faded = [alpha](lumora::Color color) {
        // Scales the colour's own alpha instead of replacing it. The product is worked out as an
        // int, so 255 * 255 does not overflow before the division.
        color.a = static_cast<std::uint8_t>(color.a * alpha / 255);
        return color;
    };
    if (!glyph.sprite.empty()) return paint.image(glyph.sprite, at, faded(lumora::white));
    const std::uint32_t width = glyph_width(glyph);
    paint.rect(width, 12, faded(cap_edge), at);
    // One unit smaller on each side than the rectangle beneath, which leaves the edge colour
    // showing as an outline.
    paint.rect(width - 2, 10, faded(glyph.round ? pad_face : key_face), at);
    // The strip covers the bottom two units of the face, from at.y - 5 to at.y - 3, and gives keys
    // a raised look that pad buttons lack.
    if (!glyph.round) paint.rect(width - 2, 2, faded(key_shade), {at.x, at.y - 4});
    paint.text(glyph.name,
               {.font = "pinch",
                .size = 7,
                .max_width = static_cast<float>(width),
                .color = faded(glyph.round ? lumora::white : key_ink)},
               {at.x, at.y + 5});
}

Glyph prompt_glyph(const ResourceManifest& manifest, const Bindings& bindings, std::size_t player,
                   Check check, bool gamepad) {
    const PlayerBindings& bound = bindings.player(player);
    return gamepad ? button_glyph(manifest, bound.button(check))
                   : key_glyph(manifest, bound.key(check));
}

// Shifts a wide cap so that one edge stays where a 12-wide cap would have it. At width 34, extra
// is 11: growing leftwards, the centre moves 11 left and the right edge stays at at.x + 6.
lumora::Position glyph_centre(const Glyph& glyph, lumora::Position at, GlyphGrows grows) {
    const float extra = (static_cast<float>(glyph_width(glyph)) - 12.0f) / 2.0f;
    switch (grows) {
        case GlyphGrows::BothWays: return at;
        case GlyphGrows::Leftwards: return {at.x - extra, at.y};
        case GlyphGrows::Rightwards: return {at.x + extra, at.y};
    }
    return at;
}

void draw_prompt(ScreenPainter& paint, const Bindings& bindings, std::size_t player, Check check,
                 bool gamepad, lumora::Position at, GlyphGrows grows) {
    // The same glyph is measured and drawn, so its placing fits the cap that appears.
    const Glyph glyph = prompt_glyph(paint.manifest(), bindings, player, check, gamepad);
    draw_glyph(paint, glyph, glyph_centre(glyph, at, grows));
}

}  // namespace game
