#include "lumora/font.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumora/label.hpp"
#include "lumora/world.hpp"
#include "support/gpu_fixture.hpp"
#include "support/pixel_truetype.hpp"

namespace {

using lumora::AtlasRect;
using lumora::Color;
using lumora::FontKey;
using lumora::Label;
using lumora::Position;
using testing::HasSubstr;

constexpr Color background{10, 20, 30, 255};
constexpr Color yellow{255, 200, 0, 255};
constexpr const char* font_path = "fonts/pixel.ttf";

// The test font is drawn in pixels of 1/8 em: at size 8k each font pixel is k × k pixels.
class Fonts : public test_support::GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        workdir.write_asset(font_path,
                            test_support::build_pixel_font(test_support::test_pixel_font()));
        auto target = assets->create_render_target(lumora::TextureKey("target"), 256, 240);
        ASSERT_TRUE(target);
        target_ = *target;
    }

    FontKey load(std::uint32_t size = 8) {
        auto key = lumora::load_font(*assets, font_path, size);
        EXPECT_TRUE(key) << key.error().message;
        return *key;
    }

    // A label whose text starts at `position` and runs right and down from it.
    static Label left_aligned(std::string text, FontKey font, std::uint16_t size) {
        Label label(std::move(text), std::move(font), size);
        label.horizontal_alignment = lumora::HorizontalAlign::Left;
        label.centered = false;
        label.color = yellow;
        return label;
    }

    lumora::Image draw(const Label& label, Position position) {
        auto g = graphics();
        EXPECT_TRUE(g.begin_texture(target_));
        const lumora::Status drawn = g.draw_label(label, position);
        EXPECT_TRUE(drawn) << drawn.error().message;
        g.render_texture();
        auto image = g.read_pixels(target_);
        EXPECT_TRUE(image);
        return *image;
    }

    static Color at(const lumora::Image& image, std::uint32_t x, std::uint32_t y_from_bottom) {
        const std::size_t i = ((image.height - 1 - y_from_bottom) * image.width + x) * 4;
        return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
    }

    // The leftmost and rightmost columns holding a pixel other than the background.
    static std::pair<int, int> ink_columns(const lumora::Image& image) {
        int first = -1;
        int last = -1;
        for (std::uint32_t y = 0; y < image.height; ++y) {
            for (std::uint32_t x = 0; x < image.width; ++x) {
                if (at(image, x, y) == background) continue;
                if (first < 0 || static_cast<int>(x) < first) first = static_cast<int>(x);
                last = std::max(last, static_cast<int>(x));
            }
        }
        return {first, last};
    }

    // The rectangles of the font's glyphs in the order they entered the atlas.
    std::vector<AtlasRect> atlas_rects(const FontKey& key) const {
        std::vector<AtlasRect> rects;
        for (const auto& glyph : assets->find_font(key)->glyphs) rects.push_back(glyph.rect);
        return rects;
    }

    lumora::TextureKey target_;
};

TEST_F(Fonts, LoadingTheSameFileAndSizeTwiceParsesOnce) {
    const FontKey first = load(8);
    const std::size_t reads = assets->file_reads();
    const FontKey again = load(8);
    EXPECT_EQ(again, first);
    EXPECT_EQ(assets->file_reads(), reads);

    const lumora::FontRecord* font = assets->find_font(first);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->atlas_texture, lumora::TextureKey(font_path));
    EXPECT_EQ(font->atlas_width, 512);
    EXPECT_EQ(font->atlas_height, 512);
    EXPECT_TRUE(font->glyphs.empty());
    const lumora::TextureRecord* atlas = assets->find_texture(font->atlas_texture);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->width(), 512);
}

TEST_F(Fonts, AnotherSizeOfTheSameFileSharesItsAtlas) {
    const FontKey small = load(8);
    const std::size_t reads = assets->file_reads();
    const std::size_t textures = assets->texture_count();
    const FontKey large = load(16);
    EXPECT_NE(large, small);
    EXPECT_EQ(assets->find_font(large), assets->find_font(small));
    EXPECT_EQ(assets->file_reads(), reads);
    EXPECT_EQ(assets->texture_count(), textures);

    // Both keys draw, from the one atlas the texture under the path holds.
    draw(left_aligned("a", small, 8), {10, 100});
    const lumora::Image image = draw(left_aligned("a", large, 8), {10, 100});
    EXPECT_EQ(at(image, 10, 95), yellow);
}

