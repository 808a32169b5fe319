#pragma once
// How each drawable kind becomes a quad on the current target.

#include "lumora/aseprite.hpp"
#include "lumora/render_components.hpp"
#include "lumora/world.hpp"
#include "rendering/renderer.hpp"

namespace lumora {

// The quad of a sprite drawn at a screen position (the position is its centre when
// centered, else its bottom-left corner; the offset is added either way).
Quad sprite_quad(const Sprite& sprite, const TextureRecord& texture, Position position);

// The quad of a sheet's current frame, as sprite_quad gives for its frame_sprite() without
// copying the sprite.
Quad sheet_quad(const Aseprite& sheet, const TextureRecord& texture, Position position);

// The quad of a coloured rectangle drawn with a white texture; centring halves the size as
// whole numbers.
Quad color_rect_quad(const ColorRect& rect, const TextureRecord& patch, Position position);

// The texture coloured rectangles are drawn with: the white patch of the content's atlas when
// there is one, so that they join the draw calls of the sprites around them; else the store's
// own white.
const TextureKey& rect_texture_key(const AssetStore& assets, const Renderer& renderer);

// A default sprite of a texture: whole, unscaled, centred, white.
Sprite plain_sprite(const TextureKey& texture, float z_index = 0.0f);

// The texture record under key, or a fatal error: the game only draws what it loaded.
const TextureRecord& texture_or_die(const AssetStore& assets, const TextureKey& key);

}  // namespace lumora
