#pragma once
// Keyboard, mouse, touch and gamepad states as the game sees them: a snapshot copied
// from the live state, with held and pressed-this-frame queries.

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "lumora/keys.hpp"

namespace lumora {

class EngineHandle;
class World;

struct ButtonState {
    bool is_pressed = false;
    bool was_pressed = false;
    bool held() const { return is_pressed; }
    bool pressed_this_frame() const { return is_pressed && !was_pressed; }
};

// Gamepad button codes 0-16; 12, 13 and 14 are never reported.
enum class GamepadButton : std::uint8_t {
    DpadUp = 0,
    DpadDown = 1,
    DpadLeft = 2,
    DpadRight = 3,
    North = 4,  // top face button ("y")
    South = 5,  // bottom face button ("a")
    West = 6,   // left face button ("x")
    East = 7,   // right face button ("b")
    LeftTrigger = 8,
    RightTrigger = 9,
    LeftShoulder = 10,
    RightShoulder = 11,
    Back = 15,
    Start = 16,
};
inline constexpr std::size_t gamepad_button_count = 17;

struct StickValue {
    float x = 0.0f;
    float y = 0.0f;
};

struct GamepadRecord {
    std::array<std::optional<ButtonState>, gamepad_button_count> buttons{};
    std::array<StickValue, 2> sticks{};  // 0 left, 1 right
};

enum class TouchPhase : std::uint8_t { Started, Moved, Ended, Cancelled };

struct Touch {
    float x = 0.0f;  // pixels, y upwards
    float y = 0.0f;
    TouchPhase phase = TouchPhase::Started;
    TouchPhase previous_phase = TouchPhase::Started;
};

struct MouseState {
    float x = 0.0f;  // window pixels, origin bottom-left
    float y = 0.0f;
    bool left = false, middle = false, right = false;
    bool previous_left = false, previous_middle = false, previous_right = false;
};

// A copy of the input state at the moment it was taken. Queries never change the
// live state.
class InputSnapshot {
public:
    bool key_held(Key key) const;
    bool key_pressed(Key key) const;  // pressed this frame
    bool gamepad_held(std::size_t gamepad, GamepadButton button) const;
    bool gamepad_pressed(std::size_t gamepad, GamepadButton button) const;
    StickValue stick(std::size_t gamepad, int stick) const;
    std::size_t gamepad_count() const { return gamepads.size(); }

    std::vector<GamepadRecord> gamepads;
    std::unordered_map<Key, ButtonState> keys;
    std::unordered_map<std::uint64_t, Touch> touches;
    MouseState mouse;
};

// Presses the world's UIButtons with the mouse (or a touch): a button under the pointer
// follows the left button; one the pointer is not over clears both of its flags.
void update_ui_buttons(EngineHandle& handle, World& world);

}  // namespace lumora
