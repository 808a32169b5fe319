#pragma once
// GPU texture creation shared by image loads, render targets and font atlases.

#include <cstdint>
#include <span>

#include "lumora/error.hpp"
#include "lumora/texture.hpp"

namespace lumora {

// Largest side a texture may have here (and what u16 sizes can hold).
std::uint32_t max_texture_side();

// An RGBA8 texture from pixels given top row first; stored flipped so that texture
// coordinate (0, 0) is the image's bottom-left pixel. Nearest filtering, clamped.
Result<TextureRecord> make_texture(TextureKey key, std::uint32_t width, std::uint32_t height,
                                   std::span<const std::uint8_t> rgba_top_first);

// An empty RGBA8 texture to render into, clamped. Nearest filtering unless asked otherwise.
Result<TextureRecord> make_render_target(TextureKey key, std::uint32_t width, std::uint32_t height,
                                         TextureFilter filter = TextureFilter::Nearest);

// Replaces a rectangle of a texture's pixels (given top row first, rows flipped as above).
void update_texture_region(const TextureRecord& texture, std::uint32_t x, std::uint32_t y_top,
                           std::uint32_t width, std::uint32_t height,
                           std::span<const std::uint8_t> rgba_top_first);

}  // namespace lumora
