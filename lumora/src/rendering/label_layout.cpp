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

}  // namespace

void TextLayout::reset(const LayoutSettings& settings, const LineMetrics& metrics) {
    settings_ = settings;
    metrics_ = metrics;
    glyphs_.clear();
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
