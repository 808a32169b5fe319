#pragma once
// RGBA8 images in memory, and PNG files to and from them.

#include <cstdint>
#include <span>
#include <vector>

#include "lumora/error.hpp"

namespace lumora {

struct Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;  // four bytes per pixel, top row first
};

// The largest side an image may have: texture sizes are 16-bit.
inline constexpr std::uint32_t largest_image_side = 65535;

// Decodes a PNG of any colour type to 8-bit RGBA; fails with the decoder's message. A header
// claiming a side longer than `max_side` (never more than largest_image_side) fails before
// any pixel memory is taken, so a few bytes cannot ask for gigabytes.
Result<Image> decode_png(std::span<const std::uint8_t> bytes,
                         std::uint32_t max_side = largest_image_side);

// Encodes an image as a PNG file's bytes.
Result<std::vector<std::uint8_t>> encode_png(const Image& image);

}  // namespace lumora
