#pragma once
// A real window with its GL context, an asset store and a renderer: what drawing tests need,
// without the rest of the engine.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/window.hpp"
#include "lumora/asset_store.hpp"
#include "lumora/graphics.hpp"
#include "rendering/renderer.hpp"
#include "support/headless.hpp"

namespace test_support {

class GpuTest : public testing::Test {
protected:
    void SetUp() override {
        lumora::EngineSettings settings;
        settings.title = "Lumora Test";
        settings.render_settings.resolution_width = window_size.width;
        settings.render_settings.resolution_height = window_size.height;
        settings.render_settings.background_color = background_color;
        settings.render_settings.sharp_scaling = sharp_scaling;
        auto opened = lumora::Window::open(settings);
        ASSERT_TRUE(opened) << opened.error().message;
        window = std::move(*opened);
        auto store = lumora::AssetStore::create(settings.title);
        ASSERT_TRUE(store) << store.error().message;
        assets.emplace(std::move(*store));
        auto made = lumora::Renderer::create(settings.render_settings, *assets, window_size);
        ASSERT_TRUE(made) << made.error().message;
        renderer = std::move(*made);
    }

    lumora::Graphics graphics() { return lumora::Graphics(*window, *assets, *renderer); }

    // What SetUp opens; a derived fixture may change them in its constructor.
    lumora::ScreenSize window_size{256, 240};
    lumora::Color background_color{10, 20, 30, 255};
    bool sharp_scaling = false;

    // Declared first so that it is destroyed last: GL objects need the context.
    TempWorkdir workdir;
    std::unique_ptr<lumora::Window> window;
    std::optional<lumora::AssetStore> assets;
    std::unique_ptr<lumora::Renderer> renderer;
};

}  // namespace test_support
