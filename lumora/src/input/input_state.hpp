#pragma once
// The live input state. The engine feeds it window events between frames and calls
// update_and_roll_over after each game update; the game only ever sees snapshots.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "lumora/error.hpp"
#include "lumora/input.hpp"

namespace lumora {

class GamepadBackend;

class InputState {
public:
    InputState();
    ~InputState();
    InputState(const InputState&) = delete;
    InputState& operator=(const InputState&) = delete;

    // Event handlers. screen_height is the drawable height when the event arrives;
    // it flips y so that the origin is at the bottom-left.
    void key_down(Key key);
    void key_up(Key key);
    void mouse_motion(float x, float y, float screen_height);
    void mouse_button_down(std::uint8_t sdl_button, float x, float y, float screen_height);
    void mouse_button_up(std::uint8_t sdl_button, float x, float y, float screen_height);
    void touch(TouchPhase phase, std::uint64_t id, float x, float y, float screen_height);

    // Routes one SDL event to the handlers above; events it does not know are ignored.
    void handle_event(const SDL_Event& event, float screen_height);

    // After the game's update: poll the gamepads (a failure is returned), copy their
    // records, then roll every key, touch and mouse button over to the next frame.
    Status update_and_roll_over();

    InputSnapshot snapshot() const;

private:
    std::unique_ptr<GamepadBackend> gamepads_backend_;
    InputSnapshot state_;  // the live state: gamepads, keys, touches, mouse
};

}  // namespace lumora
