#pragma once
// What drawing benchmarks share: a headless window, an asset store, a renderer and the
// game's 256 x 240 target to draw into.

#include <memory>
#include <optional>

#include "core/window.hpp"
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

    GameTarget() {
        test_support::use_headless_drivers();
        lumora::EngineSettings settings;
        settings.render_settings.resolution_width = 256;
        settings.render_settings.resolution_height = 240;
        window = std::move(*lumora::Window::open(settings));
        assets.emplace(std::move(*lumora::AssetStore::create("Lumora Bench")));
        renderer =
            std::move(*lumora::Renderer::create(settings.render_settings, *assets, {256, 240}));
        target = *assets->create_render_target(lumora::TextureKey("game"), 256, 240);
    }

    lumora::Graphics graphics() { return lumora::Graphics(*window, *assets, *renderer); }
};

}  // namespace bench
