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

// Decodes a PNG of any colour type to 8-bit RGBA; fails with the decoder's message.
Result<Image> decode_png(std::span<const std::uint8_t> bytes);

// Encodes an image as a PNG file's bytes.
Result<std::vector<std::uint8_t>> encode_png(const Image& image);

}  // namespace lumora
