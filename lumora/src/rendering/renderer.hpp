#pragma once
// The renderer: the one shader and pipeline, a render pass (framebuffer) per target
// texture, and the state of the pass being drawn.
//
// Every quad is the unit square scaled, rotated and moved, with its corner snapped to
// floor + 0.375 so that pixel art stays crisp. Quads are placed on the CPU and wait in batches
// until the pass ends (or something must see the target): quads of one texture and blending
// go out as one draw call. A quad joins an earlier batch of its kind only when nothing drawn
// after that batch comes near it, so every pixel ends up exactly as if each quad had been
// drawn on its own, in order.
//
// GL state belongs to the renderer: what never changes is set once at creation, the rest
// (viewport, blending, texture) only when it differs from what was last set.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/atlas_white.hpp"
#include "lumora/asset_store.hpp"
#include "lumora/error.hpp"
#include "lumora/render_components.hpp"
#include "lumora/settings.hpp"
#include "lumora/texture.hpp"
#include "rendering/label_layout.hpp"

namespace lumora {

inline constexpr std::string_view default_pipeline_key = "lumora_default_texture_pipline";
// The same without a colour: for quads drawn in opaque white.
inline constexpr std::string_view untinted_pipeline_key = "lumora_untinted_texture_pipeline";
// The renderer's own target for sharp scaling (see RenderSettings::sharp_scaling).
inline constexpr std::string_view stretch_target_key = "lumora_stretch_target";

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
    // Starts a pass on the default target. When the target has the window's size and the
    // background is opaque, the pass draws on the window itself: the picture it leaves there
    // is the one that showing the target on the window would give, without a second pass.
    // The window then holds the default target's picture until it is presented.
    Status begin_default_pass(AssetStore& assets, ScreenSize window);
    // Starts the pass on the window itself (framebuffer 0) of the given size.
    void begin_window_pass(ScreenSize window);
    // Whether the current target is the default target and its last pass drew on the window.
    bool current_target_on_window() const {
        return default_on_window_ && current_target_ == default_target_;
    }

    // Emits one quad with the texture; a pass must be running.
    void draw_quad(const TextureRecord& texture, const Quad& quad);
    // Draws a picture scaled up by `scale` about `centre` in the running pass (see
    // RenderSettings::sharp_scaling). With sharp scaling on and a scale that is not whole, the
    // picture is first copied nearest at the whole part of the scale into the renderer's
    // stretch target, which is then drawn to the full size sampled linearly: nearest inside
    // each picture pixel, a blend about one screen pixel wide where two meet. Both draws are
    // plain textured rectangles, which Mesa's software rasteriser has a fast path for.
    void draw_picture(const TextureRecord& picture, Vec2 centre, float scale);
    // Sends the quads that wait to the target.
    void flush();

    // Call before textures change behind the renderer's back (atlas uploads and growth):
    // what waits is drawn first, and nothing known about textures is trusted afterwards.
    void before_texture_change();
    // The one text layout, reset for each label drawn.
    TextLayout& text_layout() { return text_layout_; }

    // Forgets the pass of a target and deletes its framebuffer (used when the target
    // texture is about to be replaced).
    void drop_pass(const TextureKey& key);
    // Binds the framebuffer that holds the target's picture (creating it if needed) for a
    // read-back, after drawing what waits; end_read puts the running pass back.
    Status bind_for_read(const TextureKey& key, AssetStore& assets);
    void end_read();

    const TextureKey& current_target() const { return current_target_; }
    ScreenSize current_target_size() const { return current_target_size_; }
    const TextureKey& default_target() const { return default_target_; }
    // "lumora_default_texture", the opaque white that coloured rectangles are drawn with
    // unless the content's atlas has a white patch (atlas_white).
    const TextureKey& white_texture() const { return white_texture_; }
    const TextureKey& atlas_white() const { return atlas_white_; }
    ScreenSize last_screen_size() const { return last_screen_size_; }
    void set_last_screen_size(ScreenSize size) { last_screen_size_ = size; }
    // Counter behind "vrx_render_texture_" keys; the first key made uses 2.
    std::uint64_t next_render_texture_number() { return ++render_texture_counter_; }
    const RenderSettings& settings() const { return settings_; }
    std::size_t pass_count() const { return passes_.size(); }
    // Draw calls issued since the renderer was made (for benchmarks and tests).
    std::uint64_t draw_calls() const { return draw_calls_; }

