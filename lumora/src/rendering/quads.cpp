/*
 * Turns drawable components into the quads that Renderer::draw_quad batches. Sprites and sheets
 * are reduced to one shared look, so a single function sizes, scales and places both; coloured
 * rectangles take their own path with whole-number centring. The functions keep no state, and the
 * texture passed in must be the one the quad is then drawn with, since source is computed from it.
 */
#include "rendering/quads.hpp"

#include "rendering/aseprite_frame.hpp"

namespace lumora {

namespace {

// What a sprite and a sheet's current frame share on the way to a quad.
struct PartLook {
    Rect part;  // all zero: the whole texture
    Vec2 scale;
    Vec2 offset;
    float rotation = 0.0f;
    Color color = white;
    bool centered = true;
};

Quad part_quad(const PartLook& look, const TextureRecord& texture, Position position) {
    const float tw = texture.width();
    const float th = texture.height();
    const Rect& part = look.part;
    // Both sizes must be zero to mean the whole texture; a part with just one zero side gives a
    // quad of no area.
    const bool whole = part.width == 0.0f && part.height == 0.0f;
    Quad quad;
    quad.source = texture.texture_coordinates(whole ? Rect{0, 0, tw, th} : part);
    quad.width = (whole ? tw : part.width) * look.scale.x;
    quad.height = (whole ? th : part.height) * look.scale.y;
    // The offset is in target pixels and is not scaled.
    quad.x = position.x + look.offset.x;
    quad.y = position.y + look.offset.y;
    if (look.centered) {
        // A negative scale stays centred: width -10 at x 20 starts at 25 and runs back to 15.
        quad.x -= quad.width / 2.0f;
        quad.y -= quad.height / 2.0f;
    }
    quad.rotation = look.rotation;
    quad.color = look.color;
    return quad;
}

}  // namespace

Quad sprite_quad(const Sprite& sprite, const TextureRecord& texture, Position position) {
    return part_quad({sprite.target_rect, sprite.scale, sprite.offset, sprite.rotation,
                      sprite.color, sprite.centered},
                     texture, position);
}

Quad sheet_quad(const Aseprite& sheet, const TextureRecord& texture, Position position) {
    return part_quad(
        {frame_rect(sheet), sheet.scale, sheet.offset, sheet.rotation, sheet.color, sheet.centered},
        texture, position);
}

Quad color_rect_quad(const ColorRect& rect, const TextureRecord& patch, Position position) {
    Quad quad;
    quad.source = patch.texture_coordinates(
        {0.0f, 0.0f, static_cast<float>(patch.width()), static_cast<float>(patch.height())});
    quad.width = static_cast<float>(rect.width);
    quad.height = static_cast<float>(rect.height);
    quad.x = position.x + rect.offset.x;
    quad.y = position.y + rect.offset.y;
    if (rect.centered) {
        // A width of 5 at x 10 starts at 8, while a sprite that wide starts at 7.5, which
        // place_quad floors to 7.
        quad.x -= static_cast<float>(rect.width / 2);
        quad.y -= static_cast<float>(rect.height / 2);
    }
    quad.rotation = rect.rotation;
    quad.color = rect.color;
    return quad;
}

Sprite plain_sprite(const TextureKey& texture, float z_index) {
    Sprite sprite;
    sprite.texture = texture;
    sprite.z_index = z_index;
    return sprite;
}

const TextureKey& rect_texture_key(const AssetStore& assets, const Renderer& renderer) {
    // The fallback key is returned without a lookup.
    return assets.find_texture(renderer.atlas_white()) ? renderer.atlas_white()
                                                       : renderer.white_texture();
}

const TextureRecord& texture_or_die(const AssetStore& assets, const TextureKey& key) {
    const TextureRecord* texture = assets.find_texture(key);
    // fatal must not return, as the pointer is dereferenced next.
    if (!texture) fatal("Renderer", {"Unable to retrieve texture for " + debug_string(key)});
    return *texture;
}

}  // namespace lumora
