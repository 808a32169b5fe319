// Graphics::draw_label: a label's text laid out, its glyphs packed into the font's atlas
// when first shown, and one quad drawn per glyph.

#include <algorithm>
#include <cmath>

#include "lumora/graphics.hpp"
#include "rendering/font_atlas.hpp"
#include "rendering/font_face.hpp"
#include "rendering/label_layout.hpp"
#include "rendering/quads.hpp"
#include "rendering/renderer.hpp"

namespace lumora {

namespace {

// The quad of one glyph. Atlas rectangles count rows from the image's top, while textures
// are stored bottom-up: the source starts at the glyph's top row and runs downwards, as
// the quad does from the glyph's top edge.
Quad glyph_quad(const Label& label, Position position, const PlacedGlyph& place,
                const AtlasGlyph& glyph, const FontRecord& font) {
    const float atlas_width = font.atlas_width;
    const float atlas_height = font.atlas_height;
    const GlyphMetrics& metrics = glyph.metrics;
    Quad quad;
    quad.x =
        position.x + label.offset.x + (place.x + static_cast<float>(metrics.left)) * label.scale;
    quad.y = position.y + label.offset.y -
             (place.baseline - static_cast<float>(metrics.top)) * label.scale;
    quad.width = label.scale * static_cast<float>(metrics.width);
    quad.height = -label.scale * static_cast<float>(metrics.height);
    quad.source = {static_cast<float>(glyph.rect.x) / atlas_width,
                   (atlas_height - static_cast<float>(glyph.rect.y)) / atlas_height,
                   static_cast<float>(glyph.rect.width) / atlas_width,
                   -static_cast<float>(glyph.rect.height) / atlas_height};
    quad.color = label.color;
    if (!label.visible) quad.color.a = 0;
    return quad;
}

}  // namespace

Status Graphics::draw_label(const Label& label, Position position) {
    ParsedFont* parsed = assets_.find_parsed_font(label.font);
    FontRecord* font = assets_.find_font(label.font);
    if (!parsed || !font) return {};
    TextLayout& layout = renderer_.text_layout();
    if (Status laid = lay_out(layout, *parsed, label); !laid) return laid;
    const std::span<const PlacedGlyph> places = layout.arrange();
    const std::span<const LayoutGlyph> glyphs = layout.glyphs();
    const std::size_t shown =
        label.visible_characters < 0
            ? glyphs.size()
            : std::min(glyphs.size(), static_cast<std::size_t>(label.visible_characters));

    // Every glyph goes into the atlas before any quad is made: a glyph that grows the atlas
    // moves the glyphs already in it, and replaces the texture that waiting quads still use.
    bool flushed = false;
    for (std::size_t i = 0; i < shown; ++i) {
        const std::optional<GlyphId>& id = glyphs[i].glyph;
        if (!id || font->find_glyph(*id)) continue;
        if (!flushed) renderer_.before_texture_change();
        flushed = true;
        if (Status added = add_glyph(assets_, *font, *parsed, *id); !added) return added;
    }

    const TextureRecord& atlas = texture_or_die(assets_, font->atlas_texture);
    // Centred labels are placed by the middle of their max width.
    if (label.centered && label.max_width) position.x -= *label.max_width / 2.0f;
    for (std::size_t i = 0; i < shown; ++i) {
        if (!glyphs[i].glyph) continue;
        const AtlasGlyph& glyph = *font->find_glyph(*glyphs[i].glyph);
        if (glyph.rect.width == 0 || glyph.rect.height == 0) continue;
        renderer_.draw_quad(atlas, glyph_quad(label, position, places[i], glyph, *font));
    }
    return {};
}

}  // namespace lumora
