#include "input/gamepad_backend.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace lumora {
namespace {

// The face buttons are named by place ("a" is the bottom one); without this hint SDL
// swaps them on pads that print other letters there, and the game's codes are places.
void name_buttons_by_place() {
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
}

struct ButtonSource {
    GamepadButton code;
    SDL_GameControllerButton button;
};

constexpr std::array button_sources{
    ButtonSource{GamepadButton::DpadUp, SDL_CONTROLLER_BUTTON_DPAD_UP},
    ButtonSource{GamepadButton::DpadDown, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    ButtonSource{GamepadButton::DpadLeft, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    ButtonSource{GamepadButton::DpadRight, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    ButtonSource{GamepadButton::North, SDL_CONTROLLER_BUTTON_Y},
    ButtonSource{GamepadButton::South, SDL_CONTROLLER_BUTTON_A},
    ButtonSource{GamepadButton::West, SDL_CONTROLLER_BUTTON_X},
    ButtonSource{GamepadButton::East, SDL_CONTROLLER_BUTTON_B},
    ButtonSource{GamepadButton::LeftShoulder, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
    ButtonSource{GamepadButton::RightShoulder, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    ButtonSource{GamepadButton::Back, SDL_CONTROLLER_BUTTON_BACK},
    ButtonSource{GamepadButton::Start, SDL_CONTROLLER_BUTTON_START},
};

// SDL reports the triggers as axes (0 at rest to 32767 fully pulled).
struct TriggerSource {
    GamepadButton code;
    SDL_GameControllerAxis axis;
};

constexpr std::array trigger_sources{
    TriggerSource{GamepadButton::LeftTrigger, SDL_CONTROLLER_AXIS_TRIGGERLEFT},
    TriggerSource{GamepadButton::RightTrigger, SDL_CONTROLLER_AXIS_TRIGGERRIGHT},
};

static_assert(button_sources.size() + trigger_sources.size() == 14, "the pad reports 14 buttons");

// Half of the travel, the point SDL itself uses when it turns an axis into a button.
constexpr Sint16 trigger_pressed_from = 16384;

// SDL's axes run from -32768 to 32767; both ends become exactly -1 and 1.
float axis_value(SDL_GameController* controller, SDL_GameControllerAxis axis) {
    const float value = static_cast<float>(SDL_GameControllerGetAxis(controller, axis)) / 32767.0f;
    return std::max(value, -1.0f);
}

// SDL's y grows downwards; the engine's grows upwards, like every other y it has.
StickValue read_stick(SDL_GameController* controller, SDL_GameControllerAxis x_axis,
                      SDL_GameControllerAxis y_axis) {
    return {axis_value(controller, x_axis), -axis_value(controller, y_axis)};
}

ButtonState next_state(const GamepadRecord& previous, GamepadButton code, bool pressed_now) {
    const auto& before = previous.buttons[static_cast<std::size_t>(code)];
    return {.is_pressed = pressed_now, .was_pressed = before && before->is_pressed};
}

GamepadRecord read_record(SDL_GameController* controller, const GamepadRecord& previous) {
    GamepadRecord record;
    for (const ButtonSource& source : button_sources) {
        const bool pressed = SDL_GameControllerGetButton(controller, source.button) != 0;
        record.buttons[static_cast<std::size_t>(source.code)] =
            next_state(previous, source.code, pressed);
    }
    for (const TriggerSource& source : trigger_sources) {
        const bool pressed =
            SDL_GameControllerGetAxis(controller, source.axis) >= trigger_pressed_from;
        record.buttons[static_cast<std::size_t>(source.code)] =
            next_state(previous, source.code, pressed);
    }
    record.sticks[0] = read_stick(controller, SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY);
    record.sticks[1] =
        read_stick(controller, SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY);
    return record;
}

bool subsystem_running() {
    return SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0;
}

// "what: SDL's last error", or just "what" when SDL has nothing to add.
std::string with_sdl_error(std::string what) {
    const std::string sdl_text = SDL_GetError();
    return sdl_text.empty() ? what : what + ": " + sdl_text;
}

}  // namespace

GamepadBackend::GamepadBackend() {
    name_buttons_by_place();
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        start_failure_ = with_sdl_error("could not start the gamepad subsystem");
    }
}

GamepadBackend::~GamepadBackend() {
    // When the subsystem was shut down under us, SDL has already freed the controllers and
    // dropped our hold on it: closing or quitting again would release what others hold.
    if (!start_failure_.empty() || !subsystem_running()) return;
    for (const OpenPad& pad : pads_) SDL_GameControllerClose(pad.controller);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

Status GamepadBackend::poll() {
    if (!start_failure_.empty()) return fail(start_failure_);
    if (!subsystem_running()) {
        // SDL freed every controller when the subsystem went down: forget, never close.
        pads_.clear();
        removed_.clear();
        return fail(with_sdl_error("the gamepad subsystem is no longer running"));
    }
    drop_detached_pads();
    open_new_pads();
    // After opening: a controller opened since the last update reads nothing until the
    // next one. Updating here also keeps the pads fresh when no event pump has run.
    SDL_GameControllerUpdate();
    for (OpenPad& pad : pads_) pad.record = read_record(pad.controller, pad.record);
    return {};
}

std::vector<GamepadRecord> GamepadBackend::records() const {
    std::vector<GamepadRecord> records;
    records.reserve(pads_.size());
    for (const OpenPad& pad : pads_) records.push_back(pad.record);
    return records;
}

void GamepadBackend::drop_detached_pads() {
    removed_.clear();
    for (std::size_t index = 0; index < pads_.size(); ++index) {
        if (!SDL_GameControllerGetAttached(pads_[index].controller)) removed_.push_back(index);
    }
    for (auto place = removed_.rbegin(); place != removed_.rend(); ++place) {
        SDL_GameControllerClose(pads_[*place].controller);
        pads_.erase(pads_.begin() + static_cast<std::ptrdiff_t>(*place));
    }
}

void GamepadBackend::open_new_pads() {
    const int device_count = SDL_NumJoysticks();
    for (int device = 0; device < device_count; ++device) {
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
        if (id < 0 || is_open(id)) continue;
        // A joystick without a controller mapping has no buttons we could name.
        if (!SDL_IsGameController(device)) continue;
        // A pad that cannot be opened now (pulled out meanwhile) is tried again next poll.
        if (SDL_GameController* controller = SDL_GameControllerOpen(device)) {
            pads_.push_back({.controller = controller, .instance_id = id, .record = {}});
        }
    }
}

bool GamepadBackend::is_open(SDL_JoystickID instance_id) const {
    return std::ranges::any_of(
        pads_, [instance_id](const OpenPad& pad) { return pad.instance_id == instance_id; });
}

}  // namespace lumora
