#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "lumora/error.hpp"

namespace lumora {

struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;  // RGBA8, top row first
};

// Decodes a PNG of any colour type to 8-bit RGBA; fails with the decoder's message.
Result<RgbaImage> decode_png(std::span<const std::uint8_t> bytes);

}  // namespace lumora
