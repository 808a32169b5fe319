/*
 * Gives the menu screens one way to draw, adding the content lookup and the failure message to the
 * plain graphics calls. The image methods differ in how they find the texture and all end in
 * sprite; text and world stop the program when their draw fails. The helpers at the end turn
 * labels and numbers into strings and need no painter.
 */
#include "widgets/screen_painter.hpp"

#include "content_loading.hpp"

namespace game {

void ScreenPainter::world(const lumora::World& world) {
    if (auto drawn = graphics_.draw_world(world); !drawn) {
        lumora::fatal("Unable to draw the " + std::string(screen_), drawn.error());
    }
}

void ScreenPainter::image(std::string_view sprite_key, lumora::Position at) {
    sprite(lumora::Sprite{.texture = load_sprite_or_die(handle_, manifest_, sprite_key)}, at);
}

void ScreenPainter::image_file(std::string_view path, lumora::Position at) {
    sprite(lumora::Sprite{.texture = load_texture_file_or_die(handle_, path)}, at);
}

void ScreenPainter::image(std::string_view sprite_key, lumora::Position at, lumora::Color tint) {
    sprite(lumora::Sprite{.texture = load_sprite_or_die(handle_, manifest_, sprite_key),
                          .color = tint},
           at);
}

void ScreenPainter::sprite(const lumora::Sprite& sprite, lumora::Position at) {
    graphics_.draw_sprite(sprite, at);
}

void ScreenPainter::text(std::string shown, const TextStyle& style, lumora::Position at) {
    lumora::Label label(std::move(shown),
                        load_font_or_die(handle_, manifest_, style.font, style.size), style.size);
    label.max_width = style.max_width;
    label.horizontal_alignment = style.alignment;
    label.color = style.color;
    if (auto drawn = graphics_.draw_label(label, at); !drawn) {
        lumora::fatal("Unable to draw the " + std::string(screen_), drawn.error());
    }
}

void ScreenPainter::rect(std::uint32_t width, std::uint32_t height, lumora::Color color,
                         lumora::Position at, RectOrigin origin) {
    graphics_.draw_color_rect({.width = width,
                               .height = height,
                               .color = color,
                               .centered = origin == RectOrigin::Centre},
                              at);
}

std::string first_label_text(const ResourceManifest& manifest, std::string_view key) {
    std::vector<std::string> texts = manifest.label(key);
    if (texts.empty()) {
        lumora::fatal("Unable to show a text", {"The label " + std::string(key) + " has no text"});
    }
    // `texts` is a local list, so its first string can be moved out without touching the manifest.
    return std::move(texts.front());
}

std::string zero_padded(std::uint64_t value, std::size_t digits) {
    std::string shown = std::to_string(value);
    // The check also keeps the unsigned subtraction from wrapping when the number is longer than
    // `digits`: 7 in three places gives "007", while 1234 stays as it is.
    if (shown.size() < digits) shown.insert(0, digits - shown.size(), '0');
    return shown;
}

std::string shown_wave(std::uint64_t stored, std::size_t digits) {
    // Counted up in decimal, so that a hand-edited save's largest wave does not wrap to 0.
    std::string shown = zero_padded(stored, digits);
    // Adds one from the last digit, carrying over nines: "019" turns its 9 into 0, raises the 1
    // and returns "020".
    for (auto digit = shown.rbegin(); digit != shown.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return shown;
        }
        *digit = '0';
    }
    // Reached only when every digit was a 9: 99 in two places has become "00" and reads "100", one
    // place wider than asked for.
    return "1" + shown;
}

}  // namespace game
