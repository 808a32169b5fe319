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

// A window's client area (what is drawn in, without the frame), in the desktop's pixels.
struct WindowSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const WindowSize&) const = default;
};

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
    // Draws a whole texture, scaled by `scale` on both axes, centred on `centre`: the way a
    // game shows its low-resolution picture on the window. Sampled nearest, unless the
    // render settings ask for sharp scaling (see RenderSettings::sharp_scaling). A missing
    // texture stops the program; nothing else fails.
    Status draw_picture(const TextureKey& picture, Position centre, float scale);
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

    // Leaving full screen gives the window its last windowed size, centred on its display.
    void set_fullscreen(bool fullscreen);
    // Resizes the window's client area and centres the window on its display (in full screen
    // the size waits for the window to leave it). The size is not bounded by the display:
    // see largest_window_size.
    void set_window_size(std::uint32_t width, std::uint32_t height);
    // The largest client area a window can have on the display that shows this one: the
    // display's usable bounds (without panels and docks) less the window's frame, where the
    // platform reports it. 0 x 0 when the platform cannot tell.
    WindowSize largest_window_size() const;
    // The client size the window has out of full screen, or returns to: the last one asked
    // for, or the one the player gave it by hand since (a drag, maximise).
    WindowSize windowed_size() const;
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
