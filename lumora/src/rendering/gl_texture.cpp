#include "rendering/gl_texture.hpp"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumora {

namespace {

// Textures are made and updated in the middle of passes (a font or image loaded on first
// use); the renderer skips binding a texture it believes bound, so put its binding back.
class KeepTextureBinding {
public:
    KeepTextureBinding() { glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound_); }
    ~KeepTextureBinding() { glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound_)); }
    KeepTextureBinding(const KeepTextureBinding&) = delete;
    KeepTextureBinding& operator=(const KeepTextureBinding&) = delete;

private:
    GLint bound_ = 0;
};

bool bgra_textures() {
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::string_view(extensions).find("GL_EXT_texture_format_BGRA8888") !=
                             std::string_view::npos;
}

// Textures are kept as BGRA where the driver offers it, the order of window surfaces: Mesa's
// software rasteriser draws axis-aligned quads that sample a BGRA texture into a BGRA target
// along a fast path of its own, several times cheaper per pixel. Render targets are BGRA for
// the same reason, and because it then clips against a guard band rather than cutting every
// triangle that crosses the target's edge. They read back and sample as RGBA would.
GLenum texture_format() {
    return bgra_textures() ? GL_BGRA_EXT : GL_RGBA;
}

// The pixels as the texture stores them: rows flipped, and red and blue swapped for BGRA.
std::vector<std::uint8_t> texture_rows(std::span<const std::uint8_t> rgba, std::uint32_t width,
                                       std::uint32_t height, GLenum format) {
    const std::size_t row = std::size_t{width} * 4;
    std::vector<std::uint8_t> rows(rgba.size());
    for (std::uint32_t y = 0; y < height; ++y) {
        std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                    rows.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    }
    if (format == GL_BGRA_EXT) {
        for (std::size_t pixel = 0; pixel < rows.size(); pixel += 4)
            std::swap(rows[pixel], rows[pixel + 2]);
    }
    return rows;
}

Result<TextureRecord> upload(TextureKey key, std::uint32_t width, std::uint32_t height,
                             GLenum format, const void* pixels, TextureFilter filter) {
    const std::uint32_t limit = max_texture_side();
    if (width == 0 || height == 0 || width > limit || height > limit) {
        return fail("Unable to create a texture of " + std::to_string(width) + " x " +
                    std::to_string(height) + " pixels for " + debug_string(key));
    }
    const KeepTextureBinding keep;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLint sampling = filter == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, sampling);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, sampling);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), static_cast<GLsizei>(width),
                 static_cast<GLsizei>(height), 0, format, GL_UNSIGNED_BYTE, pixels);
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        return fail("Unable to create a texture for " + debug_string(key) + ": GL error " +
                    std::to_string(error));
    }
    return TextureRecord(std::move(key), name, static_cast<std::uint16_t>(width),
                         static_cast<std::uint16_t>(height), filter);
}

}  // namespace

std::uint32_t max_texture_side() {
    GLint gl_limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &gl_limit);
    return std::min<std::uint32_t>(static_cast<std::uint32_t>(std::max(gl_limit, 0)), 65535u);
}

Result<TextureRecord> make_texture(TextureKey key, std::uint32_t width, std::uint32_t height,
                                   std::span<const std::uint8_t> rgba_top_first) {
    if (rgba_top_first.size() != std::size_t{width} * height * 4) {
        return fail("Pixel data for " + debug_string(key) + " does not match " +
                    std::to_string(width) + " x " + std::to_string(height) + " RGBA8");
    }
    const GLenum format = texture_format();
    const auto rows = texture_rows(rgba_top_first, width, height, format);
    return upload(std::move(key), width, height, format, rows.data(), TextureFilter::Nearest);
}

Result<TextureRecord> make_render_target(TextureKey key, std::uint32_t width, std::uint32_t height,
                                         TextureFilter filter) {
    return upload(std::move(key), width, height, texture_format(), nullptr, filter);
}

void update_texture_region(const TextureRecord& texture, std::uint32_t x, std::uint32_t y_top,
                           std::uint32_t width, std::uint32_t height,
                           std::span<const std::uint8_t> rgba_top_first) {
    // A texture keeps the format it was made with.
    const GLenum format = texture_format();
    const auto rows = texture_rows(rgba_top_first, width, height, format);
    const std::uint32_t y_bottom = texture.height() - y_top - height;
    const KeepTextureBinding keep;
    glBindTexture(GL_TEXTURE_2D, texture.gl_texture());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(x), static_cast<GLint>(y_bottom),
                    static_cast<GLsizei>(width), static_cast<GLsizei>(height), format,
                    GL_UNSIGNED_BYTE, rows.data());
}

}  // namespace lumora