    // The plain path draws the same pixels the obvious, slow way: every quad its own blended
    // draw call, and the default target always through its own texture. Kept to check the
    // usual path against.
    void set_plain_path(bool plain) { plain_ = plain; }

private:
    struct Pipeline {
        std::uint32_t program = 0;
        std::int32_t z_index = -1;  // tinted only
    };
    // One corner of a placed quad: clip-space position and texture coordinates.
    struct Corner {
        float x, y;
        float u, v;
    };
    // A rectangle of the target in clip space.
    struct Box {
        float left, bottom, right, top;
    };
    // Quads that go out in one draw call: their texture and blending, their corners and tints,
    // the box that holds them all and the boxes of the first of them, each a pixel wider on
    // every side than its quad.
    struct Batch {
        static constexpr std::size_t kept_boxes = 64;
        std::uint32_t texture = 0;
        bool blended = true;
        bool tinted = false;  // some quad is not opaque white, or the path is plain
        std::vector<Corner> corners;
        std::vector<Color> tints;
        Box box{};
        std::vector<Box> quad_boxes;
        bool covers_any_of(const Box& quad) const;
    };

    Renderer() = default;
    void set_up_pipeline();
    Batch& batch_for(std::uint32_t texture, bool blended, const Box& box);
    void draw_batch(const Batch& batch);
    const TextureRecord* stretch(const TextureRecord& picture, std::uint32_t times);
    void draw_alone(std::uint32_t texture, const Quad& quad, bool blended);
    bool make_stretch_target(ScreenSize size);
    void drop_stretch_target();
    void use_program(const Pipeline& pipeline);
    std::uint32_t framebuffer_for(std::uint32_t gl_texture) const;
    Status create_pass(const TextureRecord& texture);
    void start_pass(std::uint32_t framebuffer, ScreenSize size);
    // Binds a target and sets its viewport, without clearing it.
    void bind_target(std::uint32_t framebuffer, ScreenSize size);
    // Writes the quad's four corners, placed on the target in clip space.
    void place_quad(const Quad& quad, Corner* corner) const;
    bool is_opaque(const TextureRecord& texture);
    void bind_texture(std::uint32_t texture);
    void set_blending(bool blending);

    std::unordered_map<std::string, Pipeline> pipelines_;
    std::unordered_map<TextureKey, std::uint32_t> passes_;  // target key -> framebuffer
    std::uint64_t render_texture_counter_ = 1;
    ScreenSize last_screen_size_;
    TextureKey default_target_{std::string(default_render_target_key_text)};
    TextureKey current_target_{std::string(default_render_target_key_text)};
    TextureKey white_texture_{std::string(default_texture_key_text)};
    TextureKey atlas_white_{std::string(atlas_white_key_text)};
    ScreenSize current_target_size_;
    RenderSettings settings_;
    // The streamed corners and tints of a draw call, and six indices per quad for as many as a
    // draw call takes.
    std::uint32_t corner_buffer_ = 0;
    std::uint32_t tint_buffer_ = 0;
    std::uint32_t index_buffer_ = 0;
    // The batches of the running pass in draw order: the first open_batches_ wait to be drawn,
    // the rest keep their storage for the next.
    std::vector<Batch> batches_;
    std::size_t open_batches_ = 0;
    // The picture at a whole multiple of its size, for sharp scaling, and its framebuffer.
    TextureRecord stretched_;
    std::uint32_t stretch_framebuffer_ = 0;

    // Targets whose pixels are all opaque: their last pass cleared them to an opaque
    // background, and drawing never changes a target's alpha. Keyed by target, with the GL
    // texture the pass drew on, since a key can be given a new texture.
    std::unordered_map<TextureKey, std::uint32_t> opaque_targets_;
    std::uint32_t opacity_known_for_ = 0;
    bool opacity_known_ = false;

    const Pipeline* tinted_ = nullptr;
    const Pipeline* untinted_ = nullptr;
    const Pipeline* in_use_ = nullptr;
    bool active_ = false;  // a pass is running
    std::uint32_t pass_framebuffer_ = 0;
    bool default_on_window_ = false;
    bool plain_ = false;
    // GL state as last set.
    std::uint32_t bound_texture_ = 0;
    bool blending_ = true;
    ScreenSize viewport_;
    float clip_scale_x_ = 1.0f;  // 2 / W and 2 / H of the viewport
    float clip_scale_y_ = 1.0f;
    std::uint64_t draw_calls_ = 0;
    TextLayout text_layout_;
};

}  // namespace lumora
