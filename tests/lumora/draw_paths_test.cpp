// The renderer's usual path (quads batched per texture, opaque quads unblended, the default
// target drawn on the window itself) against plain ways of drawing the same thing: every
// pixel must agree.

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "lumora/label.hpp"
#include "lumora/world.hpp"
#include "support/gpu_fixture.hpp"
#include "support/pixel_truetype.hpp"

namespace {

using lumora::Color;
using lumora::ColorRect;
using lumora::Position;
using lumora::Quad;
using lumora::Sprite;
using lumora::TextureKey;

constexpr const char* font_path = "fonts/pixel.ttf";

// RGBA8 pixels, top row first, each from f(x, y).
template <class F>
std::vector<std::uint8_t> pixels(std::uint32_t width, std::uint32_t height, F f) {
    std::vector<std::uint8_t> rgba;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const Color c = f(x, y);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return rgba;
}

// What is bound for drawing now, read back bottom row first.
std::vector<std::uint8_t> read_bound(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> rgba(std::size_t{width} * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// How many pixels differ, and where the first one is, for a readable failure.
testing::AssertionResult same_pixels(const std::vector<std::uint8_t>& a,
                                     const std::vector<std::uint8_t>& b, std::uint32_t width) {
    if (a.size() != b.size()) return testing::AssertionFailure() << "sizes differ";
    std::size_t differing = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < a.size(); i += 4) {
        if (std::equal(a.begin() + i, a.begin() + i + 4, b.begin() + i)) continue;
        if (differing++ == 0) first = i / 4;
    }
    if (differing == 0) return testing::AssertionSuccess();
    const std::size_t i = first * 4;
    return testing::AssertionFailure()
           << differing << " pixels differ, the first at (" << first % width << ", "
           << first / width << " from the bottom): " << +a[i] << "," << +a[i + 1] << ","
           << +a[i + 2] << "," << +a[i + 3] << " against " << +b[i] << "," << +b[i + 1] << ","
           << +b[i + 2] << "," << +b[i + 3];
}

// A frame of every kind of drawable: sheet frames and sprites of several textures (tinted,
// rotated, flipped, invisible, partly transparent), colour rectangles opaque and not, buttons,
// labels (one of them growing its font's atlas on the first frame), a render texture shown in
// the world, many equal z_index values across kinds, a camera; then the 256 x 240 picture
// shown at a scale of 2.2 with a label straight on the window. Once with an opaque background
// and once with a translucent one, which keeps the default target off the window.
class BusyFrame : public test_support::GpuTest, public testing::WithParamInterface<std::uint8_t> {
protected:
    BusyFrame() {
        window_size = {600, 520};
        background_color = {10, 20, 30, GetParam()};
    }

    void SetUp() override {
        GpuTest::SetUp();
        workdir.write_asset(font_path,
                            test_support::build_pixel_font(test_support::test_pixel_font()));
        game_ = *assets->create_render_target(TextureKey("game"), 256, 240);
        inset_ = *assets->create_render_target(TextureKey("inset"), 40, 30);
        font_ = *lumora::load_font(*assets, font_path, 8);
        make_textures();
        fill_inset_world();
        fill_world();
    }

    TextureKey texture(const std::string& name, std::uint32_t w, std::uint32_t h, auto f) {
        return *assets->create_texture_rgba(TextureKey(name), w, h, pixels(w, h, f));
    }

    void make_textures() {
        // Four 16 x 16 discs side by side, with a half-transparent rim.
        discs_ = texture("discs", 64, 16, [](std::uint32_t x, std::uint32_t y) {
            const float dx = static_cast<float>(x % 16) - 7.5f;
            const float dy = static_cast<float>(y) - 7.5f;
            const float d = dx * dx + dy * dy;
            const auto shade = static_cast<std::uint8_t>(60 + 50 * (x / 16));
            const std::uint8_t alpha = d <= 36.0f ? 255 : d <= 56.0f ? 128 : 0;
            return Color{shade, static_cast<std::uint8_t>(200 - y * 5),
                         static_cast<std::uint8_t>(x * 4), alpha};
        });
        stripes_ = texture("stripes", 8, 8, [](std::uint32_t x, std::uint32_t y) {
            return Color{static_cast<std::uint8_t>(x * 30), static_cast<std::uint8_t>(y * 30),
                         static_cast<std::uint8_t>((x + y) % 2 * 200), 255};
        });
        button_up_ = texture("button_up", 12, 6, [](std::uint32_t x, std::uint32_t) {
            return Color{40, static_cast<std::uint8_t>(100 + x * 10), 40, 255};
        });
        button_down_ = texture("button_down", 12, 6, [](std::uint32_t, std::uint32_t y) {
            return Color{static_cast<std::uint8_t>(120 + y * 20), 40, 40, 220};
        });
    }

    void fill_inset_world() {
        ColorRect wide{.width = 30, .height = 9, .color = {250, 200, 0, 255}};
        inset_world_.spawn_with(Position{0, 4}, wide);
        Sprite stripes{.texture = stripes_, .rotation = 0.3f};
        inset_world_.spawn_with(Position{-6.5f, -3.25f}, stripes);
    }

    void fill_world() {
        for (int i = 0; i < 240; ++i) {
            Sprite sprite;
            sprite.texture = i % 3 == 0 ? stripes_ : discs_;
            if (sprite.texture == discs_) {
                sprite.target_rect = {static_cast<float>(i % 4 * 16), 0, 16, 16};
            }
            sprite.z_index = static_cast<float>(i % 5);
            if (i % 11 == 0) sprite.rotation = 0.37f * static_cast<float>(i);
            if (i % 13 == 0) sprite.scale = {1.5f, -2.0f};
            if (i % 7 == 0) sprite.color = {255, 128, 64, 200};
            if (i % 9 == 0) sprite.color = {90, 255, 255, 255};
            sprite.visible = i % 17 != 0;
            sprite.centered = i % 19 != 0;
            sprite.offset = {static_cast<float>(i % 3) * 0.5f, 0.25f};
            world_.spawn_with(
                Position{
                    static_cast<float>((i * 37) % 256 - 128) + 0.13f * static_cast<float>(i % 10),
                    static_cast<float>((i * 53) % 240 - 120) - 0.31f * static_cast<float>(i % 6)},
                sprite);
        }
        for (int i = 0; i < 24; ++i) {
            ColorRect rect{.width = static_cast<std::uint32_t>(5 + i % 9),
                           .height = static_cast<std::uint32_t>(3 + i % 7),
                           .z_index = static_cast<float>(i % 5),
                           .color = {static_cast<std::uint8_t>(i * 10), 80, 200,
                                     static_cast<std::uint8_t>(i % 2 == 0 ? 255 : 150)},
                           .centered = i % 4 != 0};
            if (i % 6 == 0) rect.rotation = 0.8f;
            world_.spawn_with(
                Position{static_cast<float>(i * 11 - 120) + 0.7f, static_cast<float>(i * 9 - 100)},
                rect);
        }
        for (int i = 0; i < 3; ++i) {
            lumora::UIButton button{.pressed_texture = button_down_,
                                    .unpressed_texture = button_up_,
                                    .z_index = 2.0f,
                                    .is_pressed = i == 1};
            world_.spawn_with(Position{static_cast<float>(-40 + i * 30), 60.5f}, button);
        }
        const auto label = [&](std::string text, std::uint16_t size, Color color) {
            lumora::Label made(std::move(text), font_, size);
            made.color = color;
            made.z_index = 2.0f;
            return made;
        };
        world_.spawn_with(Position{-20, 40}, label("abc defg", 8, {255, 255, 255, 255}));
        world_.spawn_with(Position{30, -30}, label("L#W", 16, {255, 60, 60, 180}));
        // Its glyphs do not fit the first atlas: drawing it grows the atlas while the glyphs
        // of the labels before it still wait to be drawn.
        world_.spawn_with(Position{150, -95}, label("WdLce", 400, {200, 255, 120, 255}));
        world_.spawn_with(Position{10, -10}, Sprite{.texture = inset_, .z_index = 1.0f});
        world_.spawn_with(Position{5, 7},
                          lumora::Camera{.offset = {3.5f, -2.25f}, .is_active = true});
    }

    std::vector<std::uint8_t> draw_frame() {
        auto g = graphics();
        EXPECT_TRUE(g.begin_texture(inset_));
        EXPECT_TRUE(g.draw_world(inset_world_));
        g.render_texture();
        EXPECT_TRUE(g.begin_texture(game_));
        EXPECT_TRUE(g.draw_world(world_));
        g.render_texture();
        EXPECT_TRUE(g.begin());
        Sprite picture{.texture = game_};
        picture.scale = {2.2f, 2.2f};
        g.draw_sprite(picture, Position{300, 260});
        lumora::Label hud("ab L", font_, 16);
        hud.color = {250, 250, 100, 255};
        EXPECT_TRUE(g.draw_label(hud, Position{100, 510}));
        EXPECT_TRUE(g.render());
        return read_bound(window_size.width, window_size.height);
    }

    lumora::World world_;
    lumora::World inset_world_;
    lumora::FontKey font_;
    TextureKey game_, inset_, discs_, stripes_, button_up_, button_down_;
};

TEST_P(BusyFrame, BothPathsPutTheSamePixelsOnTheWindow) {
    // The usual path first: it meets the atlas growth.
    const std::vector<std::uint8_t> usual = draw_frame();
    renderer->set_plain_path(true);
    const std::vector<std::uint8_t> plain = draw_frame();
    EXPECT_TRUE(same_pixels(usual, plain, window_size.width));

    // The frame is busy: the picture holds many colours.
    std::vector<std::uint32_t> colours;
    for (std::size_t i = 0; i < usual.size(); i += 4) {
        colours.push_back(
            static_cast<std::uint32_t>(usual[i] << 16 | usual[i + 1] << 8 | usual[i + 2]));
    }
    std::ranges::sort(colours);
    EXPECT_GT(std::ranges::unique(colours).begin() - colours.begin(), 100);
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, BusyFrame, testing::Values(255, 128));

// The renderer's former way to draw a quad, kept as the reference for where quads land and
// what they sample: the unit square placed by a Model matrix in the shader, one draw call per
// quad with its own uniforms.
class PerQuadShader {
public:
    PerQuadShader() {
        const GLuint vertex = compile(GL_VERTEX_SHADER, R"(#version 100
attribute vec2 position;
varying lowp vec4 color;
varying lowp vec2 uv;
uniform mat4 Projection;
uniform vec4 Source;
uniform vec4 Color;
uniform mat4 Model;
uniform float z_index;
void main() {
    gl_Position = Projection * Model * vec4(position, 0.0, 1.0);
    gl_Position.z = z_index;
    color = Color;
    uv = position * Source.zw + Source.xy;
}
)");
        const GLuint fragment = compile(GL_FRAGMENT_SHADER, R"(#version 100
varying lowp vec4 color;
varying lowp vec2 uv;
uniform sampler2D tex;
void main() {
    gl_FragColor = texture2D(tex, uv) * color;
}
)");
        program_ = glCreateProgram();
        glAttachShader(program_, vertex);
        glAttachShader(program_, fragment);
        glBindAttribLocation(program_, 0, "position");
        glLinkProgram(program_);
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        constexpr std::array<float, 8> corners{0, 0, 1, 0, 1, 1, 0, 1};
        constexpr std::array<std::uint16_t, 6> indices{0, 1, 2, 0, 2, 3};
        glGenBuffers(2, buffers_.data());
        glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices.data(), GL_STATIC_DRAW);
    }
    ~PerQuadShader() {
        glDeleteBuffers(2, buffers_.data());
        glDeleteProgram(program_);
    }
    PerQuadShader(const PerQuadShader&) = delete;
    PerQuadShader& operator=(const PerQuadShader&) = delete;

    // Draws into what is bound, of the given size; the GL state is this class's afterwards.
    void draw(GLuint texture, const Quad& quad, float width, float height) const {
        glUseProgram(program_);
        glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
        for (GLuint attribute = 0; attribute < 3; ++attribute) {
            glDisableVertexAttribArray(attribute);
        }
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glUniform1i(location("tex"), 0);
        glUniform1f(location("z_index"), 0.0f);
        const std::array<float, 16> projection{
            2.0f / width, 0, 0, 0, 0, 2.0f / height, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
        glUniformMatrix4fv(location("Projection"), 1, GL_FALSE, projection.data());
        const float c = std::cos(quad.rotation);
        const float s = std::sin(quad.rotation);
        const std::array<float, 16> model{quad.width * c,
                                          quad.width * s,
                                          0,
                                          0,
                                          -quad.height * s,
                                          quad.height * c,
                                          0,
                                          0,
                                          0,
                                          0,
                                          1,
                                          0,
                                          std::floor(quad.x) + 0.375f,
                                          std::floor(quad.y) + 0.375f,
                                          0,
                                          1};
        glUniformMatrix4fv(location("Model"), 1, GL_FALSE, model.data());
        glUniform4f(location("Source"), quad.source.x, quad.source.y, quad.source.width,
                    quad.source.height);
        const auto channel = [](std::uint8_t byte) { return static_cast<float>(byte) / 255.0f; };
        glUniform4f(location("Color"), channel(quad.color.r), channel(quad.color.g),
                    channel(quad.color.b), channel(quad.color.a));
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    }

private:
    static GLuint compile(GLenum stage, const char* source) {
        const GLuint shader = glCreateShader(stage);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    }
    GLint location(const char* name) const { return glGetUniformLocation(program_, name); }

    GLuint program_ = 0;
    std::array<GLuint, 2> buffers_{};
};

using QuadPlacement = test_support::GpuTest;

TEST_F(QuadPlacement, QuadsCoverAndSampleWhatAPerQuadModelMatrixGives) {
    // Every texel its own colour, so that any shift in sampling shows.
    const TextureKey picture = *assets->create_texture_rgba(
        TextureKey("picture"), 256, 240, pixels(256, 240, [](std::uint32_t x, std::uint32_t y) {
            return Color{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                         static_cast<std::uint8_t>(x * 7 + y * 13), 255};
        }));
    const lumora::TextureRecord& texture = *assets->find_texture(picture);
    constexpr float width = 1920;
    constexpr float height = 1080;
    // The game's picture at 4.4 on a full-screen window first, then smaller quads over it.
    const std::vector<Quad> quads{
        {.x = 396.7f, .y = 12.2f, .width = 1126.4f, .height = 1056.0f},
        {.x = 10.7f,
         .y = 3.2f,
         .width = 16,
         .height = 16,
         .source = {0.25f, 0.5f, 16 / 256.0f, 16 / 240.0f}},
        {.x = -5.3f,
         .y = 900.9f,
         .width = 70.4f,
         .height = 70.4f,
         .source = {0, 0, 16 / 256.0f, 16 / 240.0f}},
        {.x = 100.5f, .y = 50.25f, .width = 240, .height = 100, .rotation = 0.3f},
        {.x = 1800,
         .y = 600,
         .width = 300,
         .height = 300,
         .rotation = 2.2f,
         .color = {255, 255, 255, 128}},
        // A glyph's quad: drawn downwards from its top, the source running down the texture.
        {.x = 400.2f,
         .y = 880.7f,
         .width = 120,
         .height = -180,
         .source = {0.25f, 0.75f, 0.5f, -0.5f},
         .color = {255, 200, 0, 255}},
        {.x = 1500.9f,
         .y = 100.1f,
         .width = 333.3f,
         .height = 177.7f,
         .rotation = -1.1f,
         .color = {200, 100, 50, 255}},
        {.x = 700.3f,
         .y = 300.6f,
         .width = 37 * 3.2f,
         .height = 11 * 3.2f,
         .source = {3 / 256.0f, 5 / 240.0f, 37 / 256.0f, 11 / 240.0f}},
    };

    const TextureKey ours = *assets->create_render_target(TextureKey("ours"), 1920, 1080);
    const TextureKey theirs = *assets->create_render_target(TextureKey("theirs"), 1920, 1080);
    auto g = graphics();
    ASSERT_TRUE(g.begin_texture(ours));
    for (const Quad& quad : quads) renderer->draw_quad(texture, quad);
    g.render_texture();
    const auto drawn = g.read_pixels(ours);
    ASSERT_TRUE(drawn);

    // The reference draws last: it leaves the GL state its own.
    ASSERT_TRUE(g.begin_texture(theirs));
    const PerQuadShader reference;
    for (const Quad& quad : quads) reference.draw(texture.gl_texture(), quad, width, height);
    const std::vector<std::uint8_t> expected = read_bound(1920, 1080);
    g.render_texture();

    // read_pixels gives the top row first; flip to compare with the bound read.
    std::vector<std::uint8_t> bottom_first(drawn->rgba.size());
    const std::size_t row = 1920 * 4;
    for (std::size_t y = 0; y < 1080; ++y) {
        std::copy_n(drawn->rgba.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                    bottom_first.begin() + static_cast<std::ptrdiff_t>((1079 - y) * row));
    }
    EXPECT_TRUE(same_pixels(bottom_first, expected, 1920));
}

// Draw calls for runs of quads: one per run of a texture and blending, up to the run length
// a call takes.
using Batching = test_support::GpuTest;

TEST_F(Batching, ConsecutiveQuadsOfOneTextureAndBlendingShareADrawCall) {
    const auto solid = [&](const std::string& name, std::uint8_t alpha) {
        return *assets->create_texture_rgba(TextureKey(name), 2, 2,
                                            std::vector<std::uint8_t>(16, alpha));
    };
    const lumora::TextureRecord& a = *assets->find_texture(solid("a", 255));
    const lumora::TextureRecord& b = *assets->find_texture(solid("b", 255));
    const lumora::TextureRecord& white = *assets->find_texture(renderer->white_texture());
    const Quad plain{.width = 2, .height = 2};
    Quad translucent = plain;
    translucent.color.a = 100;

    struct Case {
        const char* name;
        std::vector<std::pair<const lumora::TextureRecord*, Quad>> quads;
        std::uint64_t calls;
    };
    const auto repeat = [](std::size_t n, const lumora::TextureRecord* t, Quad q) {
        return std::vector<std::pair<const lumora::TextureRecord*, Quad>>(n, {t, q});
    };
    const auto at = [&plain](float x) {
        Quad moved = plain;
        moved.x = x;
        return moved;
    };
    const std::vector<Case> cases{
        {"1,000 quads of one texture", repeat(1000, &a, plain), 1},
        {"textures taking turns", {{&a, plain}, {&b, plain}, {&a, plain}}, 3},
        // Opaque white is drawn without blending, a translucent colour with it.
        {"white opaque, translucent, opaque",
         {{&white, plain}, {&white, translucent}, {&white, plain}},
         3},
        {"more quads than a call takes", repeat(5000, &a, plain), 2},
        // A quad joins the run of its texture past quads of another that lie apart from it,
        // even where they lie on both sides of it (labels across the screen, say).
        {"past quads on both sides", {{&a, at(10)}, {&b, at(0)}, {&b, at(40)}, {&a, at(20)}}, 2},
        {"not past one it touches", {{&a, at(10)}, {&b, at(0)}, {&b, at(40)}, {&a, at(41)}}, 3},
    };
    const TextureKey target = *assets->create_render_target(TextureKey("target"), 64, 16);
    auto g = graphics();
    for (const Case& c : cases) {
        ASSERT_TRUE(g.begin_texture(target));
        const std::uint64_t before = renderer->draw_calls();
        for (const auto& [texture, quad] : c.quads) renderer->draw_quad(*texture, quad);
        g.render_texture();
        EXPECT_EQ(renderer->draw_calls() - before, c.calls) << c.name;
    }
}

TEST_F(Batching, AReadBackInAPassSeesTheQuadsDrawnSoFar) {
    const TextureKey target = *assets->create_render_target(TextureKey("target"), 4, 4);
    const TextureKey red = *assets->create_texture_rgba(TextureKey("red"), 1, 1,
                                                        std::vector<std::uint8_t>{255, 0, 0, 255});
    auto g = graphics();
    ASSERT_TRUE(g.begin_texture(target));
    g.draw_sprite(Sprite{.texture = red, .centered = false}, Position{1, 1});
    const auto mid = g.read_pixels(target);
    ASSERT_TRUE(mid);
    // The pass goes on where it was: the next quad still lands on the target.
    g.draw_sprite(Sprite{.texture = red, .centered = false}, Position{2, 2});
    g.render_texture();
    const auto end = g.read_pixels(target);
    ASSERT_TRUE(end);
    const auto at = [](const lumora::Image& image, std::uint32_t x, std::uint32_t y) {
        const std::size_t i = ((image.height - 1 - y) * image.width + x) * 4;
        return Color{image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
    };
    EXPECT_EQ(at(*mid, 1, 1), (Color{255, 0, 0, 255}));
    EXPECT_EQ(at(*end, 1, 1), (Color{255, 0, 0, 255}));
    EXPECT_EQ(at(*end, 2, 2), (Color{255, 0, 0, 255}));
}

// Pictures that the content's atlas packs into one page draw exactly as the same pictures on
// textures of their own, and draw together.
using Atlas = test_support::GpuTest;

TEST_F(Atlas, APictureInAPageDrawsAsOnItsOwnTexture) {
    // Every texel its own colour, some half transparent, so that any shift in sampling shows.
    const auto picture = [](std::uint32_t w, std::uint32_t h, std::uint8_t seed) {
        return pixels(w, h, [=](std::uint32_t x, std::uint32_t y) {
            return Color{static_cast<std::uint8_t>(seed + x * 13),
                         static_cast<std::uint8_t>(y * 29), static_cast<std::uint8_t>(x * y + seed),
                         static_cast<std::uint8_t>((x + y) % 5 == 0 ? 128 : 255)};
        });
    };
    const auto sheet = picture(32, 16, 7);  // two 16 x 16 frames
    const auto dot = picture(5, 7, 90);
    // The page: the two pictures with transparent pixels around, the dot placed as a packer
    // with a one-pixel gap would.
    std::vector<std::uint8_t> page(48 * 20 * 4, 0);
    const auto place = [&](const std::vector<std::uint8_t>& rgba, std::uint32_t w,
                           std::uint32_t left, std::uint32_t top) {
        for (std::uint32_t y = 0; y < rgba.size() / 4 / w; ++y) {
            std::copy_n(rgba.begin() + y * w * 4, w * 4,
                        page.begin() + ((top + y) * 48 + left) * 4);
        }
    };
    place(sheet, 32, 3, 2);
    place(dot, 5, 36, 11);
    workdir.write_asset("atlas/page_0.png", test_support::encode_png(48, 20, page));
    workdir.write_asset("atlas.json", std::string(R"({"pages": ["atlas/page_0.png"], "images": {
        "packed/sheet.png": {"page": 0, "x": 3, "y": 2, "w": 32, "h": 16},
        "packed/dot.png": {"page": 0, "x": 36, "y": 11, "w": 5, "h": 7}}})"));
    workdir.write_asset("own/sheet.png", test_support::encode_png(32, 16, sheet));
    workdir.write_asset("own/dot.png", test_support::encode_png(5, 7, dot));

    const auto load = [&](const char* path) {
        auto key = assets->texture(path);
        EXPECT_TRUE(key) << key.error().message;
        return *key;
    };
    const TextureKey packed_sheet = load("packed/sheet.png");
    const TextureKey packed_dot = load("packed/dot.png");
    const lumora::TextureRecord& packed = *assets->find_texture(packed_sheet);
    EXPECT_EQ(packed.width(), 32);
    EXPECT_EQ(packed.height(), 16);
    EXPECT_EQ(packed.gl_texture(), assets->find_texture(packed_dot)->gl_texture());

    // Frames, whole pictures, scaled, turned, mirrored and tinted, the two pictures by turns.
    const auto frame = [&](const char* target_name, TextureKey sheet_key, TextureKey dot_key) {
        lumora::World world;
        for (int i = 0; i < 40; ++i) {
            Sprite sprite{.texture = i % 2 == 0 ? sheet_key : dot_key};
            if (i % 4 == 0) sprite.target_rect = {static_cast<float>(i / 4 % 2 * 16), 0, 16, 16};
            if (i % 3 == 0) sprite.scale = {2.5f, i % 2 == 0 ? -1.0f : 3.0f};
            if (i % 7 == 0) sprite.rotation = 0.4f * static_cast<float>(i);
            if (i % 5 == 0) sprite.color = {255, 180, 90, 200};
            world.spawn_with(Position{static_cast<float>(i * 23 % 120 - 60) + 0.3f,
                                      static_cast<float>(i * 37 % 110 - 55) - 0.6f},
                             sprite);
        }
        const TextureKey target = *assets->create_render_target(TextureKey(target_name), 128, 120);
        auto g = graphics();
        EXPECT_TRUE(g.begin_texture(target));
        const std::uint64_t before = renderer->draw_calls();
        EXPECT_TRUE(g.draw_world(world));
        g.render_texture();
        return std::pair(g.read_pixels(target)->rgba, renderer->draw_calls() - before);
    };
    const auto [from_page, page_calls] = frame("page", packed_sheet, packed_dot);
    const auto [from_own, own_calls] = frame("own", load("own/sheet.png"), load("own/dot.png"));
    EXPECT_TRUE(same_pixels(from_page, from_own, 128));
    EXPECT_LT(page_calls, own_calls);
}

TEST_F(Atlas, ABrokenAtlasFailsTheLoadNamingIt) {
    workdir.write_asset("atlas.json", std::string(R"({"pages": [], "images": {"a.png": {}}})"));
    const auto key = assets->texture("a.png");
    ASSERT_FALSE(key);
    EXPECT_NE(key.error().message.find("atlas.json"), std::string::npos) << key.error().message;
}

}  // namespace
