// A low-resolution picture shown at a scale that is not whole: with sharp scaling every
// picture pixel keeps the same width on the screen; without it, widths alternate.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numeric>
#include <span>

#include "support/gpu_fixture.hpp"

namespace {

using lumora::TextureKey;

constexpr std::uint32_t picture_width = 256;
constexpr std::uint32_t picture_height = 240;

// One picture pixel as it lands on a line of screen pixels: how much of it shows (the sum of
// its brightness over the line, 1 for a screen pixel of its own colour), how many screen
// pixels it touches, and how many of those are its colour unmixed.
struct LitRun {
    double width = 0.0;
    std::uint32_t touched = 0;
    std::uint32_t pure = 0;
};

// The white pixels of a black and white line: each is a run of lit screen pixels, since the
// two black pixels after it leave unlit ones before the next.
std::vector<LitRun> white_runs(const std::vector<std::uint8_t>& line) {
    std::vector<LitRun> runs;
    bool inside = false;
    for (const std::uint8_t value : line) {
        if (value == 0) {
            inside = false;
            continue;
        }
        if (!inside) runs.emplace_back();
        inside = true;
        runs.back().width += value / 255.0;
        ++runs.back().touched;
        if (value == 255) ++runs.back().pure;
    }
    return runs;
}

struct ScaleCase {
    const char* name;
    bool sharp;
    float scale;
};

class SharpScaling : public test_support::GpuTest, public testing::WithParamInterface<ScaleCase> {
protected:
    // Full screen at 1920 x 1080 shows the picture at 4.4; a window that just holds it.
    SharpScaling() {
        window_size = {1127, 1056};
        background_color = {0, 0, 0, 255};
        sharp_scaling = GetParam().sharp;
    }

    // White pixels two apart, with black between, so that each white pixel stays apart from
    // the next however its edges blend: along the rows whose number leaves 1 or 2 when
    // divided by 3 they are the columns divisible by 3, and the other way round.
    TextureKey sparse_grid() {
        std::vector<std::uint8_t> rgba;
        for (std::uint32_t y = 0; y < picture_height; ++y) {
            for (std::uint32_t x = 0; x < picture_width; ++x) {
                const std::uint8_t v = (x % 3 == 0) != (y % 3 == 0) ? 255 : 0;
                rgba.insert(rgba.end(), {v, v, v, 255});
            }
        }
        return *assets->create_texture_rgba(TextureKey("sparse_grid"), picture_width,
                                            picture_height, rgba);
    }

    // The frame a game draws: its picture scaled and centred on the window. A frame at three
    // quarters of the scale comes first, as while a window is resized, so that whatever the
    // renderer keeps for sharp scaling was made for another size.
    lumora::Image show(float scale) {
        const TextureKey picture = sparse_grid();
        auto g = graphics();
        const lumora::Position centre{static_cast<float>(window_size.width) / 2.0f,
                                      static_cast<float>(window_size.height) / 2.0f};
        for (const float shown : {scale * 0.75f, scale}) {
            EXPECT_TRUE(g.begin());
            EXPECT_TRUE(g.draw_picture(picture, centre, shown));
            g.render_texture();
        }
        auto image = g.read_pixels(renderer->default_target());
        EXPECT_TRUE(image) << image.error().message;
        return *image;
    }
};

std::vector<std::uint8_t> row(const lumora::Image& image, std::uint32_t y) {
    std::vector<std::uint8_t> line;
    for (std::uint32_t x = 0; x < image.width; ++x)
        line.push_back(image.rgba[(y * image.width + x) * 4]);
    return line;
}

std::vector<std::uint8_t> column(const lumora::Image& image, std::uint32_t x) {
    std::vector<std::uint8_t> line;
    for (std::uint32_t y = 0; y < image.height; ++y)
        line.push_back(image.rgba[(y * image.width + x) * 4]);
    return line;
}

TEST_P(SharpScaling, EveryPicturePixelKeepsItsWidthAlongRowsAndColumns) {
    const ScaleCase c = GetParam();
    const lumora::Image image = show(c.scale);
    // Lines through the edge between picture rows 121 and 122 (and columns 127 and 128),
    // both of one pattern, so a line a pixel off still sees the same pixels.
    const auto across = [&](std::uint32_t screen, std::uint32_t picture, std::uint32_t edge) {
        return static_cast<std::uint32_t>(std::lround(
            (static_cast<float>(screen) - static_cast<float>(picture) * c.scale) / 2.0f +
            static_cast<float>(edge) * c.scale));
    };
    const struct {
        const char* axis;
        std::vector<LitRun> runs;
        std::size_t white_pixels;
    } lines[] = {
        {"row", white_runs(row(image, across(image.height, picture_height, 122))), 86},
        {"column", white_runs(column(image, across(image.width, picture_width, 128))), 80}};
    for (const auto& line : lines) {
        SCOPED_TRACE(line.axis);
        ASSERT_EQ(line.runs.size(), line.white_pixels);
        // The outermost pixels are white too, and are cut where the picture ends, at a
        // fraction of a screen pixel: only those inside are measured.
        const std::span<const LitRun> inside(line.runs.begin() + 1, line.runs.end() - 1);
        const auto [narrowest, widest] =
            std::ranges::minmax(inside, {}, [](const LitRun& run) { return run.width; });
        const bool whole = c.scale == std::floor(c.scale);
        if (c.sharp || whole) {
            // The same width everywhere, blended edges counted by how much of them shows, up
            // to what the sampler's fixed-point weights leave (nearest alone is 0.4 off).
            EXPECT_NEAR(narrowest.width, c.scale, 0.1);
            EXPECT_NEAR(widest.width, c.scale, 0.1);
            // The unmixed middle is the whole multiple, give or take the blended column at
            // each edge; at a whole scale nothing is blended at all.
            for (const LitRun& run : inside) {
                EXPECT_GE(run.pure, static_cast<std::uint32_t>(c.scale) - 1);
                EXPECT_LE(run.touched, static_cast<std::uint32_t>(std::ceil(c.scale)) + 1);
                if (whole) {
                    EXPECT_EQ(run.pure, run.touched);
                }
            }
        } else {
            // Nearest sampling alone: whole screen pixels, one wider than the next by turns.
            EXPECT_EQ(narrowest.width, std::floor(c.scale));
            EXPECT_EQ(widest.width, std::ceil(c.scale));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scales, SharpScaling,
    testing::Values(ScaleCase{"nearest_4_4", false, 4.4f}, ScaleCase{"sharp_4_4", true, 4.4f},
                    ScaleCase{"sharp_3_4", true, 3.4f}, ScaleCase{"sharp_2_2", true, 2.2f},
                    ScaleCase{"sharp_whole_4", true, 4.0f}),
    [](const testing::TestParamInfo<ScaleCase>& param) { return param.param.name; });

}  // namespace
