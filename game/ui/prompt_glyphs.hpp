#pragma once
// The keys and pad buttons a prompt shows, as the player has them bound: the drawn key caps
// and face buttons where the content has a picture of that key or button, and otherwise a
// plain cap with the key's name, which the label tables give in each language for the keys
// that have a word for a name ("Space", "Espacio").

#include <cstddef>
#include <string>

#include "controls/bindings.hpp"
#include "widgets/screen_painter.hpp"

namespace game {

// What a glyph shows: a picture of the content's, or a name on a plain cap.
struct Glyph {
    std::string sprite;  // a manifest sprite key; empty when the cap shows `name`
    std::string name;
    bool round = false;  // a pad's button rather than a key
};

Glyph key_glyph(const ResourceManifest& manifest, lumora::Key key);
Glyph button_glyph(const ResourceManifest& manifest, lumora::GamepadButton button);

// How wide a glyph is drawn: 12 px for a picture or one letter, wider for a word.
std::uint32_t glyph_width(const Glyph& glyph);

// Draws the glyph centred on `at`; a fading one with less than full alpha.
void draw_glyph(ScreenPainter& paint, const Glyph& glyph, lumora::Position at,
                std::uint8_t alpha = 255);

// Which side of a prompt stays where the 12 px picture stood when a wider cap takes its place:
// the side that faces the prompt's text.
enum class GlyphGrows : std::uint8_t { BothWays, Leftwards, Rightwards };

// The centre of a glyph that stands where a 12 px one centred on `at` would, growing as asked.
lumora::Position glyph_centre(const Glyph& glyph, lumora::Position at, GlyphGrows grows);

// The prompt for one player's action: its pad button when the screen shows pad prompts, its
// key otherwise.
Glyph prompt_glyph(const ResourceManifest& manifest, const Bindings& bindings, std::size_t player,
                   Check check, bool gamepad);
void draw_prompt(ScreenPainter& paint, const Bindings& bindings, std::size_t player, Check check,
                 bool gamepad, lumora::Position at, GlyphGrows grows = GlyphGrows::BothWays);

}  // namespace game