TEST_F(Fonts, FailedLoadsLeaveNothingBehind) {
    auto missing = lumora::load_font(*assets, "fonts/none.ttf", 8);
    ASSERT_FALSE(missing);
    EXPECT_THAT(missing.error().message, HasSubstr("No such file"));
    EXPECT_EQ(assets->find_texture(lumora::TextureKey("fonts/none.ttf")), nullptr);

    workdir.write_asset("fonts/garbage.ttf", std::string(1024, 'x'));
    auto garbage = lumora::load_font(*assets, "fonts/garbage.ttf", 8);
    ASSERT_FALSE(garbage);
    EXPECT_EQ(garbage.error().message,
              "Unable to parse font \"fonts/garbage.ttf\": unknown file format");
    EXPECT_EQ(assets->find_font({"fonts/garbage.ttf", 8}), nullptr);
    EXPECT_EQ(assets->find_parsed_font({"fonts/garbage.ttf", 8}), nullptr);
    EXPECT_EQ(assets->find_texture(lumora::TextureKey("fonts/garbage.ttf")), nullptr);
}

TEST_F(Fonts, GlyphsArePackedInRowsOfTheAtlas) {
    // At size 160 a font pixel is 20 pixels: e 100 × 60, c 80 × 60, d 60 × 100, a 60 × 60,
    // W 100 × 100, f 40 × 100, then L (60 wide) no longer fits before x = 512.
    const FontKey key = load();
    draw(left_aligned("ecdaWfL", key, 160), {0, 239});
    EXPECT_EQ(atlas_rects(key), (std::vector<AtlasRect>{{0, 0, 100, 60},
                                                        {102, 0, 80, 60},
                                                        {184, 0, 60, 100},
                                                        {246, 0, 60, 60},
                                                        {308, 0, 100, 100},
                                                        {410, 0, 40, 100},
                                                        {2, 102, 60, 100}}));
    // The atlas image holds the L upright: its foot is the bottom row, its stem the left.
    const lumora::FontRecord& font = *assets->find_font(key);
    const auto alpha = [&](std::uint32_t x, std::uint32_t y) {
        return font.atlas_rgba[(std::size_t{y} * font.atlas_width + x) * 4 + 3];
    };
    EXPECT_EQ(alpha(2 + 59, 102 + 99), 255);  // foot, right end
    EXPECT_EQ(alpha(2, 102), 255);            // stem, top
    EXPECT_EQ(alpha(2 + 59, 102), 0);         // top right
    EXPECT_EQ(font.cursor_x, 62u);
    EXPECT_EQ(font.row_height, 100u);
}

TEST_F(Fonts, FullAtlasDoublesAndKeepsItsGlyphsInOrder) {
    const FontKey key = load();
    const Label small = left_aligned("ab", key, 8);
    const lumora::Image before = draw(small, {10, 100});

    // At size 400 a font pixel is 50 pixels: the fifth glyph, e, finds no room in 512.
    draw(left_aligned("WdLce", key, 400), {0, 239});
    const lumora::FontRecord& font = *assets->find_font(key);
    EXPECT_EQ(font.atlas_width, 1024);
    EXPECT_EQ(assets->find_texture(font.atlas_texture)->width(), 1024);
    // a and b (size 8) came first and are packed first again; everything fits one row now.
    EXPECT_EQ(atlas_rects(key), (std::vector<AtlasRect>{{0, 0, 3, 3},
                                                        {5, 0, 1, 5},
                                                        {8, 0, 250, 250},
                                                        {260, 0, 150, 250},
                                                        {412, 0, 150, 250},
                                                        {564, 0, 200, 150},
                                                        {766, 0, 250, 150}}));
    EXPECT_EQ(font.glyphs[6].id.size, 400);

    const lumora::Image after = draw(small, {10, 100});
    EXPECT_EQ(after.rgba, before.rgba);
}

TEST_F(Fonts, GlyphIsDrawnUprightBelowThePosition) {
    // At size 16: ascent 14, L is 6 × 10 with its top 10 above the baseline, so it spans
    // rows 86 to 95 below a position at y = 100.
    const lumora::Image image = draw(left_aligned("L", load(), 16), {10.6f, 100.2f});
    for (std::uint32_t x = 10; x < 16; ++x) EXPECT_EQ(at(image, x, 86), yellow) << x;
    EXPECT_EQ(at(image, 16, 86), background);
    EXPECT_EQ(at(image, 9, 86), background);
    EXPECT_EQ(at(image, 10, 95), yellow);
    EXPECT_EQ(at(image, 12, 95), background);
    EXPECT_EQ(at(image, 10, 96), background);
    EXPECT_EQ(at(image, 10, 85), background);
}

