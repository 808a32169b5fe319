#pragma once
// How each drawable kind becomes a quad on the current target.

#include "lumora/render_components.hpp"
#include "lumora/world.hpp"
#include "rendering/renderer.hpp"

namespace lumora {

// The quad of a sprite drawn at a screen position (the position is its centre when
// centered, else its bottom-left corner; the offset is added either way).
Quad sprite_quad(const Sprite& sprite, const TextureRecord& texture, Position position);

// The quad of a coloured rectangle; centring halves the size as whole numbers.
Quad color_rect_quad(const ColorRect& rect, Position position);

// A default sprite of a texture: whole, unscaled, centred, white.
Sprite plain_sprite(const TextureKey& texture, float z_index = 0.0f);

// The texture record under key, or a fatal error: the game only draws what it loaded.
const TextureRecord& texture_or_die(const AssetStore& assets, const TextureKey& key);

}  // namespace lumora
