/*
 * Converts between Image pixels and PNG bytes held in memory. Both directions work through a
 * png_image description that tells libpng the size and pixel format. When a libpng call fails, it
 * leaves its reason in the description's message, which becomes the error of the Result.
 */
#include "contentc/png_codec.hpp"

#include <png.h>

#include <string>

namespace contentc {

namespace {

png_image rgba_description(int width, int height) {
    png_image description{};
    description.version = PNG_IMAGE_VERSION;
    description.width = static_cast<png_uint_32>(width);
    description.height = static_cast<png_uint_32>(height);
    description.format = PNG_FORMAT_RGBA;
    return description;
}

}  // namespace

Result<std::vector<std::uint8_t>> encode_png(const Image& image) {
    // Tested while still signed: a negative size would turn into a huge one in the cast to
    // png_uint_32.
    if (image.width <= 0 || image.height <= 0) {
        return fail("cannot write an empty image as PNG");
    }
    png_image description = rgba_description(image.width, image.height);
    // The first call measures, the second writes.
    png_alloc_size_t size = 0;
    // With a null buffer libpng only stores the needed byte count in `size`. The row stride of 0
    // means rows are packed without padding.
    if (!png_image_write_to_memory(&description, nullptr, &size, 0, image.pixels.data(), 0,
                                   nullptr)) {
        return fail(std::string("PNG encoding failed: ") + description.message);
    }
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&description, bytes.data(), &size, 0, image.pixels.data(), 0,
                                   nullptr)) {
        return fail(std::string("PNG encoding failed: ") + description.message);
    }
    bytes.resize(size);
    return bytes;
}

Result<Image> decode_png(std::span<const std::uint8_t> bytes) {
    png_image description{};
    description.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&description, bytes.data(), bytes.size())) {
        return fail(std::string("not a readable PNG: ") + description.message);
    }
    // Set after the header is read, since that step fills in the file's own format. Overwriting it
    // asks libpng to convert, and PNG_IMAGE_SIZE below then counts four bytes per pixel.
    description.format = PNG_FORMAT_RGBA;
    Image image{static_cast<int>(description.width), static_cast<int>(description.height), {}};
    image.pixels.resize(PNG_IMAGE_SIZE(description));
    if (!png_image_finish_read(&description, nullptr, image.pixels.data(), 0, nullptr)) {
        const std::string message = description.message;
        // Releases the read state libpng keeps between begin and finish; it does nothing if that
        // is already gone.
        png_image_free(&description);
        return fail("not a readable PNG: " + message);
    }
    return image;
}

}  // namespace contentc
