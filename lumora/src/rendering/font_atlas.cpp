/*
 * Keeps a font's glyphs in one square RGBA image and mirrors that image in a texture. A new glyph
 * is rasterised, given a place by the row packer, written into the image in memory, recorded with
 * its metrics and then uploaded. If no place is left, a larger record is built from the old image
 * and swapped in along with a new texture. The image in memory is the master copy: uploads and
 * rebuilds read from it, never from the texture.
 */
#include "rendering/font_atlas.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "rendering/gl_texture.hpp"
#include "rendering/quads.hpp"

namespace lumora {

namespace {

// Writes a glyph's pixels into the atlas image: white, with the coverage as alpha.
void write_coverage(FontRecord& font, const AtlasRect& rect,
                    std::span<const std::uint8_t> coverage) {
    for (std::uint32_t row = 0; row < rect.height; ++row) {
        for (std::uint32_t column = 0; column < rect.width; ++column) {
            // Four bytes per pixel, with rows atlas_width pixels apart: in an atlas 256 wide, a
            // glyph placed at x 2, y 24 starts at byte (24 * 256 + 2) * 4 = 24584. The coverage is
            // packed tightly, so its own index steps by rect.width instead.
            const std::size_t pixel =
                (std::size_t{rect.y + row} * font.atlas_width + rect.x + column) * 4;
            font.atlas_rgba[pixel + 0] = 255;
            font.atlas_rgba[pixel + 1] = 255;
            font.atlas_rgba[pixel + 2] = 255;
            font.atlas_rgba[pixel + 3] = coverage[std::size_t{row} * rect.width + column];
        }
    }
}

// The alpha of a rectangle of the atlas image, row by row: a glyph's coverage again.
std::vector<std::uint8_t> read_coverage(const FontRecord& font, const AtlasRect& rect) {
    std::vector<std::uint8_t> coverage;
    coverage.reserve(std::size_t{rect.width} * rect.height);
    for (std::uint32_t row = 0; row < rect.height; ++row) {
        for (std::uint32_t column = 0; column < rect.width; ++column) {
            const std::size_t pixel =
                (std::size_t{rect.y + row} * font.atlas_width + rect.x + column) * 4;
            coverage.push_back(font.atlas_rgba[pixel + 3]);
        }
    }
    return coverage;
}

void record_glyph(FontRecord& font, GlyphId id, const GlyphMetrics& metrics,
                  const AtlasRect& rect) {
    // The index is the size before the push, which is the slot the glyph is about to take; with
    // the two lines swapped it would be one too high.
    font.glyph_index.emplace(id, font.glyphs.size());
    font.glyphs.push_back({id, metrics, rect});
}

// Sends one glyph's rectangle of the atlas image to the texture.
void upload_glyph(const AssetStore& assets, const FontRecord& font, const AtlasRect& rect) {
    // A glyph without ink, such as a space, is recorded for its metrics but has no pixels to send.
    if (rect.width == 0 || rect.height == 0) return;
    std::vector<std::uint8_t> rgba;
    rgba.reserve(std::size_t{rect.width} * rect.height * 4);
    for (std::uint32_t row = 0; row < rect.height; ++row) {
        const auto start = font.atlas_rgba.begin() +
                           static_cast<std::ptrdiff_t>(
                               (std::size_t{rect.y + row} * font.atlas_width + rect.x) * 4);
        rgba.insert(rgba.end(), start, start + static_cast<std::ptrdiff_t>(rect.width * 4));
    }
    update_texture_region(texture_or_die(assets, font.atlas_texture), rect.x, rect.y, rect.width,
                          rect.height, rgba);
}

// Packs every glyph of `font` and then the new one into an empty atlas of side × side;
// nothing if they do not all fit.
std::optional<FontRecord> repack(const FontRecord& font, std::uint32_t side, GlyphId id,
                                 const RasterisedGlyph& raster) {
    FontRecord grown = empty_font_record(font.key, side);
    grown.atlas_texture = font.atlas_texture;
    // Going through the glyphs in their stored order keeps each one's index; only its rectangle
    // changes.
    for (const AtlasGlyph& glyph : font.glyphs) {
        const auto rect = place_glyph(grown, glyph.rect.width, glyph.rect.height);
        if (!rect) return std::nullopt;
        write_coverage(grown, *rect, read_coverage(font, glyph.rect));
        record_glyph(grown, glyph.id, glyph.metrics, *rect);
    }
    const auto rect = place_glyph(grown, raster.metrics.width, raster.metrics.height);
    if (!rect) return std::nullopt;
    write_coverage(grown, *rect, raster.coverage);
    record_glyph(grown, id, raster.metrics, *rect);
    return grown;
}

Status grow_with(AssetStore& assets, FontRecord& font, GlyphId id, const RasterisedGlyph& raster) {
    // The atlas is square: it starts so and both sides double together.
    const std::uint32_t limit = assets.largest_texture_side();
    std::uint32_t side = font.atlas_width;
    std::optional<FontRecord> grown;
    while (!grown) {
        // From a side of 512 with a limit of 2048, this tries 1024 and 2048, then gives up at
        // 4096.
        side *= 2;
        if (side > limit) {
            return fail("The glyph atlas of " + debug_string(font.key) + " cannot grow beyond " +
                        std::to_string(limit) + " pixels");
        }
        grown = repack(font, side, id, raster);
    }
    // The texture is made before anything is replaced, so a failure here leaves the old texture
    // and the old font still matching.
    auto texture = make_texture(grown->atlas_texture, side, side, grown->atlas_rgba);
    if (!texture) return std::unexpected(texture.error());
    assets.insert_texture(grown->atlas_texture, std::move(*texture));
    font = std::move(*grown);
    return {};
}

}  // namespace

FontRecord empty_font_record(FontKey key, std::uint32_t side) {
    FontRecord font;
    // The path must be read before the next line moves the key away.
    font.atlas_texture = TextureKey(key.path);
    font.key = std::move(key);
    font.atlas_width = static_cast<std::uint16_t>(side);
    font.atlas_height = static_cast<std::uint16_t>(side);
    font.atlas_rgba.assign(std::size_t{side} * side * 4, 0);
    return font;
}

std::optional<AtlasRect> place_glyph(FontRecord& font, std::uint32_t width, std::uint32_t height) {
    AtlasRect rect{font.cursor_x, font.cursor_y, width, height};
    std::uint32_t cursor_x = font.cursor_x + width + 2;
    std::uint32_t row_height = std::max(font.row_height, height);
    // In an atlas 256 wide, with the cursor at x 240, y 2 and a row height of 20, a glyph 16 wide
    // reaches 256 and wraps to x 2, y 2 + 20 + 2 = 24. One 15 wide stays in the row.
    if (font.cursor_x + width >= font.atlas_width) {
        rect = {2, font.cursor_y + font.row_height + 2, width, height};
        cursor_x = width + 2;
        row_height = height;
    }
    // A glyph wider than a fresh row must not spill into the next row either.
    if (rect.x + width > font.atlas_width || rect.y + height > font.atlas_height) {
        return std::nullopt;
    }
    font.cursor_x = cursor_x;
    font.cursor_y = rect.y;
    font.row_height = row_height;
    return rect;
}

std::uint32_t largest_glyph_side(const AssetStore& assets) {
    // A largest side of 4096 gives 4094: placed at x 2, such a glyph ends at 4096, which
    // place_glyph() still accepts.
    return assets.largest_texture_side() - 2;
}

// The glyph must not be recorded yet: nothing here looks it up, and a second call would pack it
// again.
Status add_glyph(AssetStore& assets, FontRecord& font, ParsedFont& parsed, GlyphId glyph) {
    auto raster = parsed.rasterise(glyph, largest_glyph_side(assets));
    if (!raster) return std::unexpected(raster.error());
    const auto rect = place_glyph(font, raster->metrics.width, raster->metrics.height);
    // No upload follows on this path, since grow_with() creates the new texture from the whole
    // image.
    if (!rect) return grow_with(assets, font, glyph, *raster);
    write_coverage(font, *rect, raster->coverage);
    record_glyph(font, glyph, raster->metrics, *rect);
    upload_glyph(assets, font, *rect);
    return {};
}

}  // namespace lumora
