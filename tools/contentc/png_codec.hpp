#pragma once
// PNG in and out through libpng's simplified API, always as 8-bit RGBA.

#include <cstdint>
#include <span>
#include <vector>

#include "contentc/image.hpp"
#include "contentc/result.hpp"

namespace contentc {

// The same image always gives the same bytes: libpng writes no time chunk and compresses
// with its fixed default settings.
Result<std::vector<std::uint8_t>> encode_png(const Image& image);

// Any PNG colour type comes back as 8-bit RGBA. Errors carry libpng's text.
Result<Image> decode_png(std::span<const std::uint8_t> bytes);

}  // namespace contentc
