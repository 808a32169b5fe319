/*
 * Computes scales for the game picture and sizes the window by them. The window functions share
 * fitting_window_scale, so what is set and what is later compared follow the same rule.
 */
#include "presentation.hpp"

#include <algorithm>
#include <cmath>

namespace game {

float presentation_scale(float window_width, float window_height) {
    const float width_ratio = window_width / static_cast<float>(game_width);
    const float height_ratio = window_height / static_cast<float>(game_height);
    // Only the width needs the NaN test: std::min returns its first argument when a comparison
    // with NaN fails.
    const float ratio =
        std::isnan(width_ratio) ? height_ratio : std::min(width_ratio, height_ratio);
    // A 1000 x 700 window has ratios 3.91 and 2.92; the smaller gives 29 tenths, which drops to
    // 28, so 2.8.
    const float tenths = std::round(ratio * 10.0f);
    const float even_tenths = std::fmod(tenths, 2.0f) == 0.0f ? tenths : tenths - 1.0f;
    return even_tenths / 10.0f;
}

std::uint64_t fitting_window_scale(std::uint64_t wanted, lumora::WindowSize room) {
    if (room == lumora::WindowSize{}) return std::max<std::uint64_t>(wanted, 1);
    const std::uint64_t fits =
        std::min(std::uint64_t{room.width} / game_width, std::uint64_t{room.height} / game_height);
    // A room smaller than the picture divides to 0 and is raised to 1. The upper bound is kept at
    // 1 or more because clamp needs its bounds in order.
    return std::clamp<std::uint64_t>(fits, 1, std::max<std::uint64_t>(wanted, 1));
}

void set_windowed_scale(lumora::Graphics& graphics, std::uint64_t scale) {
    const std::uint64_t fitted = fitting_window_scale(scale, graphics.largest_window_size());
    graphics.set_window_size(static_cast<std::uint32_t>(game_width * fitted),
                             static_cast<std::uint32_t>(game_height * fitted));
}

void apply_window_mode(lumora::Graphics& graphics, const SaveData& save) {
    graphics.set_fullscreen(save.fullscreen);
    if (!save.fullscreen) set_windowed_scale(graphics, effective_window_scale(save));
}

std::optional<std::uint64_t> hand_sized_window_scale(const lumora::Graphics& graphics,
                                                     const SaveData& save) {
    const std::uint64_t held = fitting_window_scale(largest_window_scale, graphics.windowed_size());
    const std::uint64_t given =
        fitting_window_scale(effective_window_scale(save), graphics.largest_window_size());
    // With a recorded scale of 4 on a display that fits 3, a 768 x 720 window gives 3 on both
    // sides, and the 4 stays.
    if (held == given) return std::nullopt;
    return held;
}

}  // namespace game