TEST_F(Fonts, VisibleCharactersLimitWhatIsDrawn) {
    const FontKey key = load();
    Label first_three = left_aligned("abcdefg", key, 16);
    first_three.visible_characters = 3;
    const lumora::Image limited = draw(first_three, {20, 100});
    EXPECT_EQ(limited.rgba, draw(left_aligned("abc", key, 16), {20, 100}).rgba);
    EXPECT_NE(limited.rgba, draw(left_aligned("abcdefg", key, 16), {20, 100}).rgba);
    EXPECT_EQ(assets->find_font(key)->glyphs.size(), 7u);

    Label none = first_three;
    none.visible_characters = 0;
    EXPECT_EQ(ink_columns(draw(none, {20, 100})).first, -1);
}

TEST_F(Fonts, InvisibleLabelIsLaidOutButLeavesNoMark) {
    const FontKey key = load();
    Label hidden = left_aligned("abc", key, 16);
    hidden.visible = false;
    EXPECT_EQ(ink_columns(draw(hidden, {20, 100})).first, -1);
    EXPECT_EQ(assets->find_font(key)->glyphs.size(), 3u);
}

TEST_F(Fonts, DefaultLabelIsCentredOnItsPosition) {
    const Label label("abcdefg", load(), 16);
    const auto [first, last] = ink_columns(draw(label, {128, 120}));
    ASSERT_GE(first, 0);
    // The line's advance ends one font pixel (2 pixels) past its last ink.
    EXPECT_NEAR((first + last + 1) / 2.0, 128.0 - 1.0, 0.5);
}

// A name typed in a script the font does not cover (or an emoji put in by hand) shows as
// the font's replacement character, or failing that its question mark, never as its empty
// missing-glyph box; a space it lacks stays a space.
TEST_F(Fonts, CharactersTheFontLacksShowItsFallbackGlyph) {
    struct Case {
        const char* path;
        std::vector<test_support::PixelGlyph> extra;
        std::string looks_like;  // what the unknown characters draw as
    };
    const std::vector<Case> cases{
        {"fonts/question.ttf", {{U'?', {"###", "..#", ".##", "...", ".#."}}}, "a??b"},
        {"fonts/replacement.ttf",
         {{U'?', {"###", "..#", ".##", "...", ".#."}}, {0xFFFD, {"#.#", ".#.", "#.#"}}},
         "a\xEF\xBF\xBD\xEF\xBF\xBD"
         "b"},
    };
    for (const Case& c : cases) {
        test_support::PixelFont font = test_support::test_pixel_font();
        font.glyphs.insert(font.glyphs.end(), c.extra.begin(), c.extra.end());
        workdir.write_asset(c.path, test_support::build_pixel_font(font));
        auto key = lumora::load_font(*assets, c.path, 16);
        ASSERT_TRUE(key) << key.error().message;
        // A CJK letter and an emoji, then an ideographic space the font lacks.
        const lumora::Image unknown = draw(left_aligned("a\xE5\x90\x8D\xF0\x9F\x98\x80"
                                                        "b",
                                                        *key, 16),
                                           {20, 100});
        EXPECT_EQ(unknown.rgba, draw(left_aligned(c.looks_like, *key, 16), {20, 100}).rgba)
            << c.path;
        EXPECT_EQ(draw(left_aligned("a\xE3\x80\x80"
                                    "b",
                                    *key, 16),
                       {20, 100})
                      .rgba,
                  draw(left_aligned("a b", *key, 16), {20, 100}).rgba)
            << c.path;
    }
}

TEST_F(Fonts, LabelOfAFontNeverLoadedDrawsNothing) {
    const Label label("abc", {"fonts/never.ttf", 8}, 16);
    EXPECT_EQ(ink_columns(draw(label, {128, 120})).first, -1);
}

