/*
 * Turns letter grids into straight-alpha RGBA pixels and combines such pictures. Pixels go through
 * at and set, which share one offset calculation and check no bounds, so copying, drawing and
 * filling test each target position first and clip what falls outside. Only draw_over blends;
 * copying and filling overwrite the target, alpha included.
 */
#include "contentc/image.hpp"

#include <cstddef>

namespace contentc {

namespace {

std::size_t offset(const Image& image, int x, int y) {
    return static_cast<std::size_t>(y * image.width + x) * 4;
}

// Source over destination for straight alpha. Weights are kept ×255 so the arithmetic stays
// in integers and every platform rounds alike.
Rgba blend(Rgba below, Rgba above) {
    // White at alpha 128 over opaque black gives weights 32640 and 32385, total 65025. Each colour
    // channel becomes (255 * 32640 + 32512) / 65025 = 128, and alpha comes out at 255.
    const int above_weight = above.a * 255;
    const int below_weight = below.a * (255 - above.a);
    const int total = above_weight + below_weight;
    // Two fully transparent pixels have no weight, and the channel division below would divide by
    // zero.
    if (total == 0) return {};
    const auto channel = [&](std::uint8_t low, std::uint8_t high) {
        return static_cast<std::uint8_t>((high * above_weight + low * below_weight + total / 2) /
                                         total);
    };
    return {channel(below.r, above.r), channel(below.g, above.g), channel(below.b, above.b),
            static_cast<std::uint8_t>((total + 127) / 255)};
}

}  // namespace

Image Image::filled(int width, int height, Rgba color) {
    Image image{width, height, {}};
    image.pixels.reserve(static_cast<std::size_t>(width * height) * 4);
    for (int i = 0; i < width * height; ++i) {
        image.pixels.insert(image.pixels.end(), {color.r, color.g, color.b, color.a});
    }
    return image;
}

Rgba Image::at(int x, int y) const {
    const std::size_t i = offset(*this, x, y);
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

void Image::set(int x, int y, Rgba color) {
    const std::size_t i = offset(*this, x, y);
    pixels[i] = color.r;
    pixels[i + 1] = color.g;
    pixels[i + 2] = color.b;
    pixels[i + 3] = color.a;
}

Image paint(const Grid& grid, const Palette& palette) {
    Image image = Image::filled(grid.width, grid.height, {});
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) image.set(x, y, palette.color(grid.at(x, y)).value());
    }
    return image;
}

void copy_into(Image& target, const Image& source, int x, int y) {
    for (int sy = 0; sy < source.height; ++sy) {
        for (int sx = 0; sx < source.width; ++sx) {
            if (target.contains(x + sx, y + sy)) target.set(x + sx, y + sy, source.at(sx, sy));
        }
    }
}

void draw_over(Image& target, const Image& source, int x, int y, int scale) {
    for (int ty = 0; ty < source.height * scale; ++ty) {
        for (int tx = 0; tx < source.width * scale; ++tx) {
            if (!target.contains(x + tx, y + ty)) continue;
            // Integer division makes each source pixel fill a square block: at scale 3, tx 3 to 5
            // all read source column 1. A scale of 0 never gets here, because the loops do not
            // run.
            const Rgba above = source.at(tx / scale, ty / scale);
            target.set(x + tx, y + ty, blend(target.at(x + tx, y + ty), above));
        }
    }
}

void fill_rect(Image& target, int x, int y, int width, int height, Rgba color) {
    for (int ty = y; ty < y + height; ++ty) {
        for (int tx = x; tx < x + width; ++tx) {
            if (target.contains(tx, ty)) target.set(tx, ty, color);
        }
    }
}

}  // namespace contentc
