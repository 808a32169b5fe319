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
      filter_(filter) {}

TextureRecord::~TextureRecord() {
    release();
}

TextureRecord::TextureRecord(TextureRecord&& other) noexcept
    : key_(std::move(other.key_)),
      gl_texture_(std::exchange(other.gl_texture_, 0)),
      width_(other.width_),
      height_(other.height_),
      filter_(other.filter_) {}

TextureRecord& TextureRecord::operator=(TextureRecord&& other) noexcept {
    if (this != &other) {
        release();
        key_ = std::move(other.key_);
        gl_texture_ = std::exchange(other.gl_texture_, 0);
        width_ = other.width_;
        height_ = other.height_;
        filter_ = other.filter_;
    }
    return *this;
}

void TextureRecord::release() {
    if (gl_texture_ != 0) {
        const GLuint name = gl_texture_;
        glDeleteTextures(1, &name);
        gl_texture_ = 0;
    }
}

}  // namespace lumora
