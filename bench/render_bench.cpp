// Sprites drawn into the game's 256 x 240 target, one texture, as the world draw does it.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include "game_target.hpp"

namespace {

struct Scene : bench::GameTarget {
    lumora::World world;

    explicit Scene(int sprites) {
        const std::vector<std::uint8_t> pixels(16 * 16 * 4, 200);
        const auto texture =
            *assets->create_texture_rgba(lumora::TextureKey("hero"), 16, 16, pixels);
        for (int i = 0; i < sprites; ++i) {
            lumora::Sprite sprite;
            sprite.texture = texture;
            sprite.z_index = static_cast<float>(i % 7);
            world.spawn_with(lumora::Position{static_cast<float>(i % 256 - 128),
                                              static_cast<float>((i * 7) % 240 - 120)},
                             sprite);
        }
    }
};

void BM_DrawWorldSprites(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    lumora::Graphics graphics = scene.graphics();
    std::uint64_t calls = 0;
    for (auto _ : state) {
        const auto before = scene.renderer->draw_calls();
        (void)graphics.begin_texture(scene.target);
        (void)graphics.draw_world(scene.world);
        graphics.render_texture();
        // Wait for the software rasteriser, or the figure would only count command submission.
        glFinish();
        calls = scene.renderer->draw_calls() - before;
    }
    state.counters["draw_calls_per_frame"] = static_cast<double>(calls);
}
BENCHMARK(BM_DrawWorldSprites)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
