// The game's busy frame: 1,500 16 x 16 sprites from one sheet, sorted by z, drawn into the
// 256 x 240 target, which is then shown on the window as the game ships it (its scale, its
// sharp scaling) and presented. Two window sizes: 768 x 720 (three times the picture) and
// 1920 x 1080 (a first start, full screen, 4.4 times). Frames per second are wall-clock ones;
// the CPU column counts every thread of the process, the software rasteriser's included.
//
// Beside it, the present alone at 1920 x 1080 (the picture shown, nothing drawn into it) and
// what it is measured against: one opaque quad the size of the window.
//
// bench/side_by_side.sh runs the busy frame in another engine for a ratio, and
// bench/frame_instructions.sh counts the main thread's instructions for draw_busy_frame.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "callgrind_toggle.hpp"
#include "game_target.hpp"
#include "presentation.hpp"

namespace {

constexpr int busy_sprites = 1500;
constexpr std::uint32_t frame_side = 16;
constexpr std::uint32_t sheet_frames = 4;

// Four discs of different shades side by side; transparent around each disc.
std::vector<std::uint8_t> disc_sheet() {
    std::vector<std::uint8_t> rgba;
    for (std::uint32_t y = 0; y < frame_side; ++y) {
        for (std::uint32_t x = 0; x < frame_side * sheet_frames; ++x) {
            const float dx = static_cast<float>(x % frame_side) - 7.5f;
            const float dy = static_cast<float>(y) - 7.5f;
            const bool inside = dx * dx + dy * dy <= 56.0f;
            const auto shade = static_cast<std::uint8_t>(80 + 40 * (x / frame_side));
            rgba.insert(rgba.end(), {shade, 200, static_cast<std::uint8_t>(255 - shade),
                                     static_cast<std::uint8_t>(inside ? 255 : 0)});
        }
    }
    return rgba;
}

struct BusyFrame : bench::GameTarget {
    lumora::World world;
    float scale = 1.0f;
    lumora::Position centre;

    BusyFrame(std::uint32_t width, std::uint32_t height) : GameTarget(width, height) {
        // Uncapped, as the other engine runs in the side-by-side: a virtual X display would
        // otherwise pace the swaps.
        SDL_GL_SetSwapInterval(0);
        const auto sheet = *assets->create_texture_rgba(
            lumora::TextureKey("discs"), frame_side * sheet_frames, frame_side, disc_sheet());
        for (int i = 0; i < busy_sprites; ++i) {
            lumora::Sprite sprite;
            sprite.texture = sheet;
            sprite.target_rect = {static_cast<float>((i % sheet_frames) * frame_side), 0.0f,
                                  frame_side, frame_side};
            sprite.z_index = static_cast<float>(i % 7);
            world.spawn_with(lumora::Position{static_cast<float>((i * 37) % 256 - 128),
                                              static_cast<float>((i * 53) % 240 - 120)},
                             sprite);
        }
        // The game's own scale: 3 and 4.4 at these sizes.
        scale = game::presentation_scale(static_cast<float>(width), static_cast<float>(height));
        centre = {static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f};
    }
};

// The picture on the window, as the game presents it.
void present(BusyFrame& frame, lumora::Graphics& graphics) {
    (void)graphics.begin();
    (void)graphics.draw_picture(frame.target, frame.centre, frame.scale);
    (void)graphics.render();
}

void draw_frame(BusyFrame& frame, lumora::Graphics& graphics) {
    (void)graphics.begin_texture(frame.target);
    (void)graphics.draw_world(frame.world);
    graphics.render_texture();
    present(frame, graphics);
}

// Out of line, so that a profile shows it as one entry.
[[gnu::noinline]] void draw_busy_frame(BusyFrame& frame, lumora::Graphics& graphics) {
    draw_frame(frame, graphics);
}

void BM_BusyFrame(benchmark::State& state) {
    BusyFrame frame(static_cast<std::uint32_t>(state.range(0)),
                    static_cast<std::uint32_t>(state.range(1)));
    lumora::Graphics graphics = frame.graphics();
    // The first frames compile the rasteriser's shaders and size its buffers; they stay out of
    // the counts.
    for (int i = 0; i < 3; ++i) {
        draw_frame(frame, graphics);
        glFinish();
        frame.window->present();
    }
    std::uint64_t calls = 0;
    for (auto _ : state) {
        const auto before = frame.renderer->draw_calls();
        // Under callgrind (run with --collect-atstart=no), only these frames are collected.
        SRV_TOGGLE_COLLECT();
        draw_busy_frame(frame, graphics);
        SRV_TOGGLE_COLLECT();
        calls = frame.renderer->draw_calls() - before;
        // The offscreen driver's swap does not wait for the software rasteriser.
        glFinish();
        frame.window->present();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls_per_frame"] = static_cast<double>(calls);
}
// A fixed number of frames when asked (for a callgrind count), Google Benchmark's choice
// otherwise.
void counted_frames(benchmark::internal::Benchmark* bench) {
    bench->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
    if (const char* fixed = std::getenv("SRV_BENCH_FRAMES")) bench->Iterations(std::atoll(fixed));
}
BENCHMARK(BM_BusyFrame)->Args({768, 720})->Args({1920, 1080})->Apply(counted_frames);

// Draws the busy picture once, then times `show` (which puts it on the window) frame by frame,
// each waited for and presented. Under callgrind only `show` and the wait are collected.
template <typename Show>
void time_showing(benchmark::State& state, Show show) {
    BusyFrame frame(static_cast<std::uint32_t>(state.range(0)),
                    static_cast<std::uint32_t>(state.range(1)));
    lumora::Graphics graphics = frame.graphics();
    (void)graphics.begin_texture(frame.target);
    (void)graphics.draw_world(frame.world);
    graphics.render_texture();
    for (int i = 0; i < 3; ++i) {
        show(frame, graphics);
        glFinish();
        frame.window->present();
    }
    for (auto _ : state) {
        SRV_TOGGLE_COLLECT();
        show(frame, graphics);
        glFinish();
        SRV_TOGGLE_COLLECT();
        frame.window->present();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The game's present alone: the picture drawn into the window as the game ships it.
void BM_Present(benchmark::State& state) {
    time_showing(state, present);
}
BENCHMARK(BM_Present)->Args({1920, 1080})->Apply(counted_frames);

// The least a present can cost: one opaque quad as large as the window, sampled nearest.
void BM_WindowQuad(benchmark::State& state) {
    time_showing(state, [](BusyFrame& frame, lumora::Graphics& graphics) {
        lumora::Sprite quad{.texture = frame.target};
        // The centre is half the window.
        quad.scale = {frame.centre.x * 2.0f / 256.0f, frame.centre.y * 2.0f / 240.0f};
        (void)graphics.begin();
        graphics.draw_sprite(quad, frame.centre);
        (void)graphics.render();
    });
}
BENCHMARK(BM_WindowQuad)->Args({1920, 1080})->Apply(counted_frames);

}  // namespace
