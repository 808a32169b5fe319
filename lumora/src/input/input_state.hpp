#pragma once
// The live input state. The engine feeds it window events between frames and calls
// update_and_roll_over after each game update; the game only ever sees snapshots.

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "lumora/error.hpp"
#include "lumora/input.hpp"

namespace lumora {

class GamepadBackend;

class InputState {
public:
    // Starts the gamepad backend; if it cannot start, the first update says so.
    InputState();
    ~InputState();
    InputState(const InputState&) = delete;
    InputState& operator=(const InputState&) = delete;

    // Event handlers. Positions are window pixels with y downwards, as the window reports
    // them; screen_height, the drawable height when the event arrives, flips them so that
    // the origin is at the bottom-left.
    void key_down(Key key);
    void key_up(Key key);
    void mouse_motion(float x, float y, float screen_height);
    // sdl_button is SDL's number (SDL_BUTTON_LEFT...); buttons other than left, middle
    // and right only move the pointer.
    void mouse_button_down(std::uint8_t sdl_button, float x, float y, float screen_height);
    void mouse_button_up(std::uint8_t sdl_button, float x, float y, float screen_height);
    void touch(TouchPhase phase, std::uint64_t id, float x, float y, float screen_height);

    // Routes one SDL event to the handlers above; every other event is ignored, and so
    // are keys the engine does not report and fingers on no window of ours.
    void handle_event(const SDL_Event& event, float screen_height);

    // After the game's update: poll the gamepads (a failure is returned and nothing else
    // happens), copy their records, then roll every key, touch and mouse button over to
    // the next frame.
    Status update_and_roll_over();

    InputSnapshot snapshot() const { return state_; }

private:
    void handle_finger(const SDL_TouchFingerEvent& finger, TouchPhase phase, float screen_height);
    void roll_over_keys();
    void roll_over_touches();
    void roll_over_mouse();

    std::unique_ptr<GamepadBackend> gamepad_backend_;
    InputSnapshot state_;  // the live state: gamepads, keys, touches, mouse
};

}  // namespace lumora
