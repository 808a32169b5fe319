/*
 * Keeps one live input state that SDL events and gamepad polls write to and snapshots copy. Events
 * change only the current value of a key, touch or mouse button; the roll-over after a game update
 * copies current into previous. A difference between the two therefore marks what changed since
 * the last roll-over. Gamepads arrive from the backend with both values already filled in.
 */
#include "input/input_state.hpp"

#include "input/gamepad_backend.hpp"
#include "input/key_map.hpp"

namespace lumora {
namespace {

// The flag an SDL mouse button drives, or null for a button the engine does not keep.
bool* button_flag(MouseState& mouse, std::uint8_t sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT: return &mouse.left;
        case SDL_BUTTON_MIDDLE: return &mouse.middle;
        case SDL_BUTTON_RIGHT: return &mouse.right;
        default: return nullptr;
    }
}

bool is_over(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
}

}  // namespace

InputState::InputState() : gamepad_backend_(std::make_unique<GamepadBackend>()) {}

// Defined here because the header only forward-declares GamepadBackend, and unique_ptr needs the
// complete type to delete it.
InputState::~InputState() = default;

void InputState::key_down(Key key) {
    // The first press creates the entry. was_pressed is left alone, so the press reads as new
    // until the next roll-over.
    state_.keys[key].is_pressed = true;
}

void InputState::key_up(Key key) {
    state_.keys[key].is_pressed = false;
}

void InputState::mouse_motion(float x, float y, float screen_height) {
    state_.mouse.x = x;
    // With a screen height of 600, a y of 50 from the top becomes 550 from the bottom.
    state_.mouse.y = screen_height - y;
}

void InputState::mouse_button_down(std::uint8_t sdl_button, float x, float y, float screen_height) {
    mouse_motion(x, y, screen_height);
    if (bool* flag = button_flag(state_.mouse, sdl_button)) *flag = true;
}

void InputState::mouse_button_up(std::uint8_t sdl_button, float x, float y, float screen_height) {
    mouse_motion(x, y, screen_height);
    if (bool* flag = button_flag(state_.mouse, sdl_button)) *flag = false;
}

void InputState::touch(TouchPhase phase, std::uint64_t id, float x, float y, float screen_height) {
    // A new id creates its entry, a known one is overwritten, so the latest position and phase
    // win. previous_phase is left to roll_over_touches.
    Touch& touch = state_.touches[id];
    touch.x = x;
    touch.y = screen_height - y;
    touch.phase = phase;
}

void InputState::handle_event(const SDL_Event& event, float screen_height) {
    switch (event.type) {
        case SDL_KEYDOWN:
            // Auto-repeat presses an already pressed key again: no new edge.
            if (auto key = key_from_scancode(event.key.keysym.scancode)) key_down(*key);
            break;
        case SDL_KEYUP:
            if (auto key = key_from_scancode(event.key.keysym.scancode)) key_up(*key);
            break;
        case SDL_MOUSEMOTION:
            mouse_motion(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y),
                         screen_height);
            break;
        case SDL_MOUSEBUTTONDOWN:
            mouse_button_down(event.button.button, static_cast<float>(event.button.x),
                              static_cast<float>(event.button.y), screen_height);
            break;
        case SDL_MOUSEBUTTONUP:
            mouse_button_up(event.button.button, static_cast<float>(event.button.x),
                            static_cast<float>(event.button.y), screen_height);
            break;
        case SDL_FINGERDOWN:
            handle_finger(event.tfinger, TouchPhase::Started, screen_height);
            break;
        case SDL_FINGERMOTION:
            handle_finger(event.tfinger, TouchPhase::Moved, screen_height);
            break;
        case SDL_FINGERUP: handle_finger(event.tfinger, TouchPhase::Ended, screen_height); break;
        default: break;
    }
}

// SDL gives finger positions as fractions of the window, top-left origin.
void InputState::handle_finger(const SDL_TouchFingerEvent& finger, TouchPhase phase,
                               float screen_height) {
    SDL_Window* window = SDL_GetWindowFromID(finger.windowID);
    if (!window) return;
    int width = 0;
    SDL_GetWindowSizeInPixels(window, &width, nullptr);
    // In a drawable 800 wide and 600 high, a finger at (0.25, 0.25) becomes (200, 150), and touch
    // then flips y to 450.
    touch(phase, static_cast<std::uint64_t>(finger.fingerId), finger.x * static_cast<float>(width),
          finger.y * screen_height, screen_height);
}

Status InputState::update_and_roll_over() {
    if (Status polled = gamepad_backend_->poll(); !polled) return polled;
    // Both lists describe the poll just made, so they must be read after it. The pads get no
    // roll-over below: the backend derives was_pressed from its previous record, and copying
    // is_pressed over it here would erase every new press.
    state_.gamepads = gamepad_backend_->records();
    state_.gamepads_removed = gamepad_backend_->removed();
    roll_over_keys();
    roll_over_touches();
    roll_over_mouse();
    return {};
}

void InputState::roll_over_keys() {
    for (auto& [key, button] : state_.keys) button.was_pressed = button.is_pressed;
}

// A touch stays one roll-over after it ends, so the game sees its last phase once.
void InputState::roll_over_touches() {
    // This must run before the copy below. A touch going from Moved to Ended survives the first
    // roll-over, which sets its previous phase to Ended, and is erased at the second; copying
    // first would erase it at once.
    std::erase_if(state_.touches, [](const auto& entry) {
        return is_over(entry.second.phase) && is_over(entry.second.previous_phase);
    });
    for (auto& [id, touch] : state_.touches) touch.previous_phase = touch.phase;
}

void InputState::roll_over_mouse() {
    MouseState& mouse = state_.mouse;
    // Only the buttons have a previous value; the pointer position simply stays until the next
    // mouse event.
    mouse.previous_left = mouse.left;
    mouse.previous_middle = mouse.middle;
    mouse.previous_right = mouse.right;
}

}  // namespace lumora
