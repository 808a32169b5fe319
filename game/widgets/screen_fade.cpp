/*
 * Plays a transition in a small world of its own, filled by the constructor and changed only by
 * update. Sliding kinds move two panels in jumps, while the other kinds set one panel's alpha from
 * a table of five steps. Two timers run side by side: the step timer restarts after each jump, so
 * the elapsed time has to tell when a slide is over.
 */
#include "widgets/screen_fade.hpp"

#include "components/actor.hpp"
#include "lumora/render_components.hpp"

namespace game {

namespace {

lumora::ColorRect black_panel(std::uint8_t alpha) {
    lumora::ColorRect panel;
    panel.width = 500;
    panel.height = 500;
    panel.color = {0, 0, 0, alpha};
    return panel;
}

bool slides(FadeKind kind) {
    return kind == FadeKind::Closing || kind == FadeKind::Opening;
}

}  // namespace

ScreenFade::ScreenFade(FadeKind kind) : kind_(kind) {
    switch (kind) {
        case FadeKind::Closing:
            // Velocity here is pixels per jump, not per second. Up to eight jumps fit into 1.6
            // seconds, which brings this panel from x 400 to 80.
            world_.spawn_with(lumora::Position{400, 0}, Velocity{-40, 0}, black_panel(255));
            world_.spawn_with(lumora::Position{-400, 0}, Velocity{40, 0}, black_panel(255));
            break;
        case FadeKind::Opening:
            world_.spawn_with(lumora::Position{250, 0}, Velocity{40, 0}, black_panel(255));
            world_.spawn_with(lumora::Position{-250, 0}, Velocity{-40, 0}, black_panel(255));
            break;
        case FadeKind::ToBlack:
        case FadeKind::FromBlack:
            // Starts with the alpha for time 0, so a draw before the first update already shows
            // the right shade.
            world_.spawn_with(lumora::Position{0, 0}, black_panel(fade_alpha(kind, 0.0f)));
            break;
    }
}

bool ScreenFade::update(float delta) {
    elapsed_ += delta;
    step_timer_ += delta;
    if (slides(kind_)) {
        // Whole steps: a long frame still moves the panels only once.
        if (step_timer_ >= step_interval) {
            world_.each<lumora::Position, Velocity>(
                [](lumora::Entity, lumora::Position& position, const Velocity& velocity) {
                    position.x += velocity.x;
                    position.y += velocity.y;
                });
            step_timer_ = 0.0f;
        }
        return elapsed_ >= length;
    }
    // The darkening kinds never reset the step timer, so it equals the elapsed time.
    const std::uint8_t alpha = fade_alpha(kind_, step_timer_);
    world_.each<lumora::Position, lumora::ColorRect>(
        [alpha](lumora::Entity, lumora::Position&, lumora::ColorRect& panel) {
            panel.color.a = alpha;
        });
    return step_timer_ >= length;
}

std::uint8_t fade_alpha(FadeKind kind, float t) {
    static constexpr std::uint8_t to_black[] = {0, 100, 150, 200, 255};
    static constexpr std::uint8_t from_black[] = {255, 200, 150, 100, 0};
    // Five equal bands of 0.32 seconds: t = 0.4 falls in band 1, alpha 100 when darkening and 200
    // when lightening. Later times stay in band 4, so the final shade holds.
    const int band = t < 0.32f ? 0 : t < 0.64f ? 1 : t < 0.96f ? 2 : t < 1.28f ? 3 : 4;
    return kind == FadeKind::FromBlack ? from_black[band] : to_black[band];
}

}  // namespace game
