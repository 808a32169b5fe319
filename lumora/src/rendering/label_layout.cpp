#include "rendering/label_layout.hpp"

#include <algorithm>

namespace lumora {

namespace {

float share(HorizontalAlign align) {
    switch (align) {
        case HorizontalAlign::Left: return 0.0f;
        case HorizontalAlign::Center: return 0.5f;
        case HorizontalAlign::Right: return 1.0f;
    }
    return 0.0f;
}

float share(VerticalAlign align) {
    switch (align) {
        case VerticalAlign::Top: return 0.0f;
        case VerticalAlign::Middle: return 0.5f;
        case VerticalAlign::Bottom: return 1.0f;
    }
    return 0.0f;
}

constexpr char32_t replacement_character = 0xFFFD;

// The code point starting at text[at], moving `at` past it. A malformed sequence reads as
// one replacement character per byte, so no text can derail the layout.
char32_t next_code_point(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    const int continuation = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (continuation < 0 || lead > 0xF4 ||
        at + static_cast<std::size_t>(continuation) > text.size()) {
        return replacement_character;
    }
    char32_t code = lead & (0x3F >> continuation);
    for (int k = 0; k < continuation; ++k) {
        const auto byte = static_cast<unsigned char>(text[at + static_cast<std::size_t>(k)]);
        if ((byte & 0xC0) != 0x80) return replacement_character;
        code = (code << 6) | (byte & 0x3F);
    }
    at += static_cast<std::size_t>(continuation);
    return code;
}

// The glyph that shows a character. A character the font lacks shows as the font's
// replacement character, or its question mark, rather than its empty missing-glyph box: a
// name typed elsewhere in a script the font does not cover still reads as letters that are
// there. A space the font lacks is a plain space.
std::uint32_t shown_glyph(const ParsedFont& font, char32_t character, bool space) {
    if (const std::uint32_t glyph = font.glyph_index(character)) return glyph;
    if (space) return font.glyph_index(U' ');
    if (const std::uint32_t glyph = font.glyph_index(replacement_character)) return glyph;
    return font.glyph_index(U'?');
}

// The glyph of each character and how the layout treats it.
Result<LayoutGlyph> layout_glyph(ParsedFont& font, char32_t character, std::uint16_t size) {
    if (character == U'\n') return LayoutGlyph{.advance = 0.0f, .kind = GlyphKind::LineBreak};
    if (character < 0x20 && character != U'\t') return LayoutGlyph{.kind = GlyphKind::Space};
    const bool space = character == U' ' || character == U'\t' || character == 0x3000;
    // A tab is as wide as a space: most fonts have no glyph for it but the missing-glyph box.
    const GlyphId glyph{shown_glyph(font, character == U'\t' ? U' ' : character, space), size};
    auto advance = font.advance(glyph);
    if (!advance) return std::unexpected(advance.error());
    return LayoutGlyph{
        .advance = *advance, .kind = space ? GlyphKind::Space : GlyphKind::Visible, .glyph = glyph};
}

}  // namespace

Status lay_out(TextLayout& layout, ParsedFont& font, const Label& label) {
    layout.reset({.max_width = label.max_width,
                  .max_height = label.max_height,
                  .horizontal = label.horizontal_alignment,
                  .vertical = label.vertical_alignment,
                  .wrap = label.wrap_style},
                 font.line_metrics(label.font_size));
    for (std::size_t at = 0; at < label.text.size();) {
        auto glyph = layout_glyph(font, next_code_point(label.text, at), label.font_size);
        if (!glyph) return std::unexpected(glyph.error());
        layout.append(*glyph);
    }
    return {};
}

void TextLayout::reset(const LayoutSettings& settings, const LineMetrics& metrics) {
    settings_ = settings;
    metrics_ = metrics;
    glyphs_.clear();
}

float TextLayout::widest_line() const {
    const auto widest = std::ranges::max_element(line_widths_);
    return widest == line_widths_.end() ? 0.0f : *widest;
}

std::span<const PlacedGlyph> TextLayout::arrange() {
    break_lines();
    align();
    return placed_;
}

// Gives every glyph its line and its pen position within that line. Whitespace never
// breaks a line: it hangs past the max width at the end of the line it ends.
void TextLayout::break_lines() {
    placed_.assign(glyphs_.size(), {});
    line_of_.assign(glyphs_.size(), 0);
    std::size_t line = 0;
    std::size_t line_begin = 0;
    std::size_t word_begin = 0;
    float pen = 0.0f;
    // Moves the glyphs from `first` up to (not including) `end` to the start of a new line.
    const auto new_line_from = [&](std::size_t first, std::size_t end) {
        ++line;
        line_begin = first;
        pen = 0.0f;
        for (std::size_t k = first; k < end; ++k) {
            placed_[k].x = pen;
            line_of_[k] = line;
            pen += glyphs_[k].advance;
        }
    };
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        const LayoutGlyph& glyph = glyphs_[i];
        if (glyph.kind == GlyphKind::Visible) {
            while (settings_.max_width && pen + glyph.advance > *settings_.max_width &&
                   i > line_begin) {
                const bool whole_word =
                    settings_.wrap == WrapStyle::Word && word_begin > line_begin;
                new_line_from(whole_word ? word_begin : i, i);
            }
        }
        placed_[i].x = pen;
        line_of_[i] = line;
        pen += glyph.advance;
        if (glyph.kind == GlyphKind::LineBreak) new_line_from(i + 1, i + 1);
        if (glyph.kind != GlyphKind::Visible) word_begin = i + 1;
    }

    line_widths_.assign(line + 1, 0.0f);
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        if (glyphs_[i].kind != GlyphKind::Visible) continue;
        float& width = line_widths_[line_of_[i]];
        width = std::max(width, placed_[i].x + glyphs_[i].advance);
    }
}

void TextLayout::align() {
    const float block_height = static_cast<float>(line_count()) * metrics_.line_height;
    const float top = settings_.max_height
                          ? (*settings_.max_height - block_height) * share(settings_.vertical)
                          : 0.0f;
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        const std::size_t line = line_of_[i];
        if (settings_.max_width) {
            placed_[i].x +=
                (*settings_.max_width - line_widths_[line]) * share(settings_.horizontal);
        }
        placed_[i].baseline =
            top + static_cast<float>(line) * metrics_.line_height + metrics_.ascent;
    }
}

}  // namespace lumora
