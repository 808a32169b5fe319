#pragma once
// What drawing benchmarks share: a window, an asset store, a renderer made with the game's own
// render settings (black background, sharp scaling on) and the game's 256 x 240 target to draw
// into.

#include <cstdlib>
#include <memory>
#include <optional>

#include "core/window.hpp"
#include "engine_settings.hpp"
#include "lumora/asset_store.hpp"
#include "lumora/graphics.hpp"
#include "rendering/renderer.hpp"
#include "support/headless.hpp"

namespace bench {

struct GameTarget {
    test_support::TempWorkdir workdir;
    std::unique_ptr<lumora::Window> window;
    std::optional<lumora::AssetStore> assets;
    std::unique_ptr<lumora::Renderer> renderer;
    lumora::TextureKey target;

    // Headless unless a video driver was chosen beforehand (the side-by-side script runs
    // the benchmarks on a virtual X display, as it runs the other engine).
    explicit GameTarget(std::uint32_t window_width = 256, std::uint32_t window_height = 240) {
        if (std::getenv("SDL_VIDEODRIVER") == nullptr) test_support::use_headless_drivers();
        lumora::EngineSettings settings = game::engine_settings();
        settings.render_settings.resolution_width = window_width;
        settings.render_settings.resolution_height = window_height;
        window = std::move(*lumora::Window::open(settings));
        assets.emplace(std::move(*lumora::AssetStore::create("Lumora Bench")));
        renderer = std::move(*lumora::Renderer::create(settings.render_settings, *assets,
                                                       {window_width, window_height}));
        target = *assets->create_render_target(lumora::TextureKey("game"), 256, 240);
    }

    lumora::Graphics graphics() { return lumora::Graphics(*window, *assets, *renderer); }
};

}  // namespace bench
