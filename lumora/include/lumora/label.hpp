#pragma once
// Text on screen: a Label names its text, font and how the text is laid out and drawn.
// Graphics::draw_label draws one now; the world draw draws every Label next to a Position.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "lumora/color.hpp"
#include "lumora/font.hpp"
#include "lumora/render_components.hpp"

namespace lumora {

// Where each line sits inside the max width (with no max width, lines start at 0).
enum class HorizontalAlign : std::uint8_t { Left = 0, Center = 1, Right = 2 };
// Where the block of lines sits inside the max height (with no max height, at the top).
enum class VerticalAlign : std::uint8_t { Top = 0, Middle = 1, Bottom = 2 };
// Word: a line breaks before the word that would cross the max width (a word longer than a
// whole line breaks between letters). Letter: before the letter that would cross it.
enum class WrapStyle : std::uint8_t { Word = 0, Letter = 1 };

struct Label {
    std::string text;  // UTF-8; "\n" starts a new line
    FontKey font{"ghosty_spooky_mister_mime_dude", 40};
    std::int64_t visible_characters = -1;  // how many characters are shown; negative: all
    Vec2 offset;                           // pixels, added to the position
    float scale = 1.0f;
    float z_index = 0.0f;
    std::optional<float> max_height;          // pixels; none: unbounded
    std::optional<float> max_width = 300.0f;  // pixels; none: unbounded
    std::uint16_t font_size = 12;             // pixels; the size glyphs are rasterised at
    Color color = white;
    // The position is the top of the text; when centered (and with a max width), the
    // centre of the max width rather than its left edge.
    bool centered = true;
    bool visible = true;  // an invisible label is still laid out, and drawn transparent
    HorizontalAlign horizontal_alignment = HorizontalAlign::Center;
    VerticalAlign vertical_alignment = VerticalAlign::Middle;
    WrapStyle wrap_style = WrapStyle::Word;

    Label() = default;
    // Every other field keeps its default.
    Label(std::string shown_text, FontKey text_font, std::uint16_t pixel_size)
        : text(std::move(shown_text)), font(std::move(text_font)), font_size(pixel_size) {}
};

}  // namespace lumora
