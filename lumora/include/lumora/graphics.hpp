#pragma once
// Drawing and window changes, for one task at a time: take it from the engine handle,
// use it, drop it.

#include <cstdint>
#include <vector>

#include "lumora/error.hpp"
#include "lumora/image.hpp"
#include "lumora/label.hpp"
#include "lumora/render_components.hpp"
#include "lumora/texture.hpp"
#include "lumora/world.hpp"

namespace lumora {

class AssetStore;
class Renderer;
class Window;

class Graphics {
public:
    Graphics(Window& window, AssetStore& assets, Renderer& renderer)
        : window_(window), assets_(assets), renderer_(renderer) {}

    // Start a pass on the window's default target, or on a texture target; either
    // clears it to the background colour. A draw needs a pass.
    Status begin();
    Status begin_texture(const TextureKey& key);

    // Draws every drawable of the world sorted by z_index (stable), seen through the
    // last active camera: sheets, sprites, buttons, rectangles, then labels at equal
    // z_index. A NaN z_index, a missing texture or a sheet frame outside its sheet stops
    // the program; a label that fails to draw ends the draw with its error.
    Status draw_world(const World& world);
    void draw_sprite(const Sprite& sprite, Position position);
    void draw_color_rect(const ColorRect& rect, Position position);
    // Lays the text out and draws its glyphs, rasterising those the font's atlas lacks.
    // The position is the top of the text (see Label). A font that was never loaded draws
    // nothing; a glyph that cannot be rasterised fails the draw.
    Status draw_label(const Label& label, Position position);
    // Every physics collider's bounding box as a filled rectangle, seen through the world's
    // camera. The colour's bytes are red, green, blue, alpha from the lowest byte up.
    void draw_colliders(const World& world, std::uint32_t colour);

    // Ends the pass and returns the key of the target that was drawn.
    TextureKey render_texture();
    // Ends the pass and shows the current target centred on the window.
    Status render();

    void set_fullscreen(bool fullscreen);
    void set_window_size(std::uint32_t width, std::uint32_t height);
    // The window's drawable size in pixels.
    Vec2 screen_size() const;

    // Reads a render target back as an image (for screenshots and tests). Ends no pass.
    Result<Image> read_pixels(const TextureKey& key);

private:
    Window& window_;
    AssetStore& assets_;
    Renderer& renderer_;
};

}  // namespace lumora
