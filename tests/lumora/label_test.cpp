/*
 * Checks a Label's starting values and how TextLayout places glyphs. The layout tests go through
 * lay_out, which turns a string into glyphs of fixed widths, so each expected position can be
 * worked out by hand.
 */
#include "lumora/label.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "rendering/label_layout.hpp"

namespace {

using lumora::GlyphKind;
using lumora::HorizontalAlign;
using lumora::LayoutGlyph;
using lumora::LayoutSettings;
using lumora::TextLayout;
using lumora::VerticalAlign;
using lumora::WrapStyle;

TEST(Label, DefaultsAndConstructor) {
    const lumora::Label defaults;
    EXPECT_EQ(defaults.font, (lumora::FontKey{"ghosty_spooky_mister_mime_dude", 40}));
    EXPECT_EQ(defaults.visible_characters, -1);
    EXPECT_EQ(defaults.scale, 1.0f);
    EXPECT_EQ(defaults.max_width, 300.0f);
    EXPECT_FALSE(defaults.max_height);
    EXPECT_EQ(defaults.font_size, 12);
    EXPECT_EQ(defaults.color, lumora::white);
    EXPECT_TRUE(defaults.centered);
    EXPECT_TRUE(defaults.visible);
    EXPECT_EQ(defaults.horizontal_alignment, HorizontalAlign::Center);
    // Compared as numbers, so reordering the enumerators fails here even if the names still match.
    EXPECT_EQ(static_cast<int>(defaults.vertical_alignment), 1);
    EXPECT_EQ(static_cast<int>(defaults.wrap_style), 0);

    const lumora::Label made("Wave 3", {"fonts/pinch.ttf", 7}, 11);
    EXPECT_EQ(made.text, "Wave 3");
    EXPECT_EQ(made.font, (lumora::FontKey{"fonts/pinch.ttf", 7}));
    EXPECT_EQ(made.font_size, 11);
    EXPECT_EQ(made.max_width, 300.0f);
    EXPECT_EQ(made.horizontal_alignment, HorizontalAlign::Center);
}

// Lays out text in which every letter is 10 pixels wide and a space 5; lines are 20
// pixels high with the baseline 15 below their top.
struct Laid {
    // Both lists hold one entry per character of the text, spaces and line breaks included, so an
    // index into the text is also an index here.
    std::vector<float> x;
    std::vector<float> baseline;
};

Laid lay_out(std::string_view text, LayoutSettings settings) {
    TextLayout layout;
    // Settings and font measures go in first, then the glyphs in reading order; arrange comes
    // last, since alignment depends on finished lines.
    layout.reset(settings, {.ascent = 15.0f, .line_height = 20.0f});
    for (char c : text) {
        if (c == '\n') {
            layout.append({.advance = 0.0f, .kind = GlyphKind::LineBreak});
        } else if (c == ' ') {
            layout.append({.advance = 5.0f, .kind = GlyphKind::Space});
        } else {
            layout.append({.advance = 10.0f, .kind = GlyphKind::Visible});
        }
    }
    Laid laid;
    for (const auto& place : layout.arrange()) {
        laid.x.push_back(place.x);
        laid.baseline.push_back(place.baseline);
    }
    return laid;
}

TEST(TextLayout, WordWrapMovesTheWholeWordThatCrossesTheMaxWidth) {
    // "ab cd": "cd" would end at 45 > 40, so it starts the second line; the space hangs.
    const Laid laid = lay_out("ab cd", {.max_width = 40.0f});
    EXPECT_EQ(laid.x, (std::vector<float>{0, 10, 20, 0, 10}));
    EXPECT_EQ(laid.baseline, (std::vector<float>{15, 15, 15, 35, 35}));
}

TEST(TextLayout, LetterWrapAndOverlongWordsBreakBetweenLetters) {
    // "c" ends at 35 and stays; "d" would end at 45 > 40 and moves down alone.
    const Laid letters = lay_out("ab cd", {.max_width = 40.0f, .wrap = WrapStyle::Letter});
    EXPECT_EQ(letters.x, (std::vector<float>{0, 10, 20, 25, 0}));
    EXPECT_EQ(letters.baseline, (std::vector<float>{15, 15, 15, 15, 35}));

    // The six-letter word is 60 wide and fits no line, so it starts a new one and breaks after
    // every third letter. Ending exactly at 30 still fits.
    const Laid long_word = lay_out("a bcdefg", {.max_width = 30.0f});
    EXPECT_EQ(long_word.x, (std::vector<float>{0, 10, 0, 10, 20, 0, 10, 20}));
    EXPECT_EQ(long_word.baseline, (std::vector<float>{15, 15, 35, 35, 35, 55, 55, 55}));
}

TEST(TextLayout, LineBreaksAndUnboundedWidth) {
    // The line break takes index 10, so "k" is at 11.
    const Laid laid = lay_out("abcdefghij\nk", {});
    EXPECT_EQ(laid.x[9], 90.0f);
    EXPECT_EQ(laid.baseline[9], 15.0f);
    EXPECT_EQ(laid.x[11], 0.0f);
    EXPECT_EQ(laid.baseline[11], 35.0f);
}

TEST(TextLayout, AlignsEachLineWithinTheBox) {
    // Lines "abc" (30 wide, its trailing space not counted) and "d" (10 wide) in 100.
    const Laid centred =
        lay_out("abc d", {.max_width = 35.0f, .horizontal = HorizontalAlign::Center});
    // Half the space left over in 35: (35 - 30) / 2 = 2.5 for "abc" and (35 - 10) / 2 = 12.5 for
    // "d".
    EXPECT_EQ(centred.x[0], 2.5f);
    EXPECT_EQ(centred.x[4], 12.5f);
    const Laid right =
        lay_out("abc\nd", {.max_width = 100.0f, .horizontal = HorizontalAlign::Right});
    // All the space left over goes in front: 100 - 30 = 70 and 100 - 10 = 90.
    EXPECT_EQ(right.x[0], 70.0f);
    EXPECT_EQ(right.x[4], 90.0f);

    // Two lines (40 high) in a 100-high box: middle starts them 30 down, bottom 60.
    const Laid middle = lay_out("a\nb", {.max_height = 100.0f, .vertical = VerticalAlign::Middle});
    // 30 down plus the 15 to the baseline; the second line is 20 lower.
    EXPECT_EQ(middle.baseline[0], 45.0f);
    EXPECT_EQ(middle.baseline[2], 65.0f);
    const Laid bottom = lay_out("a\nb", {.max_height = 100.0f, .vertical = VerticalAlign::Bottom});
    // 60 down, one line of 20, then 15 to the baseline.
    EXPECT_EQ(bottom.baseline[2], 95.0f);
    // Without a max height there is no box to sink to the bottom of, so the text stays at the top.
    const Laid unbounded = lay_out("a", {.vertical = VerticalAlign::Bottom});
    EXPECT_EQ(unbounded.baseline[0], 15.0f);
}

}  // namespace
