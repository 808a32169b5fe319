#pragma once
// The connected gamepads, through SDL's GameController API. Each poll picks up pads that
// were plugged in, drops pads that were pulled out, and reads every pad's buttons and
// sticks into a GamepadRecord. Pads keep the order in which they were opened.

#include <SDL.h>

#include <string>
#include <vector>

#include "lumora/error.hpp"
#include "lumora/input.hpp"

namespace lumora {

class GamepadBackend {
public:
    // Starts SDL's game-controller subsystem. If that fails, the failure is kept and
    // every poll reports it.
    GamepadBackend();
    ~GamepadBackend();
    GamepadBackend(const GamepadBackend&) = delete;
    GamepadBackend& operator=(const GamepadBackend&) = delete;

    // Brings the pad list and every pad's record up to date. Fails, with SDL's text, when
    // the subsystem could not be started or has been shut down since.
    Status poll();

    // The records of the last poll, in pad order.
    std::vector<GamepadRecord> records() const;
    // The pads the last poll dropped, by their index before it, lowest first.
    const std::vector<std::size_t>& removed() const { return removed_; }

private:
    struct OpenPad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID instance_id = -1;
        GamepadRecord record;
    };

    void drop_detached_pads();
    void open_new_pads();
    bool is_open(SDL_JoystickID instance_id) const;

    std::string start_failure_;  // empty when the subsystem started
    std::vector<OpenPad> pads_;
    std::vector<std::size_t> removed_;
};

}  // namespace lumora
