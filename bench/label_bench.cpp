// A 40-character label drawn into the game's 256 x 240 target, once its glyphs are in the
// atlas: what every HUD text and menu entry costs per frame.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <string>

#include "game_target.hpp"
#include "lumora/label.hpp"
#include "support/pixel_truetype.hpp"

namespace {

struct LabelScene : bench::GameTarget {
    lumora::Label label;

    LabelScene() {
        workdir.write_asset("fonts/pixel.ttf",
                            test_support::build_pixel_font(test_support::test_pixel_font()));
        const auto font = *lumora::load_font(*assets, "fonts/pixel.ttf", 8);
        // Forty characters, spaces included; the default max width of 300 wraps it in two.
        const std::string text = "bad cafe deaf face W L abba gag fed cabe";
        label = lumora::Label(text, font, 8);
    }
};

void BM_DrawFortyCharacterLabel(benchmark::State& state) {
    LabelScene scene;
    lumora::Graphics graphics = scene.graphics();
    // The first draw rasterises the glyphs; the frames measured find them in the atlas.
    (void)graphics.begin_texture(scene.target);
    (void)graphics.draw_label(scene.label, {128, 200});
    graphics.render_texture();
    std::uint64_t calls = 0;
    for (auto _ : state) {
        const auto before = scene.renderer->draw_calls();
        (void)graphics.begin_texture(scene.target);
        (void)graphics.draw_label(scene.label, {128, 200});
        graphics.render_texture();
        // Wait for the software rasteriser, or the figure would only count command submission.
        glFinish();
        calls = scene.renderer->draw_calls() - before;
    }
    state.counters["draw_calls_per_label"] = static_cast<double>(calls);
    state.counters["characters"] = static_cast<double>(scene.label.text.size());
}
BENCHMARK(BM_DrawFortyCharacterLabel)->Unit(benchmark::kMicrosecond);

}  // namespace
