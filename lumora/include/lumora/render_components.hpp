#pragma once
// The engine's drawable components. The world draw finds them next to a Position.

#include <cstdint>

#include "lumora/color.hpp"
#include "lumora/texture.hpp"

namespace lumora {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const Vec2&) const = default;
};

struct Sprite {
    TextureKey texture;
    Rect target_rect;       // all zero: the whole texture
    float rotation = 0.0f;  // radians, counter-clockwise, about the bottom-left corner
    Vec2 scale{1.0f, 1.0f};
    Vec2 offset;           // pixels, added to the position
    float z_index = 0.0f;  // lower draws first
    bool visible = true;
    Color color = white;   // multiplies the texture
    bool centered = true;  // the position is the centre rather than the bottom-left
};

struct ColorRect {
    Vec2 offset;
    std::uint32_t width = 0;   // pixels
    std::uint32_t height = 0;  // pixels
    float rotation = 0.0f;
    float z_index = 0.0f;
    Color color = white;
    // Centring halves width and height as whole numbers, so an odd size loses half a pixel.
    bool centered = true;
};

struct Camera {
    Vec2 offset;
    float zoom = 1.0f;  // kept for the game's use; the world draw does not scale by it
    bool centered = true;
    bool is_active = false;
};

// An on-screen button pressed with the mouse (see input.hpp, update_ui_buttons).
struct UIButton {
    TextureKey pressed_texture;
    TextureKey unpressed_texture;
    float z_index = 0.0f;
    bool is_pressed = false;
    bool was_pressed = false;

    const TextureKey& current_texture() const {
        return is_pressed ? pressed_texture : unpressed_texture;
    }
    bool pressed_this_frame() const { return is_pressed && !was_pressed; }
};

}  // namespace lumora
