#include "support/virtual_pad.hpp"

#include <stdexcept>

namespace test_support {

VirtualPad::VirtualPad() {
    // SDL drops pad presses while none of the program's windows has the focus, and the
    // headless window never gets it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virtual test pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    if (device < 0) throw std::runtime_error(SDL_GetError());
    joystick_ = SDL_JoystickOpen(device);
    if (!joystick_) throw std::runtime_error(SDL_GetError());
    // The triggers come from full-range axes; a real trigger rests at the bottom.
    set(SDL_CONTROLLER_AXIS_TRIGGERLEFT, trigger_released);
    set(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, trigger_released);
}

void VirtualPad::set(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? SDL_PRESSED : SDL_RELEASED);
}

void VirtualPad::set(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, value);
}

void VirtualPad::unplug() {
    if (!joystick_) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    for (int device = 0; device < SDL_NumJoysticks(); ++device) {
        if (SDL_JoystickGetDeviceInstanceID(device) == id) SDL_JoystickDetachVirtual(device);
    }
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
}

}  // namespace test_support
