#pragma once
// The line layout of label text: breaks lines at the max width and aligns them.
//
// Coordinates run right and down from the top-left corner of the layout box, in pixels at
// the font size. The layout places glyphs by their advance and kind alone; which glyph of
// the font each one shows rides along for the drawing.

#include <optional>
#include <span>
#include <vector>

#include "lumora/label.hpp"
#include "rendering/font_face.hpp"

namespace lumora {

struct LayoutSettings {
    std::optional<float> max_width;   // none: lines never break except at "\n"
    std::optional<float> max_height;  // none: the lines start at the top
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    WrapStyle wrap = WrapStyle::Word;
};

enum class GlyphKind : std::uint8_t { Visible, Space, LineBreak };

struct LayoutGlyph {
    float advance = 0.0f;
    GlyphKind kind = GlyphKind::Visible;
    std::optional<GlyphId> glyph;  // none for line breaks and control characters
};

struct PlacedGlyph {
    float x = 0.0f;         // the pen position: the glyph's bitmap starts its left bearing on
    float baseline = 0.0f;  // the baseline of the glyph's line
};

// Kept by the renderer and reset for each label, so that laying out text allocates nothing
// once its buffers have grown.
class TextLayout {
public:
    void reset(const LayoutSettings& settings, const LineMetrics& metrics);
    void append(const LayoutGlyph& glyph) { glyphs_.push_back(glyph); }
    // Places every appended glyph, one for one and in order.
    std::span<const PlacedGlyph> arrange();
    std::span<const LayoutGlyph> glyphs() const { return glyphs_; }
    std::size_t line_count() const { return line_widths_.size(); }
    // Pixels from a line's start to the end of its last visible glyph, for the widest line
    // of the last arrange: how much room the text needs to stay on its lines.
    float widest_line() const;

private:
    void break_lines();
    void align();

    LayoutSettings settings_;
    LineMetrics metrics_;
    std::vector<LayoutGlyph> glyphs_;
    std::vector<PlacedGlyph> placed_;
    std::vector<std::size_t> line_of_;  // per glyph
    std::vector<float> line_widths_;    // up to the end of each line's last visible glyph
};

// Resets the layout to the label's settings and appends its text's glyphs in the font, one
// per character. Fails with the font's error when a glyph's advance cannot be read.
Status lay_out(TextLayout& layout, ParsedFont& font, const Label& label);

}  // namespace lumora
