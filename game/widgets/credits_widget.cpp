/*
 * Builds the credits as one column of labels in a world, stepping down the y axis from the game
 * title at 0, then adds the active camera. Texts are read from the manifest once, while building,
 * so a later language change does not reach a roll that is already open. Drawing only hands the
 * finished world to the graphics.
 */
#include "widgets/credits_widget.hpp"

#include "content_loading.hpp"
#include "lumora/label.hpp"
#include "widgets/screen_painter.hpp"

namespace game {

namespace {

void spawn_line(CreditsWidget& credits, const lumora::FontKey& font, std::string text, float y) {
    credits.world.spawn_with(lumora::Label(std::move(text), font, 11), lumora::Position{0, y});
}

}  // namespace

CreditsWidget open_credits(lumora::EngineHandle& handle, const ResourceManifest& manifest) {
    CreditsWidget credits;
    const lumora::FontKey font = load_font_or_die(handle, manifest, "chocolate_mono", 11);
    spawn_line(credits, font, first_label_text(manifest, "credits_title"), 0.0f);
    float top = 0.0f;
    for (const CreditSection& section : CREDIT_SECTIONS) {
        const float title_y = top - credits_title_drop;
        spawn_line(credits, font, first_label_text(manifest, section.title_label), title_y);
        // The first entry sits two steps under its title: a blank line between them.
        float k = 1.0f;
        for (std::string_view entry : section.entries) {
            spawn_line(credits, font, std::string(entry), title_y - credits_line_step * (k + 1.0f));
            k += 1.0f;
        }
        // With one entry this takes off 2 x 16 + 60 = 92: the first title stands at -80, its entry
        // at -112 and the next title at -172, 60 below that entry.
        top -= credits_line_step * static_cast<float>(section.entries.size() + 1) +
               credits_section_gap;
    }
    credits.camera =
        credits.world.spawn_with(credits_camera_start, lumora::Camera{.is_active = true});
    return credits;
}

void draw_credits(lumora::EngineHandle& handle, const CreditsWidget& credits) {
    if (auto drawn = handle.graphics().draw_world(credits.world); !drawn) {
        lumora::fatal("Unable to draw the credits", drawn.error());
    }
}

}  // namespace game
