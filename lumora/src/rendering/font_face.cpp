#include "rendering/font_face.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

namespace lumora {

namespace {

// FreeType's own description of an error code, from its error table.
std::string freetype_message(FT_Error error) {
// clang-format off
#undef FTERRORS_H_
#define FT_ERROR_START_LIST switch (error) {
#define FT_ERRORDEF(e, v, s) \
    case v:                  \
        return s;
#define FT_ERROR_END_LIST }
#include FT_ERRORS_H
    // clang-format on
    return "FreeType error " + std::to_string(error);
}

// The size of the bitmap a loaded outline renders to, from its control box rounded out to
// whole pixels as the renderer does; in 64-bit arithmetic, since a hostile outline may span
// the whole coordinate range.
std::pair<std::uint64_t, std::uint64_t> bitmap_size(const FT_GlyphSlot slot) {
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return {0, 0};
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    const auto pixels = [](FT_Pos low, FT_Pos high) {
        const std::int64_t first = static_cast<std::int64_t>(low) >> 6;         // floor
        const std::int64_t last = (static_cast<std::int64_t>(high) + 63) >> 6;  // ceiling
        return static_cast<std::uint64_t>(std::max<std::int64_t>(last - first, 0));
    };
    return {pixels(box.xMin, box.xMax), pixels(box.yMin, box.yMax)};
}

}  // namespace

Result<std::unique_ptr<ParsedFont>> ParsedFont::parse(std::vector<std::uint8_t> bytes,
                                                      std::uint32_t pixel_size, std::string path) {
    std::unique_ptr<ParsedFont> font(new ParsedFont());
    font->bytes_ = std::move(bytes);
    font->path_ = std::move(path);
    if (FT_Error error = FT_Init_FreeType(&font->library_)) {
        font->library_ = nullptr;
        return fail(freetype_message(error));
    }
    if (FT_Error error =
            FT_New_Memory_Face(font->library_, font->bytes_.data(),
                               static_cast<FT_Long>(font->bytes_.size()), 0, &font->face_)) {
        font->face_ = nullptr;
        return fail(freetype_message(error));
    }
    const auto size = static_cast<std::uint16_t>(std::min<std::uint32_t>(pixel_size, UINT16_MAX));
    if (FT_Error error = FT_Set_Pixel_Sizes(font->face_, 0, size)) {
        return fail(freetype_message(error));
    }
    font->face_size_ = size;
    return font;
}

ParsedFont::~ParsedFont() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
}

std::uint32_t ParsedFont::glyph_index(char32_t character) const {
    return FT_Get_Char_Index(face_, character);
}

LineMetrics ParsedFont::line_metrics(std::uint16_t pixel_size) const {
    // Unrounded, from the font's own units, so that spacing scales smoothly with the size.
    if (face_->units_per_EM == 0) {
        const FT_Size_Metrics& sized = face_->size->metrics;
        return {static_cast<float>(sized.ascender) / 64.0f,
                static_cast<float>(sized.height) / 64.0f};
    }
    const float per_unit = static_cast<float>(pixel_size) / static_cast<float>(face_->units_per_EM);
    return {static_cast<float>(face_->ascender) * per_unit,
            static_cast<float>(face_->height) * per_unit};
}

Status ParsedFont::load(GlyphId glyph) {
    if (face_size_ != glyph.size) {
        if (FT_Error error = FT_Set_Pixel_Sizes(face_, 0, glyph.size)) {
            return fail(freetype_message(error));
        }
        face_size_ = glyph.size;
    }
    // Unhinted, as designed: pixel fonts are drawn on the pixel grid at their design size,
    // and any hinting would move their edges.
    // Outlines only, so that every bitmap comes out as 8-bit coverage. Not rendered yet: a
    // glyph is measured before it is drawn.
    if (FT_Error error =
            FT_Load_Glyph(face_, glyph.index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) {
        return fail(freetype_message(error));
    }
    return {};
}

Result<float> ParsedFont::advance(GlyphId glyph) {
    if (const auto known = advances_.find(glyph); known != advances_.end()) return known->second;
    if (Status loaded = load(glyph); !loaded) return std::unexpected(loaded.error());
    const float pixels = static_cast<float>(face_->glyph->linearHoriAdvance) / 65536.0f;
    advances_.emplace(glyph, pixels);
    return pixels;
}

Result<RasterisedGlyph> ParsedFont::rasterise(GlyphId glyph, std::uint32_t max_side) {
    if (Status loaded = load(glyph); !loaded) return std::unexpected(loaded.error());
    const FT_GlyphSlot slot = face_->glyph;
    if (FT_HAS_VERTICAL(face_) && slot->metrics.vertAdvance != 0) {
        return fail("Vertical fonts are not supported");
    }
    const auto [width, height] = bitmap_size(slot);
    if (width > max_side || height > max_side) {
        return fail("Glyph " + std::to_string(glyph.index) + " of " + lumora::quoted(path_) +
                    " at " + std::to_string(glyph.size) + " px would be " + std::to_string(width) +
                    " x " + std::to_string(height) + " pixels, more than the glyph atlas holds (" +
                    std::to_string(max_side) + " x " + std::to_string(max_side) + ")");
    }
    if (FT_Error error = FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) {
        return fail(freetype_message(error));
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows * bitmap.width != 0) {
        return fail("Unable to rasterise glyph " + std::to_string(glyph.index) +
                    " as 8-bit coverage");
    }
    RasterisedGlyph raster;
    raster.metrics = {.advance = static_cast<float>(slot->linearHoriAdvance) / 65536.0f,
                      .left = slot->bitmap_left,
                      .top = slot->bitmap_top,
                      .width = bitmap.width,
                      .height = bitmap.rows};
    raster.coverage.resize(std::size_t{bitmap.width} * bitmap.rows);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        // The pitch is negative for bitmaps stored bottom row first.
        const std::ptrdiff_t pitch = bitmap.pitch;
        const std::ptrdiff_t start =
            pitch >= 0 ? pitch * row : -pitch * static_cast<std::ptrdiff_t>(bitmap.rows - 1 - row);
        std::copy_n(bitmap.buffer + start, bitmap.width,
                    raster.coverage.begin() + static_cast<std::ptrdiff_t>(row * bitmap.width));
    }
    return raster;
}

}  // namespace lumora
