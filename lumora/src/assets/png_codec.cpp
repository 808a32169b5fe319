/*
 * Converts between PNG bytes and 8-bit RGBA images in memory, through libpng's simplified API.
 * Decoding reads the header, checks the size it claims, and only then allocates and unpacks the
 * pixels. Encoding runs the writer twice, first to learn the size and then to fill the buffer.
 */
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "lumora/image.hpp"

namespace lumora {

namespace {

constexpr std::size_t rgba_bytes = 4;

std::string size_text(std::uint32_t width, std::uint32_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// The decoder fills whatever the header asks for, and libpng's own buffer-size macro counts in
// 32 bits: both are checked here, before the buffer exists.
Result<std::size_t> checked_pixel_bytes(std::uint32_t width, std::uint32_t height,
                                        std::uint32_t max_side) {
    const std::uint32_t limit = std::min(max_side, largest_image_side);
    if (width > limit || height > limit) {
        return fail("PNG image of " + size_text(width, height) +
                    " pixels exceeds the largest texture, " + size_text(limit, limit));
    }
    // Computed in size_t: a width of 100 gives 400 bytes.
    const std::size_t row = std::size_t{width} * rgba_bytes;
    // decode_png passes the row length to libpng as a png_int_32, so it must fit one. The division
    // tests row * height for overflow without computing it, and a zero height must not reach it.
    if (row > static_cast<std::size_t>(std::numeric_limits<png_int_32>::max()) ||
        (height != 0 && row > std::numeric_limits<std::size_t>::max() / height)) {
        return fail("PNG image of " + size_text(width, height) + " pixels is too large to hold");
    }
    return row * height;
}

}  // namespace

Result<Image> decode_png(std::span<const std::uint8_t> bytes, std::uint32_t max_side) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        std::string message = image.message;
        png_image_free(&image);
        return fail(message);
    }
    // Set after the header is read, since that call fills in the file's own format; libpng then
    // converts to this one.
    image.format = PNG_FORMAT_RGBA;
    const auto size = checked_pixel_bytes(image.width, image.height, max_side);
    if (!size) {
        // The read has begun but won't be finished, so libpng's state must be freed here.
        png_image_free(&image);
        return std::unexpected(size.error());
    }
    Image decoded{image.width, image.height, {}};
    decoded.rgba.resize(*size);
    // A positive stride puts the top row first.
    const auto row_stride = static_cast<png_int_32>(std::size_t{image.width} * rgba_bytes);
    if (!png_image_finish_read(&image, nullptr, decoded.rgba.data(), row_stride, nullptr)) {
        std::string message = image.message;
        png_image_free(&image);
        return fail(message);
    }
    return decoded;
}

Result<std::vector<std::uint8_t>> encode_png(const Image& source) {
    // libpng gets a bare pointer and would read past a buffer that is too short. A 2 x 3 image
    // needs 24 bytes.
    if (source.rgba.size() != std::size_t{source.width} * source.height * 4) {
        return fail("The image's pixels do not match its size");
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = source.width;
    image.height = source.height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer, this only stores the needed size in `size`.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, source.rgba.data(), 0, nullptr)) {
        return fail(image.message);
    }
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, source.rgba.data(), 0,
                                   nullptr)) {
        return fail(image.message);
    }
    // The second call sets `size` to the bytes really written.
    bytes.resize(size);
    return bytes;
}

}  // namespace lumora
