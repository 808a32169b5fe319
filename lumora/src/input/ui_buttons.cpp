#include "lumora/asset_store.hpp"
#include "lumora/engine.hpp"
#include "lumora/input.hpp"
#include "lumora/render_components.hpp"
#include "lumora/world.hpp"

namespace lumora {
namespace {

// The Position of the last active camera in iteration order, or the origin.
Position active_camera_position(World& world) {
    Position camera_position;
    world.each<Camera, Position>([&](Entity, const Camera& camera, const Position& position) {
        if (camera.is_active) camera_position = position;
    });
    return camera_position;
}

// Edges count as inside. A button whose texture is not loaded has no size and is never hit.
bool is_hit(const AssetStore& assets, const UIButton& button, Position button_position,
            Position point) {
    const TextureRecord* texture = assets.find_texture(button.current_texture());
    if (!texture) return false;
    const float half_width = static_cast<float>(texture->width()) / 2.0f;
    const float half_height = static_cast<float>(texture->height()) / 2.0f;
    return point.x >= button_position.x - half_width && point.x <= button_position.x + half_width &&
           point.y >= button_position.y - half_height && point.y <= button_position.y + half_height;
}

bool pointer_down(const InputSnapshot& input) {
    if (input.mouse.left) return true;
    for (const auto& [id, touch] : input.touches) {
        if (touch.phase == TouchPhase::Started || touch.phase == TouchPhase::Moved) return true;
    }
    return false;
}

}  // namespace

void update_ui_buttons(EngineHandle& handle, World& world) {
    const InputSnapshot input = handle.input();
    const Vec2 screen = handle.graphics().screen_size();
    const Position camera = active_camera_position(world);
    // The camera's offset and centring are left out on purpose: the pointer maps to the
    // world as if the camera sat centred on its Position.
    const Position pointer{input.mouse.x - screen.x / 2.0f + camera.x,
                           input.mouse.y - screen.y / 2.0f + camera.y};
    const bool down = pointer_down(input);
    const AssetStore& assets = handle.assets();

    world.each<UIButton, Position>([&](Entity, UIButton& button, const Position& position) {
        if (is_hit(assets, button, position, pointer)) {
            button.was_pressed = button.is_pressed;
            button.is_pressed = down;
        } else {
            button.is_pressed = false;
            button.was_pressed = false;
        }
    });
}

}  // namespace lumora
