#pragma once
// How the 256 x 240 game picture sits on the window.

#include <cstdint>
#include <optional>

#include "lumora/graphics.hpp"
#include "save/save_data.hpp"

namespace game {

inline constexpr unsigned game_width = 256;
inline constexpr unsigned game_height = 240;

// The largest multiple of 0.2 that the window's fit ratio rounds to: the ratio is taken to
// tenths (halves away from zero) and an odd number of tenths drops by one.
float presentation_scale(float window_width, float window_height);

// The largest whole scale, up to the one wanted, at which the game picture fits the room;
// never below 1. The wanted scale itself when the room is unknown (0 x 0).
std::uint64_t fitting_window_scale(std::uint64_t wanted, lumora::WindowSize room);

// Sizes the window to the game picture times the largest scale up to the given one that
// fits the display, so a choice made on a large screen never pushes the picture off a
// smaller one; the choice itself is the caller's to keep. The engine centres the window.
void set_windowed_scale(lumora::Graphics& graphics, std::uint64_t scale);

// Full screen, or the window at the record's scale, as the save record says.
void apply_window_mode(lumora::Graphics& graphics, const SaveData& save);

// The window-size option a window the player sized by hand stands for: the largest whole
// scale its client area holds (1-5). None when the window has the size the option itself
// gives it on this display, so a choice larger than the display can hold is kept.
std::optional<std::uint64_t> hand_sized_window_scale(const lumora::Graphics& graphics,
                                                     const SaveData& save);

}  // namespace game
