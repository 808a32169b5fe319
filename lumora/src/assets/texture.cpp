/*
 * Holds a GL texture name with its size and filter, and deletes the name when the owning record
 * goes. A record either owns its texture or, made by region(), borrows a rectangle of a page's
 * texture. Moving passes the name on and leaves 0 behind, so one deletion happens at most.
 */
#include "lumora/texture.hpp"

#include <GLES2/gl2.h>

#include <utility>

#include "lumora/error.hpp"

namespace lumora {

std::string debug_string(const TextureKey& key) {
    return "TextureKey(" + quoted(key.text()) + ")";
}

TextureRecord::TextureRecord(TextureKey key, std::uint32_t gl_texture, std::uint16_t width,
                             std::uint16_t height, TextureFilter filter)
    : key_(std::move(key)),
      gl_texture_(gl_texture),
      width_(width),
      height_(height),
      filter_(filter),
      gl_width_(width),
      gl_height_(height) {}

// The region is usable only while the page's texture lives, as it shares the name without owning
// it. The origin counts from the bottom: on a page 256 high, y_top 16 and height 32 give 256 - 16
// - 32 = 208.
TextureRecord TextureRecord::region(TextureKey key, const TextureRecord& page, std::uint16_t x,
                                    std::uint16_t y_top, std::uint16_t width,
                                    std::uint16_t height) {
    TextureRecord record(std::move(key), page.gl_texture(), width, height, page.filter());
    record.owns_texture_ = false;
    record.origin_x_ = static_cast<float>(x);
    // Pages are stored bottom row first, like every texture.
    record.origin_y_ = static_cast<float>(page.height() - y_top - height);
    record.gl_width_ = page.width();
    record.gl_height_ = page.height();
    return record;
}

TextureRecord::~TextureRecord() {
    release();
}

TextureRecord::TextureRecord(TextureRecord&& other) noexcept
    : key_(std::move(other.key_)),
      gl_texture_(std::exchange(other.gl_texture_, 0)),
      width_(other.width_),
      height_(other.height_),
      filter_(other.filter_),
      owns_texture_(other.owns_texture_),
      origin_x_(other.origin_x_),
      origin_y_(other.origin_y_),
      gl_width_(other.gl_width_),
      gl_height_(other.gl_height_) {}

TextureRecord& TextureRecord::operator=(TextureRecord&& other) noexcept {
    if (this != &other) {
        // The texture held so far must go before its name is overwritten, or nothing could delete
        // it.
        release();
        key_ = std::move(other.key_);
        gl_texture_ = std::exchange(other.gl_texture_, 0);
        width_ = other.width_;
        height_ = other.height_;
        filter_ = other.filter_;
        owns_texture_ = other.owns_texture_;
        origin_x_ = other.origin_x_;
        origin_y_ = other.origin_y_;
        gl_width_ = other.gl_width_;
        gl_height_ = other.gl_height_;
    }
    return *this;
}

void TextureRecord::release() {
    if (gl_texture_ != 0 && owns_texture_) {
        const GLuint name = gl_texture_;
        glDeleteTextures(1, &name);
    }
    // Cleared for a borrowed name too, so a second call does nothing.
    gl_texture_ = 0;
}

}  // namespace lumora
