#include <png.h>

#include <string>

#include "lumora/image.hpp"

namespace lumora {

Result<Image> decode_png(std::span<const std::uint8_t> bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        std::string message = image.message;
        png_image_free(&image);
        return fail(message);
    }
    image.format = PNG_FORMAT_RGBA;
    Image decoded{image.width, image.height, {}};
    decoded.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, decoded.rgba.data(), 0, nullptr)) {
        std::string message = image.message;
        png_image_free(&image);
        return fail(message);
    }
    return decoded;
}

Result<std::vector<std::uint8_t>> encode_png(const Image& source) {
    if (source.rgba.size() != std::size_t{source.width} * source.height * 4) {
        return fail("The image's pixels do not match its size");
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = source.width;
    image.height = source.height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, source.rgba.data(), 0, nullptr)) {
        return fail(image.message);
    }
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, source.rgba.data(), 0,
                                   nullptr)) {
        return fail(image.message);
    }
    bytes.resize(size);
    return bytes;
}

}  // namespace lumora
