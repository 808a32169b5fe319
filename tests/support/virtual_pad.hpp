#pragma once
// A gamepad plugged in through SDL's virtual joystick driver: a real device as far as the
// GameController API can tell, mapped one to one onto SDL's buttons and axes. Its presses
// reach the engine by the same poll a pad in a USB port does.

#include <SDL.h>

namespace test_support {

class VirtualPad {
public:
    // A trigger at rest: the bottom of its full-range axis.
    static constexpr Sint16 trigger_released = -32768;

    // Plugs the pad in; throws with SDL's text when the driver refuses.
    VirtualPad();
    ~VirtualPad() { unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    void set(SDL_GameControllerButton button, bool down);
    void set(SDL_GameControllerAxis axis, Sint16 value);
    // Pulls the pad out; the engine drops it at its next poll. Safe to call twice.
    void unplug();
    bool plugged() const { return joystick_ != nullptr; }

private:
    SDL_Joystick* joystick_ = nullptr;
};

}  // namespace test_support
