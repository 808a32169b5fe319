#pragma once

#include <cstdint>

namespace lumora {

// Straight (not premultiplied) RGBA, one byte per channel.
struct Color {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
    bool operator==(const Color&) const = default;
};

inline constexpr Color white{255, 255, 255, 255};
inline constexpr Color black{0, 0, 0, 255};

}  // namespace lumora
