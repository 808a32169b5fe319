#pragma once
// Keyboard, mouse, touch and gamepad states as the game sees them: a snapshot copied
// from the live state, with held and pressed-this-frame queries.
//
// The live state changes as window events arrive between frames and rolls over once
// after each game update, so a press made since the last frame reads as pressed this
// frame for the whole of the next update and draw.

#include <array>
#include <cstddef>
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
    bool operator==(const ButtonState&) const = default;
};

// Gamepad button codes 0-16, by place on the pad; 12, 13 and 14 are never reported, nor
// are the guide button and the stick presses.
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

// A stick's deflection, each axis in -1..1, with the engine's y-upwards convention:
// x > 0 is right, y > 0 is up. No dead zone is applied.
struct StickValue {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const StickValue&) const = default;
};

struct GamepadRecord {
    // Indexed by button code; a code the pad does not report has no entry.
    std::array<std::optional<ButtonState>, gamepad_button_count> buttons{};
    std::array<StickValue, 2> sticks{};  // 0 left, 1 right
};

enum class TouchPhase : std::uint8_t { Started, Moved, Ended, Cancelled };

struct Touch {
    float x = 0.0f;  // window pixels, origin bottom-left, y upwards
    float y = 0.0f;
    TouchPhase phase = TouchPhase::Started;
    TouchPhase previous_phase = TouchPhase::Started;  // the phase at the last roll-over
};

struct MouseState {
    float x = 0.0f;  // window pixels, origin bottom-left, y upwards
    float y = 0.0f;
    bool left = false, middle = false, right = false;
    bool previous_left = false, previous_middle = false, previous_right = false;
};

// A copy of the input state at the moment it was taken. Queries never change the
// live state; unknown keys, buttons, gamepads and sticks read as released or zero.
class InputSnapshot {
public:
    bool key_held(Key key) const;
    bool key_pressed(Key key) const;  // pressed this frame
    bool gamepad_held(std::size_t gamepad, GamepadButton button) const;
    bool gamepad_pressed(std::size_t gamepad, GamepadButton button) const;  // this frame
    // stick 0 is the left stick, 1 the right one.
    StickValue stick(std::size_t gamepad, int stick) const;
    std::size_t gamepad_count() const { return gamepads.size(); }

    // The pads in the order they were connected.
    std::vector<GamepadRecord> gamepads;
    // The pads the last poll found pulled out, by the index each had in `gamepads` before that
    // poll, lowest first; empty when none left. A pad plugged back in comes back as a new pad.
    std::vector<std::size_t> gamepads_removed;
    // A key has an entry from its first press or release on.
    std::unordered_map<Key, ButtonState> keys;
    std::unordered_map<std::uint64_t, Touch> touches;  // by touch id
    MouseState mouse;

private:
    std::optional<ButtonState> gamepad_button(std::size_t gamepad, GamepadButton button) const;
};

// Presses the world's UIButtons with the mouse (or a touch): a button under the pointer
// follows the left button; one the pointer is not over clears both of its flags. Call it
// once per update. The pointer is seen through the last active camera in iteration order,
// and a button's hit box is its current texture's size centred on its Position.
void update_ui_buttons(EngineHandle& handle, World& world);

}  // namespace lumora
