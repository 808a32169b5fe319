/*
 * Decodes a PNG held in memory to RGBA pixels in two libpng calls, one for the header and one for
 * the pixels, with the buffer sized in between.
 */
#include "assets/png_decoder.hpp"

#include <png.h>

#include <string>

namespace lumora {

Result<RgbaImage> decode_png(std::span<const std::uint8_t> bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        std::string message = image.message;
        png_image_free(&image);
        return fail(message);
    }
    image.format = PNG_FORMAT_RGBA;
    RgbaImage decoded{image.width, image.height, {}};
    decoded.pixels.resize(PNG_IMAGE_SIZE(image));
    // A stride of 0 means tightly packed rows, top row first.
    if (!png_image_finish_read(&image, nullptr, decoded.pixels.data(), 0, nullptr)) {
        std::string message = image.message;
        png_image_free(&image);
        return fail(message);
    }
    return decoded;
}

}  // namespace lumora
