#pragma once
// The renderer: the one shader and pipeline, a render pass (framebuffer) per target
// texture, and the state of the pass being drawn.
//
// Every quad is the unit square scaled, rotated and moved by its Model matrix, with its
// position snapped to floor + 0.375 so that pixel art stays crisp. Each quad is one draw
// call with its own uniforms; consecutive quads that share a texture could be merged into
// one call without changing what is drawn, since nothing else varies between them.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "lumora/asset_store.hpp"
#include "lumora/error.hpp"
#include "lumora/render_components.hpp"
#include "lumora/settings.hpp"
#include "lumora/texture.hpp"
#include "rendering/label_layout.hpp"

namespace lumora {

inline constexpr std::string_view default_pipeline_key = "lumora_default_texture_pipline";

// One textured quad: where it goes on the target and what part of the texture it shows.
struct Quad {
    float x = 0.0f;  // screen position of the unit square's corner (0, 0), before snapping
    float y = 0.0f;
    float width = 0.0f;  // drawn size in pixels
    float height = 0.0f;
    float rotation = 0.0f;
    Rect source{0.0f, 0.0f, 1.0f, 1.0f};  // u, v origin and extent
    Color color = white;
};

struct ScreenSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const ScreenSize&) const = default;
};

class Renderer {
public:
    // Compiles the shader, makes the pipeline and the default render target of the
    // given screen size (inserted into the asset store).
    static Result<std::unique_ptr<Renderer>> create(RenderSettings settings, AssetStore& assets,
                                                    ScreenSize screen);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Starts a pass on the texture under key and clears it to the background colour.
    // `missing_texture_message` is what a missing texture fails with.
    Status begin_pass(const TextureKey& key, AssetStore& assets,
                      const std::string& missing_texture_message);
    void end_pass();
    // Starts the pass on the window itself (framebuffer 0) of the given size.
    void begin_screen_pass(ScreenSize screen);

    // Emits one quad with the texture; a pass must be running.
    void draw_quad(const TextureRecord& texture, const Quad& quad);

    // Call after binding a texture behind the renderer's back (atlas uploads), so that the
    // next quad binds its own texture again.
    void forget_bound_texture() { bound_texture_ = 0; }
    // The one text layout, reset for each label drawn.
    TextLayout& text_layout() { return text_layout_; }

    // Forgets the pass of a target and deletes its framebuffer (used when the target
    // texture is about to be replaced).
    void drop_pass(const TextureKey& key);
    // Binds the framebuffer of the target (creating it if needed) for a read-back.
    Status bind_for_read(const TextureKey& key, AssetStore& assets);

    const TextureKey& current_target() const { return current_target_; }
    ScreenSize current_target_size() const { return current_target_size_; }
    const TextureKey& default_target() const { return default_target_; }
    ScreenSize last_screen_size() const { return last_screen_size_; }
    void set_last_screen_size(ScreenSize size) { last_screen_size_ = size; }
    // Counter behind "vrx_render_texture_" keys; the first key made uses 2.
    std::uint64_t next_render_texture_number() { return ++render_texture_counter_; }
    const RenderSettings& settings() const { return settings_; }
    std::size_t pass_count() const { return passes_.size(); }
    // Draw calls issued since the renderer was made (for benchmarks and tests).
    std::uint64_t draw_calls() const { return draw_calls_; }

private:
    struct Pipeline {
        std::uint32_t program = 0;
        std::int32_t position_attribute = -1;
        std::int32_t projection = -1;
        std::int32_t model = -1;
        std::int32_t source = -1;
        std::int32_t color = -1;
        std::int32_t z_index = -1;
        std::int32_t tex = -1;
    };

    Renderer() = default;
    Status create_pass(const TextureRecord& texture);
    void start_pass(std::uint32_t framebuffer, ScreenSize size);

    std::unordered_map<std::string, Pipeline> pipelines_;
    std::unordered_map<TextureKey, std::uint32_t> passes_;  // target key -> framebuffer
    std::uint64_t render_texture_counter_ = 1;
    ScreenSize last_screen_size_;
    TextureKey default_target_{std::string(default_render_target_key_text)};
    TextureKey current_target_{std::string(default_render_target_key_text)};
    ScreenSize current_target_size_;
    RenderSettings settings_;
    // The unit quad's four corners and six indices, shared by every texture.
    std::uint32_t quad_vertices_ = 0;
    std::uint32_t quad_indices_ = 0;
    const Pipeline* active_ = nullptr;
    std::uint32_t bound_texture_ = 0;
    std::uint64_t draw_calls_ = 0;
    TextLayout text_layout_;
};

}  // namespace lumora
