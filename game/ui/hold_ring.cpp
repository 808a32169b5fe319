/*
 * Draws hold progress as twelve dots on a dark square, lit in proportion to the fraction.
 */
#include "ui/hold_ring.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

namespace {

constexpr int dot_count = 12;
constexpr float ring_radius = 6.0f;
constexpr lumora::Color backing{0, 0, 0, 160};  // keeps the dots apart from any picture
constexpr lumora::Color filled{255, 255, 255, 255};
constexpr lumora::Color empty{90, 90, 90, 255};

}  // namespace

void draw_hold_ring(ScreenPainter& paint, lumora::Position centre, float fraction) {
    // Truncates, so 0.5 lights 6 dots, 0.99 lights 11 and only 1 lights all 12.
    const int lit = static_cast<int>(std::clamp(fraction, 0.0f, 1.0f) * dot_count);
    paint.rect(18, 18, backing, centre);
    for (int k = 0; k < dot_count; ++k) {
        // Dot 0 sits at the top; subtracting the angle runs clockwise, so dot 3 is at the right.
        const float angle = std::numbers::pi_v<float> / 2.0f -
                            2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / dot_count;
        const lumora::Position at{std::round(centre.x + ring_radius * std::cos(angle)),
                                  std::round(centre.y + ring_radius * std::sin(angle))};
        paint.rect(2, 2, k < lit ? filled : empty, at);
    }
}

}  // namespace game
