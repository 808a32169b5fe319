/*
 * Draws small scenes into offscreen textures, reads the pixels back and compares them with colours
 * worked out by hand. The usual path is a pass opened on a target, one or more draws,
 * render_texture to close the pass, and then a capture, which comes last so that it sees the
 * finished picture. Scenes that need sorting or a camera go through a lumora::World and
 * draw_world; the others call the draw functions directly. Shapes are a few pixels wide, so a
 * placement error of one pixel changes an expected colour.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "lumora/world.hpp"
#include "support/gpu_fixture.hpp"

namespace {

using lumora::Color;
using lumora::ColorRect;
using lumora::Position;
using lumora::Sprite;
using lumora::TextureKey;

// What a pixel must read where nothing was drawn. Its channels differ from each other and from
// those of the drawing colours, so a swapped channel or a stray draw shows.
constexpr Color background{10, 20, 30, 255};
constexpr Color red{255, 0, 0, 255};
constexpr Color green{0, 255, 0, 255};
constexpr Color blue{0, 0, 255, 255};

// Reads pixels of an image by (x, y) with y counted from the bottom, as drawing does.
struct Picture {
    lumora::Image image;
    // Stored rows run from the top down, so y is flipped: in an 8 x 8 image (2, 1) reads stored
    // row 6 and starts at byte (6 * 8 + 2) * 4 = 200. There is no bounds check; x and y must lie
    // inside the image.
    Color at(std::uint32_t x, std::uint32_t y_from_bottom) const {
        const std::size_t row = image.height - 1 - y_from_bottom;
        const std::size_t i = (row * image.width + x) * 4;
        return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
    }
    // The columns of row y whose colour is c.
    std::vector<std::uint32_t> columns_of(std::uint32_t y, Color c) const {
        // Filled from left to right, so the columns come out ascending and a test can compare them
        // with an ordered list; no match gives an empty one.
        std::vector<std::uint32_t> found;
        for (std::uint32_t x = 0; x < image.width; ++x) {
            if (at(x, y) == c) found.push_back(x);
        }
        return found;
    }
};

class Renderer : public test_support::GpuTest {
protected:
    TextureKey target(std::uint32_t w, std::uint32_t h) {
        auto key = assets->create_render_target(TextureKey("target"), w, h);
        EXPECT_TRUE(key);
        return *key;
    }
    TextureKey solid(const std::string& name, std::uint32_t w, std::uint32_t h, Color c) {
        std::vector<std::uint8_t> rgba;
        // Four bytes for each pixel in the order r, g, b, a, so a 2 x 2 texture takes 16.
        for (std::uint32_t i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        return *assets->create_texture_rgba(TextureKey(name), w, h, rgba);
    }
    Picture capture(const TextureKey& key) {
        // Call it after the pass on this target has ended. The error is read only when the check
        // fails, which is the one case where the result holds an error.
        auto image = graphics().read_pixels(key);
        EXPECT_TRUE(image) << image.error().message;
        return {*image};
    }
    // The world drawn alone onto a fresh 8 x 8 target.
    Picture world_picture(const lumora::World& world) {
        const TextureKey key = target(8, 8);
        auto g = graphics();
        EXPECT_TRUE(g.begin_texture(key));
        EXPECT_TRUE(g.draw_world(world));
        g.render_texture();
        return capture(key);
    }
    // With centring off, the position names the sprite's lower left corner, so the expected pixels
    // follow from it without halving the size.
    Sprite at_corner(const TextureKey& texture) {
        Sprite sprite;
        sprite.texture = texture;
        sprite.centered = false;
        return sprite;
    }
};

TEST_F(Renderer, PassClearsTheTargetToTheBackgroundColour) {
    const TextureKey key = target(8, 8);
    auto g = graphics();
    ASSERT_TRUE(g.begin_texture(key));
    EXPECT_EQ(g.render_texture(), key);
    const Picture picture = capture(key);
    // Eight matching columns in each of the eight rows account for all 64 pixels.
    for (std::uint32_t y = 0; y < 8; ++y) EXPECT_EQ(picture.columns_of(y, background).size(), 8u);
}

TEST_F(Renderer, SpritePositionIsFlooredAndShiftedByThreeEighths) {
    const TextureKey key = target(16, 16);
    auto g = graphics();
    ASSERT_TRUE(g.begin_texture(key));
    // (10.7, 3.2) snaps to (10.375, 3.375): the 1 x 1 quad covers pixel (10, 3) only.
    g.draw_sprite(at_corner(solid("dot", 1, 1, red)), Position{10.7f, 3.2f});
    g.render_texture();
    const Picture picture = capture(key);
    EXPECT_EQ(picture.columns_of(3, red), std::vector<std::uint32_t>{10});
    for (std::uint32_t y : {2u, 4u}) EXPECT_TRUE(picture.columns_of(y, red).empty());
}

TEST_F(Renderer, CentredOddWidthRectLosesHalfAPixelToTheLeft) {
    const TextureKey key = target(24, 8);
    auto g = graphics();
    ASSERT_TRUE(g.begin_texture(key));
    ColorRect rect;
    rect.width = 5;
    rect.height = 1;
    rect.color = green;
    g.draw_color_rect(rect, Position{10.0f, 4.0f});  // starts at 10 - 5/2 = 8
    g.render_texture();
    // The halving is in whole numbers: 5 / 2 is 2, where an exact 2.5 would start the rectangle at
    // 7.5. The height of 1 halves to 0, so the row stays 4.
    EXPECT_EQ(capture(key).columns_of(4, green), (std::vector<std::uint32_t>{8, 9, 10, 11, 12}));
}

TEST_F(Renderer, TexturesKeepTheirImageOrientationAndSampleNearest) {
    // Top row red, blue; bottom row green, white: as a PNG would hold it.
    const std::vector<std::uint8_t> rgba{255, 0,   0, 255, 0,   0,   255, 255,
                                         0,   255, 0, 255, 255, 255, 255, 255};
    const TextureKey image = *assets->create_texture_rgba(TextureKey("quad"), 2, 2, rgba);
    const TextureKey key = target(8, 8);
    auto g = graphics();
    ASSERT_TRUE(g.begin_texture(key));
    Sprite sprite = at_corner(image);
    sprite.scale = {2.0f, 2.0f};
    g.draw_sprite(sprite, Position{0.0f, 0.0f});
    g.render_texture();
    const Picture picture = capture(key);
    // Scaled 2x with nearest sampling: whole 2 x 2 blocks, no blended edges.
    for (std::uint32_t y : {0u, 1u}) {
        // The lower rows must show the second row of the data, green and white; a flipped upload
        // would put red and blue here.
        EXPECT_EQ(picture.at(0, y), green);
        EXPECT_EQ(picture.at(1, y), green);
        EXPECT_EQ(picture.at(2, y), lumora::white);
        EXPECT_EQ(picture.at(3, y), lumora::white);
    }
    for (std::uint32_t y : {2u, 3u}) {
        // Columns 1 and 2 lie on either side of the block edge, where blending would show first.
        EXPECT_EQ(picture.at(1, y), red);
        EXPECT_EQ(picture.at(2, y), blue);
    }
}

TEST_F(Renderer, TargetRectangleShowsThatPartOfTheTexture) {
    const std::vector<std::uint8_t> rgba{255, 0, 0, 255, 0, 0, 255, 255};  // red, blue
    const TextureKey image = *assets->create_texture_rgba(TextureKey("pair"), 2, 1, rgba);
    const TextureKey key = target(4, 4);
    auto g = graphics();
    ASSERT_TRUE(g.begin_texture(key));
    Sprite sprite = at_corner(image);
    // Starts at column 1, row 0 and takes one texel, the blue one.
    sprite.target_rect = {1, 0, 1, 1};
    g.draw_sprite(sprite, Position{0.0f, 0.0f});
    g.render_texture();
    const Picture picture = capture(key);
    EXPECT_EQ(picture.at(0, 0), blue);
    // The drawn size follows the rectangle and not the two-texel texture, so the second pixel
    // stays clear.
    EXPECT_EQ(picture.at(1, 0), background);
}

TEST_F(Renderer, WorldDrawsEqualZInCollectionOrderAcrossAndWithinKinds) {
    lumora::World world;
    // Same z everywhere: sprites first (in iteration order), then rectangles.
    Sprite first;
    // Centred on (4, 4), the red square covers pixels 2 to 5 each way and the blue one 3 to 4,
    // while the rectangle covers columns 3 to 4 of row 4 alone. Each layer thus leaves some of the
    // one below in view.
    first.texture = solid("a", 4, 4, red);
    Sprite second;
    second.texture = solid("b", 2, 2, blue);
    ColorRect rect;
    rect.width = 2;
    rect.height = 1;
    rect.color = green;
    world.spawn_with(Position{0, 0}, rect);
    world.spawn_with(Position{0, 0}, first);
    world.spawn_with(Position{0, 0}, second);

    const Picture picture = world_picture(world);
    // No active camera: the world origin is the target's centre (4, 4).
    EXPECT_EQ(picture.at(4, 4), green);  // the rectangle is drawn last despite being spawned first
    EXPECT_EQ(picture.at(3, 3), blue);   // the later sprite covers the earlier one
    EXPECT_EQ(picture.at(2, 2), red);
    EXPECT_EQ(picture.at(1, 1), background);
}

TEST_F(Renderer, WorldDrawSortsByZIndexAndFollowsTheActiveCamera) {
    lumora::World world;
    Sprite low;
    low.texture = solid("low", 2, 2, red);
    low.z_index = -1.0f;
    Sprite high;
    high.texture = solid("high", 2, 2, blue);
    high.z_index = 5.0f;
    // Spawned before the low one, so drawing in spawn order would leave red on top and fail the
    // check.
    world.spawn_with(Position{10, 10}, high);
    world.spawn_with(Position{10, 10}, low);
    world.spawn_with(Position{8, 8}, lumora::Camera{.offset = {}, .is_active = true});

    // The camera at (8, 8) puts (10, 10) at the centre plus 2: pixels 5 and 6.
    EXPECT_EQ(world_picture(world).at(5, 5), blue);
}

// Nested squares, the larger drawn first: each ring shows whether its square came in its place.
// Negative and fractional z sort below positive, and -0 is the same z as 0, so the one
// gathered later draws later.
TEST_F(Renderer, WorldDrawOrdersNegativeAndFractionalZAndTakesMinusZeroForZero) {
    constexpr Color yellow{255, 255, 0, 255};
    // Around the centre (4, 4) the sides 8, 6, 4 and 2 start at columns 0, 1, 2 and 3, so row 4
    // crosses one ring per column. The list is out of z order on purpose: the innermost square is
    // spawned first and must still be drawn last.
    const struct {
        const char* name;
        float z_index;
        std::uint32_t side;
        Color colour;
    } squares[] = {{"inner", 3.0f, 2, blue},
                   {"outer", -2.5f, 8, red},
                   {"zero", 0.0f, 6, green},
                   {"minus_zero", -0.0f, 4, yellow}};
    lumora::World world;
    for (const auto& square : squares) {
        Sprite sprite;
        sprite.texture = solid(square.name, square.side, square.side, square.colour);
        sprite.z_index = square.z_index;
        world.spawn_with(Position{0, 0}, sprite);
    }

    const Picture picture = world_picture(world);
    EXPECT_EQ(picture.at(0, 4), red);
    EXPECT_EQ(picture.at(1, 4), green);
    // Were -0 sorted below 0, the green square of side 6 would be drawn later and cover this
    // pixel.
    EXPECT_EQ(picture.at(2, 4), yellow);
    EXPECT_EQ(picture.at(3, 4), blue);
}

TEST_F(Renderer, InvisibleSpriteIssuesNoDrawCall) {
    const TextureKey key = target(4, 4);
    auto g = graphics();
    ASSERT_TRUE(g.begin_texture(key));
    Sprite sprite = at_corner(solid("x", 1, 1, red));
    sprite.visible = false;
    // Taken after the pass has begun and the texture exists, so only the sprite can change the
    // count. The second reading follows render_texture, which also catches a draw held back until
    // the pass ends.
    const auto before = renderer->draw_calls();
    g.draw_sprite(sprite, Position{});
    g.render_texture();
    EXPECT_EQ(renderer->draw_calls(), before);
}

TEST_F(Renderer, BeginTextureWithAnUnknownKeyNamesIt) {
    auto started = graphics().begin_texture(TextureKey("nope"));
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().message, "Unable to retrieve texture for TextureKey(\"nope\")");
}

TEST_F(Renderer, RenderShowsTheTargetCentredOnTheDefaultTarget) {
    const TextureKey key = target(2, 2);
    auto g = graphics();
    ASSERT_TRUE(g.begin_texture(key));
    ColorRect rect;
    rect.width = 2;
    rect.height = 2;
    rect.color = red;
    rect.centered = false;
    g.draw_color_rect(rect, Position{});
    ASSERT_TRUE(g.render());
    // The game's frame: begin on the window's default target, show the game target.
    ASSERT_TRUE(g.begin());
    // The 2 x 2 target centred on (128, 120) covers columns 127 to 128 and rows 119 to 120, so
    // column 126 is the first one left clear.
    g.draw_sprite(lumora::Sprite{.texture = key}, Position{128, 120});
    g.render_texture();
    const Picture picture = capture(renderer->default_target());
    EXPECT_EQ(picture.at(127, 119), red);
    EXPECT_EQ(picture.at(128, 120), red);
    EXPECT_EQ(picture.at(126, 120), background);
}

using RendererDeathTest = Renderer;

TEST_F(RendererDeathTest, NanZIndexStopsTheProgram) {
    // The block runs in a child process, which must exit with code 1 and print text matching
    // z_index. NaN compares false with every number, so a sort has no place for it. The results
    // are discarded because the process is expected to end inside the block.
    EXPECT_EXIT(
        {
            lumora::World world;
            Sprite sprite;
            sprite.texture = TextureKey(std::string(lumora::default_texture_key_text));
            sprite.z_index = std::numeric_limits<float>::quiet_NaN();
            world.spawn_with(Position{}, sprite);
            auto g = graphics();
            (void)g.begin_texture(target(4, 4));
            (void)g.draw_world(world);
        },
        testing::ExitedWithCode(1), "z_index");
}

}  // namespace
