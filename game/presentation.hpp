#pragma once
// How the 256 x 240 game picture sits on the window.

#include <cstdint>

#include "lumora/graphics.hpp"

namespace game {

inline constexpr unsigned game_width = 256;
inline constexpr unsigned game_height = 240;

// The largest multiple of 0.2 that the window's fit ratio rounds to: the ratio is taken to
// tenths (halves away from zero) and an odd number of tenths drops by one.
float presentation_scale(float window_width, float window_height);

// Sizes the window to the game picture times a whole scale.
void set_windowed_scale(lumora::Graphics& graphics, std::uint64_t scale);

}  // namespace game