TEST_F(Fonts, VerticalFontsAreRefusedWhenDrawn) {
    test_support::PixelFont vertical = test_support::test_pixel_font();
    vertical.vertical_metrics = true;
    workdir.write_asset("fonts/vertical.ttf", test_support::build_pixel_font(vertical));
    auto key = lumora::load_font(*assets, "fonts/vertical.ttf", 8);
    ASSERT_TRUE(key) << key.error().message;
    auto g = graphics();
    ASSERT_TRUE(g.begin_texture(target_));
    const lumora::Status drawn = g.draw_label(Label("a", *key, 8), {128, 120});
    g.render_texture();
    ASSERT_FALSE(drawn);
    EXPECT_EQ(drawn.error().message, "Vertical fonts are not supported");
    EXPECT_TRUE(assets->find_font(*key)->glyphs.empty());
}

TEST_F(Fonts, GlyphLargerThanTheAtlasCanHoldIsRefusedNamingTheFont) {
    const FontKey key = load();
    // At size 6600 a font pixel is 825 pixels, and W, five font pixels square, 4125: more than
    // an atlas within the texture budget (4096) holds.
    auto g = graphics();
    ASSERT_TRUE(g.begin_texture(target_));
    const lumora::Status drawn = g.draw_label(left_aligned("W", key, 6600), {0, 239});
    g.render_texture();
    ASSERT_FALSE(drawn);
    EXPECT_EQ(drawn.error().message,
              "Glyph 9 of \"fonts/pixel.ttf\" at 6600 px would be "
              "4125 x 4125 pixels, more than the glyph atlas holds (4094 x 4094)");
    const lumora::FontRecord& font = *assets->find_font(key);
    EXPECT_TRUE(font.glyphs.empty());
    EXPECT_EQ(font.atlas_width, lumora::initial_atlas_side);

    // The font is as good as before at a size the atlas holds.
    EXPECT_NE(ink_columns(draw(left_aligned("W", key, 8), {10, 100})).first, -1);
}

TEST_F(Fonts, WorldDrawsLabelsLastAndStopsAtOneThatFails) {
    lumora::World world;
    world.spawn_with(lumora::Camera{.offset = {}, .zoom = 1, .centered = false, .is_active = true},
                     Position{});
    Label label = left_aligned("#", load(), 8);  // a 4 × 5 block
    world.spawn_with(label, Position{10, 100});
    lumora::ColorRect cover{.offset = {},
                            .width = 40,
                            .height = 40,
                            .rotation = 0,
                            .z_index = 0,
                            .color = {0, 0, 255, 255},
                            .centered = false};
    world.spawn_with(cover, Position{0, 80});
    auto g = graphics();
    ASSERT_TRUE(g.begin_texture(target_));
    ASSERT_TRUE(g.draw_world(world));
    g.render_texture();
    auto image = g.read_pixels(target_);
    ASSERT_TRUE(image);
    EXPECT_EQ(at(*image, 11, 97), yellow);

    test_support::PixelFont vertical = test_support::test_pixel_font();
    vertical.vertical_metrics = true;
    workdir.write_asset("fonts/vertical.ttf", test_support::build_pixel_font(vertical));
    world.spawn_with(Label("a", *lumora::load_font(*assets, "fonts/vertical.ttf", 8), 8),
                     Position{});
    ASSERT_TRUE(g.begin_texture(target_));
    const lumora::Status drawn = g.draw_world(world);
    g.render_texture();
    ASSERT_FALSE(drawn);
    EXPECT_EQ(drawn.error().message, "Vertical fonts are not supported");
}

TEST_F(Fonts, LoadingAFontWhileDrawingLeavesTheNextSpriteItsTexture) {
    std::vector<std::uint8_t> red_pixels;
    for (int i = 0; i < 4 * 4; ++i) red_pixels.insert(red_pixels.end(), {255, 0, 0, 255});
    lumora::Sprite sprite;
    sprite.texture = *assets->create_texture_rgba(lumora::TextureKey("red"), 4, 4, red_pixels);
    sprite.centered = false;
    auto g = graphics();
    ASSERT_TRUE(g.begin_texture(target_));
    g.draw_sprite(sprite, {0, 0});
    // The first use of a font loads it in the middle of a pass, as the HUD does.
    ASSERT_TRUE(lumora::load_font(*assets, font_path, 8));
    g.draw_sprite(sprite, {20, 0});
    g.render_texture();
    auto image = g.read_pixels(target_);
    ASSERT_TRUE(image);
    EXPECT_EQ(at(*image, 21, 1), (Color{255, 0, 0, 255}));
}

}  // namespace
