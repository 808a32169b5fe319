#include "presentation.hpp"

#include <algorithm>
#include <cmath>

namespace game {

float presentation_scale(float window_width, float window_height) {
    const float width_ratio = window_width / static_cast<float>(game_width);
    const float height_ratio = window_height / static_cast<float>(game_height);
    const float ratio =
        std::isnan(width_ratio) ? height_ratio : std::min(width_ratio, height_ratio);
    const float tenths = std::round(ratio * 10.0f);
    const float even_tenths = std::fmod(tenths, 2.0f) == 0.0f ? tenths : tenths - 1.0f;
    return even_tenths / 10.0f;
}

void set_windowed_scale(lumora::Graphics& graphics, std::uint64_t scale) {
    graphics.set_window_size(static_cast<std::uint32_t>(game_width * scale),
                             static_cast<std::uint32_t>(game_height * scale));
}

}  // namespace game
