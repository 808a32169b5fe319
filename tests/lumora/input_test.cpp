/*
 * Checks how SDL events turn into keyboard, mouse, touch and gamepad state, first on a bare
 * InputState and then through a running engine. Events are pushed into SDL's queue, polled into
 * handle_event and read back through snapshot(), a copy of the state at that moment.
 * update_and_roll_over ends a frame: current values become the previous ones, and pads are read at
 * that point, so pad changes show after a roll-over while key and mouse events show at once. The
 * engine tests queue events, step a clock, run one frame and then look at the buttons and
 * snapshots that the game's update left behind.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/window.hpp"
#include "input/input_state.hpp"
#include "input/key_map.hpp"
#include "lumora/engine.hpp"
#include "lumora/render_components.hpp"
#include "lumora/world.hpp"
#include "support/headless.hpp"
#include "support/virtual_pad.hpp"

namespace {

using lumora::GamepadButton;
using lumora::InputSnapshot;
using lumora::InputState;
using lumora::Key;
using lumora::TouchPhase;
using test_support::VirtualPad;

// The pressed or released state follows from type, so the two cannot disagree. repeat marks the
// extra key-down events SDL sends while a key is held.
SDL_Event key_event(Uint32 type, SDL_Scancode scancode, bool repeat = false) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    return event;
}

// x and y are window pixels counted from the top-left corner, as SDL reports them; the flip to a
// bottom-left origin happens in the code under test.
SDL_Event mouse_button_event(Uint32 type, Uint8 button, Sint32 x, Sint32 y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Sets a position and no button mask, so a button that reads as held after a motion must owe it to
// an earlier button event.
SDL_Event mouse_motion_event(Sint32 x, Sint32 y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// x and y are fractions of the window, top-left origin, as SDL reports fingers.
SDL_Event finger_event(Uint32 type, Uint32 window_id, SDL_FingerID finger, float x, float y) {
    // window_id matters as much as the position: the fractions can be scaled to pixels only by the
    // size of the window it names.
    SDL_Event event{};
    event.type = type;
    event.tfinger.windowID = window_id;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// Sends events through SDL's queue: pushed, then polled, as the engine's loop does.
void push_all(std::initializer_list<SDL_Event> events) {
    // The loop copies each event because SDL_PushEvent takes a non-const pointer and the list's
    // elements are const. It returns 1 when the event was queued, 0 when a filter dropped it and a
    // negative number on error. A failed ASSERT leaves this helper, not the test that called it.
    for (SDL_Event event : events) ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// GoogleTest builds a new fixture for each test, so every test starts with a fresh InputState.
class InputEvents : public testing::Test {
protected:
    // Empties the whole queue, so anything SDL queued by itself reaches handle_event too.
    // screen_height is the height y is flipped against: with 768, a mouse y of 10 is stored as
    // 758. No roll-over happens here, so several calls can belong to one frame.
    void deliver(std::initializer_list<SDL_Event> events, float screen_height = 720.0f) {
        push_all(events);
        SDL_Event event;
        while (SDL_PollEvent(&event)) input.handle_event(event, screen_height);
    }
    // Ends the frame. Tests call it between deliveries to turn what is held now into what was held
    // before.
    void roll_over() { ASSERT_TRUE(input.update_and_roll_over()); }

    InputState input;
};

// Sets drop duplicates, so a key or scancode listed twice, or a key left out, makes a set smaller
// than key_count.
TEST(KeyMap, EveryKeyHasItsOwnScancode) {
    std::set<Key> keys;
    std::set<SDL_Scancode> scancodes;
    for (const lumora::KeyBinding& binding : lumora::key_bindings()) {
        keys.insert(binding.key);
        scancodes.insert(binding.scancode);
        EXPECT_EQ(lumora::key_from_scancode(binding.scancode), binding.key);
    }
    EXPECT_EQ(keys.size(), lumora::key_count);
    EXPECT_EQ(scancodes.size(), lumora::key_count);
    // The first is a real scancode that no Key stands for, the second lies one past SDL's last
    // scancode; both must give an empty result.
    EXPECT_EQ(lumora::key_from_scancode(SDL_SCANCODE_AC_BACK), std::nullopt);
    EXPECT_EQ(lumora::key_from_scancode(SDL_NUM_SCANCODES), std::nullopt);
}

TEST_F(InputEvents, PressAndReleaseBetweenFramesNeverReadsHeld) {
    // Both events land in the same frame, so the release overwrites the press before anything
    // reads it. A tap this short leaves an entry for the key but no held or pressed reading.
    deliver({key_event(SDL_KEYDOWN, SDL_SCANCODE_Z), key_event(SDL_KEYUP, SDL_SCANCODE_Z)});
    const InputSnapshot snapshot = input.snapshot();
    EXPECT_FALSE(snapshot.key_held(Key::Z));
    EXPECT_FALSE(snapshot.key_pressed(Key::Z));
    ASSERT_TRUE(snapshot.keys.contains(Key::Z));
}

TEST_F(InputEvents, KeyReadsPressedOnlyInTheFrameAfterThePressEvenWithAutoRepeat) {
    deliver({key_event(SDL_KEYDOWN, SDL_SCANCODE_RETURN)});
    EXPECT_TRUE(input.snapshot().key_pressed(Key::Enter));
    roll_over();
    // The repeat comes after the roll-over, when the key already counts as held before. It must
    // leave that previous value alone, or a held key would read as newly pressed again and again.
    deliver({key_event(SDL_KEYDOWN, SDL_SCANCODE_RETURN, true)});
    EXPECT_TRUE(input.snapshot().key_held(Key::Enter));
    EXPECT_FALSE(input.snapshot().key_pressed(Key::Enter));
    roll_over();
    deliver({key_event(SDL_KEYUP, SDL_SCANCODE_RETURN)});
    EXPECT_FALSE(input.snapshot().key_held(Key::Enter));
    EXPECT_FALSE(input.snapshot().key_pressed(Key::Enter));
}

TEST_F(InputEvents, KeysGetAnEntryOnFirstPressOrReleaseAndUnknownKeysNone) {
    // X is released without having been pressed, which still makes an entry in its default state.
    // The other scancode maps to no Key and adds nothing, hence a size of 1.
    deliver({key_event(SDL_KEYUP, SDL_SCANCODE_X), key_event(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK)});
    const InputSnapshot snapshot = input.snapshot();
    ASSERT_EQ(snapshot.keys.size(), 1u);
    EXPECT_EQ(snapshot.keys.at(Key::X), lumora::ButtonState{});
    // A key without an entry reads as not held, so callers need not check for one first.
    EXPECT_FALSE(snapshot.key_held(Key::C));
}

TEST_F(InputEvents, MouseIsStoredWithTheOriginAtTheBottomLeft) {
    deliver({mouse_button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10)}, 768.0f);
    lumora::MouseState mouse = input.snapshot().mouse;
    EXPECT_EQ(mouse.x, 10.0f);
    EXPECT_EQ(mouse.y, 758.0f);
    EXPECT_TRUE(mouse.left);
    EXPECT_FALSE(mouse.previous_left);

    // Copies left into previous_left, so the next snapshot can tell a button still held from one
    // that has just gone down.
    roll_over();
    // A side button only moves the pointer; release and motion move it too.
    deliver({mouse_button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 20, 30),
             mouse_button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 20, 30)},
            768.0f);
    // Both events sit at y 30, and 768 - 30 = 738.
    mouse = input.snapshot().mouse;
    EXPECT_EQ(mouse.y, 738.0f);
    // Left had no event since the roll-over and so is held both now and before. Right went down
    // after it, so its previous value is still false.
    EXPECT_TRUE(mouse.left && mouse.previous_left && mouse.right && !mouse.middle);
    EXPECT_FALSE(mouse.previous_right);

    deliver({mouse_button_event(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 2),
             mouse_motion_event(100, 700)},
            768.0f);
    // The motion came last, so its position wins over the release's: 768 - 700 = 68.
    mouse = input.snapshot().mouse;
    EXPECT_EQ(mouse.x, 100.0f);
    EXPECT_EQ(mouse.y, 68.0f);
    EXPECT_FALSE(mouse.left);
    // Left is up and right still down at this point, and the roll-over carries both into the
    // previous values.
    roll_over();
    EXPECT_FALSE(input.snapshot().mouse.previous_left);
    EXPECT_TRUE(input.snapshot().mouse.previous_right);
}

TEST_F(InputEvents, SnapshotsNeverTouchTheLiveState) {
    deliver({key_event(SDL_KEYDOWN, SDL_SCANCODE_A), mouse_motion_event(5, 5)});
    // The edits below change, add and look up entries in the copy; the second snapshot then shows
    // that none of them reached input.
    InputSnapshot copy = input.snapshot();
    copy.keys[Key::A].is_pressed = false;
    copy.keys[Key::B].is_pressed = true;
    copy.mouse.x = 99.0f;
    copy.touches[1] = lumora::Touch{};
    EXPECT_FALSE(copy.key_held(Key::Q));

    const InputSnapshot live = input.snapshot();
    EXPECT_TRUE(live.key_held(Key::A));
    EXPECT_FALSE(live.keys.contains(Key::B));
    EXPECT_FALSE(live.keys.contains(Key::Q));
    EXPECT_EQ(live.mouse.x, 5.0f);
    EXPECT_TRUE(live.touches.empty());

    // Nor does a later event reach a snapshot already taken.
    deliver({key_event(SDL_KEYUP, SDL_SCANCODE_A)});
    // Despite its name, live is a snapshot as well, taken before the release, so it still shows A
    // as held.
    EXPECT_TRUE(live.key_held(Key::A));
}

TEST_F(InputEvents, TouchesKeepTheirLastPhaseForOneFrameThenGoAway) {
    struct Case {
        const char* name;
        std::vector<TouchPhase> phases;      // one per frame, delivered before its roll-over
        std::size_t frames_seen_after_last;  // roll-overs it survives after the last event
    };
    const std::vector<Case> cases = {
        {"started, moved, ended", {TouchPhase::Started, TouchPhase::Moved, TouchPhase::Ended}, 1},
        {"cancelled", {TouchPhase::Started, TouchPhase::Cancelled}, 1},
        {"tap within one frame", {TouchPhase::Ended}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new touch has no earlier phase and reports Started as its previous one, even when the
        // first event seen for it is Ended.
        TouchPhase previous = TouchPhase::Started;
        for (TouchPhase phase : c.phases) {
            // Finger 7 at x 30, y 20 on a screen 100 high, so y is stored as 100 - 20 = 80.
            input.touch(phase, 7, 30.0f, 20.0f, 100.0f);
            const lumora::Touch touch = input.snapshot().touches.at(7);
            EXPECT_EQ(touch.phase, phase);
            EXPECT_EQ(touch.previous_phase, previous);
            EXPECT_EQ(touch.y, 80.0f);
            roll_over();
            previous = phase;
        }
        // The roll-over that closed the last phase's frame was the first one survived, so counting
        // starts at 1 and a value of 1 adds no more here.
        for (std::size_t i = 1; i < c.frames_seen_after_last; ++i) roll_over();
        ASSERT_TRUE(input.snapshot().touches.contains(7));
        // That roll-over copied the final phase into previous_phase, which gives the game one
        // frame in which to see that the touch ended or was cancelled.
        EXPECT_EQ(input.snapshot().touches.at(7).previous_phase, c.phases.back());
        // The second roll-over after an end or a cancel removes the entry, which also frees id 7
        // for the next case.
        roll_over();
        EXPECT_FALSE(input.snapshot().touches.contains(7));
    }
}

TEST_F(InputEvents, FingersBecomeTouchesInWindowPixels) {
    // Finger positions are fractions, so a real window has to exist to give them a size. It is
    // hidden, and as tall as deliver's default screen height.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("touch", 0, 0, 768, 720, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    const Uint32 id = SDL_GetWindowID(window);

    // Finger 3 lands at x 0.5 * 768 = 384 and y (1 - 0.25) * 720 = 540; finger 4, at the bottom
    // edge, gets y 0. Finger 4 starts with a motion and no finger-down, yet still becomes a touch.
    // Finger 5 names a window id that does not exist.
    deliver({finger_event(SDL_FINGERDOWN, id, 3, 0.5f, 0.25f),
             finger_event(SDL_FINGERMOTION, id, 4, 0.0f, 1.0f),
             finger_event(SDL_FINGERUP, id + 100, 5, 0.5f, 0.5f)});
    const auto touches = input.snapshot().touches;
    EXPECT_EQ(touches.size(), 2u) << "a finger on no window of ours is dropped";
    EXPECT_EQ(touches.at(3).x, 384.0f);
    EXPECT_EQ(touches.at(3).y, 540.0f);
    EXPECT_EQ(touches.at(3).phase, TouchPhase::Started);
    EXPECT_EQ(touches.at(4).y, 0.0f);
    EXPECT_EQ(touches.at(4).phase, TouchPhase::Moved);

    deliver({finger_event(SDL_FINGERUP, id, 3, 0.5f, 0.25f)});
    // The ended touch is still listed because no roll-over has happened since.
    EXPECT_EQ(input.snapshot().touches.at(3).phase, TouchPhase::Ended);

    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(InputEvents, AbsentGamepadsReadAsReleasedAndCentred) {
    roll_over();
    const InputSnapshot snapshot = input.snapshot();
    ASSERT_EQ(snapshot.gamepad_count(), 0u);
    // With no pad connected, every index and code asked for here has to read as released instead
    // of reaching into an empty list.
    for (std::uint8_t code = 0; code < 20; ++code) {
        EXPECT_FALSE(snapshot.gamepad_held(0, static_cast<GamepadButton>(code)));
        EXPECT_FALSE(snapshot.gamepad_pressed(3, static_cast<GamepadButton>(code)));
    }
    EXPECT_EQ(snapshot.stick(0, 0), lumora::StickValue{});
    EXPECT_EQ(snapshot.stick(1, 1), lumora::StickValue{});
}

TEST(InputStateFailure, PollFailsWithoutRollingOverOnceTheGamepadSubsystemIsGone) {
    InputState input;
    // Sets the key directly, without an event, so that there is an unread press for the failing
    // poll to preserve.
    input.key_down(Key::Z);
    // Takes the subsystem away from under the live InputState, which makes its next poll fail.
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    const lumora::Status polled = input.update_and_roll_over();
    ASSERT_FALSE(polled);
    EXPECT_NE(polled.error().message.find("gamepad subsystem"), std::string::npos)
        << polled.error().message;
    // A roll-over would have made Z held before as well as now, and so no longer pressed. That it
    // still reads pressed shows the failed call left the key state alone.
    EXPECT_TRUE(input.snapshot().key_pressed(Key::Z));
}

// Adds virtual pads to the bare InputState. Pads are read at a poll, so a test sets buttons or
// axes first and calls poll() after.
class VirtualGamepads : public InputEvents {
protected:
    void SetUp() override {
        // The tests count pads and address them by place, and a real device would shift both.
        if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a real joystick is plugged in";
    }
    InputSnapshot poll() {
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a snapshot.
        EXPECT_TRUE(input.update_and_roll_over());
        return input.snapshot();
    }
};

TEST_F(VirtualGamepads, BottomFaceButtonReadsAsCodeFiveAndGuideAsNothing) {
    VirtualPad pad;
    // Of the four buttons held, only A has a code. The other three must not show up under any
    // code, which the loop below checks.
    pad.set(SDL_CONTROLLER_BUTTON_A, true);
    pad.set(SDL_CONTROLLER_BUTTON_GUIDE, true);
    pad.set(SDL_CONTROLLER_BUTTON_LEFTSTICK, true);
    pad.set(SDL_CONTROLLER_BUTTON_MISC1, true);
    InputSnapshot snapshot = poll();
    ASSERT_EQ(snapshot.gamepad_count(), 1u);
    EXPECT_TRUE(snapshot.gamepad_held(0, GamepadButton::South));
    EXPECT_TRUE(snapshot.gamepad_pressed(0, GamepadButton::South));
    for (std::uint8_t code = 0; code < lumora::gamepad_button_count; ++code) {
        // 5 is the code of South, the one button expected to be down.
        if (code == 5) continue;
        EXPECT_FALSE(snapshot.gamepad_held(0, static_cast<GamepadButton>(code))) << int{code};
    }
    for (std::size_t never : {12u, 13u, 14u}) EXPECT_FALSE(snapshot.gamepads[0].buttons[never]);

    // Nothing changed on the pad, but the poll rolled the state over, so South is now held before
    // as well and no longer newly pressed.
    snapshot = poll();
    EXPECT_TRUE(snapshot.gamepad_held(0, GamepadButton::South));
    EXPECT_FALSE(snapshot.gamepad_pressed(0, GamepadButton::South));
    pad.set(SDL_CONTROLLER_BUTTON_A, false);
    snapshot = poll();
    // The pair is the state now, then the state before: up at this poll, down at the last.
    EXPECT_EQ(snapshot.gamepads[0].buttons[5], (lumora::ButtonState{false, true}));
}

TEST_F(VirtualGamepads, EveryMappedButtonReadsAsItsCode) {
    struct Case {
        int source;  // an SDL button, or an SDL trigger axis when is_trigger
        bool is_trigger;
        GamepadButton code;
    };
    const std::vector<Case> cases = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, false, GamepadButton::DpadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, false, GamepadButton::DpadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, false, GamepadButton::DpadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false, GamepadButton::DpadRight},
        {SDL_CONTROLLER_BUTTON_Y, false, GamepadButton::North},
        {SDL_CONTROLLER_BUTTON_A, false, GamepadButton::South},
        {SDL_CONTROLLER_BUTTON_X, false, GamepadButton::West},
        {SDL_CONTROLLER_BUTTON_B, false, GamepadButton::East},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, true, GamepadButton::LeftTrigger},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, true, GamepadButton::RightTrigger},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false, GamepadButton::LeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false, GamepadButton::RightShoulder},
        {SDL_CONTROLLER_BUTTON_BACK, false, GamepadButton::Back},
        {SDL_CONTROLLER_BUTTON_START, false, GamepadButton::Start},
    };
    VirtualPad pad;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        // Presses or releases the case's source. A trigger is let go with trigger_released and not
        // 0, because 0 is the middle of the axis and not its rest position.
        const auto press = [&](bool down) {
            if (c.is_trigger) {
                pad.set(static_cast<SDL_GameControllerAxis>(c.source),
                        down ? Sint16{32767} : VirtualPad::trigger_released);
            } else {
                pad.set(static_cast<SDL_GameControllerButton>(c.source), down);
            }
        };
        press(true);
        InputSnapshot snapshot = poll();
        // Goes through all codes, not just the expected one, so a source that also sets a second
        // code fails.
        for (std::uint8_t code = 0; code < lumora::gamepad_button_count; ++code) {
            const auto button = static_cast<GamepadButton>(code);
            EXPECT_EQ(snapshot.gamepad_held(0, button), button == c.code) << int{code};
        }
        // The pad is shared by all cases, so each must let go of its source before the next one
        // expects a single button down.
        press(false);
        snapshot = poll();
        EXPECT_FALSE(snapshot.gamepad_held(0, c.code));
    }
}

TEST_F(VirtualGamepads, TriggersCountFromHalfwayAndSticksReadUpAsPositive) {
    VirtualPad pad;
    // The full-range axis becomes the trigger's 0..32767: 0 reads 16383, 1 reads 16384.
    pad.set(SDL_CONTROLLER_AXIS_TRIGGERLEFT, Sint16{0});
    pad.set(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, Sint16{1});
    pad.set(SDL_CONTROLLER_AXIS_LEFTX, Sint16{32767});
    pad.set(SDL_CONTROLLER_AXIS_LEFTY, Sint16{-32768});  // SDL: pushed fully up
    pad.set(SDL_CONTROLLER_AXIS_RIGHTX, Sint16{-32768});
    pad.set(SDL_CONTROLLER_AXIS_RIGHTY, Sint16{32767});
    const InputSnapshot snapshot = poll();
    // 16383 is just short of half the trigger's range and does not count; 16384 does.
    EXPECT_FALSE(snapshot.gamepad_held(0, GamepadButton::LeftTrigger));
    EXPECT_TRUE(snapshot.gamepad_held(0, GamepadButton::RightTrigger));
    // Fully up is -32768 in SDL and must read +1, so y is negated. Both ends have to come out as
    // exactly 1 although the range is lopsided: dividing 32768 by 32767 would overshoot.
    EXPECT_EQ(snapshot.stick(0, 0), (lumora::StickValue{1.0f, 1.0f}));
    EXPECT_EQ(snapshot.stick(0, 1), (lumora::StickValue{-1.0f, -1.0f}));
    // A pad has sticks 0 and 1; asking for another gives a centred value.
    EXPECT_EQ(snapshot.stick(0, 2), lumora::StickValue{});
}

TEST_F(VirtualGamepads, PadsAppearAndLeaveAtThePollAndKeepTheirOrder) {
    // Held by pointer so that the pad can be destroyed, and thereby unplugged, in the middle of
    // the test.
    auto first = std::make_unique<VirtualPad>();
    EXPECT_EQ(input.snapshot().gamepad_count(), 0u) << "a pad appears at a poll, not before";
    EXPECT_EQ(poll().gamepad_count(), 1u);
    VirtualPad second;
    second.set(SDL_CONTROLLER_BUTTON_START, true);
    InputSnapshot snapshot = poll();
    ASSERT_EQ(snapshot.gamepad_count(), 2u);
    EXPECT_TRUE(snapshot.gamepad_held(1, GamepadButton::Start));
    EXPECT_FALSE(snapshot.gamepad_held(0, GamepadButton::Start));

    EXPECT_TRUE(snapshot.gamepads_removed.empty());

    first.reset();
    // The pad is already gone, but the list changes at a poll and not before.
    EXPECT_EQ(input.snapshot().gamepad_count(), 2u);
    snapshot = poll();
    ASSERT_EQ(snapshot.gamepad_count(), 1u);
    // The second pad moved from place 1 to place 0 and took its button history along, so Start,
    // held all the time, does not read as a new press.
    EXPECT_TRUE(snapshot.gamepad_held(0, GamepadButton::Start));
    EXPECT_FALSE(snapshot.gamepad_pressed(0, GamepadButton::Start));
    // The removal is told by the place the pad had, for one poll only.
    EXPECT_EQ(snapshot.gamepads_removed, std::vector<std::size_t>{0});
    EXPECT_TRUE(poll().gamepads_removed.empty());

    // Unplugs the pad while its object lives on. Its place is now 0, since it moved up when the
    // first one left.
    second.unplug();
    snapshot = poll();
    EXPECT_EQ(snapshot.gamepad_count(), 0u);
    EXPECT_EQ(snapshot.gamepads_removed, std::vector<std::size_t>{0});
}

TEST_F(VirtualGamepads, PadsPulledOutTogetherAreToldByTheirPlacesBefore) {
    auto first = std::make_unique<VirtualPad>();
    auto second = std::make_unique<VirtualPad>();
    VirtualPad third;
    ASSERT_EQ(poll().gamepad_count(), 3u);
    first.reset();
    third.unplug();
    const InputSnapshot snapshot = poll();
    EXPECT_EQ(snapshot.gamepad_count(), 1u);
    // Places refer to the list as it was before any removal. Counting after taking out the first
    // pad would report the third as 1 instead of 2.
    EXPECT_EQ(snapshot.gamepads_removed, (std::vector<std::size_t>{0, 2}));
}

// The whole engine on a 768 x 720 window, stepped by hand, with a game whose update
// presses the test's buttons.
class EngineInput : public testing::Test {
protected:
    void SetUp() override {
        auto game = std::make_unique<test_support::ScriptedGame>();
        // Runs inside the engine's frame. The buttons are updated first, then the snapshot is
        // kept, so seen gains one entry per update. The lambda uses the fixture through this.
        game->on_update = [this](lumora::EngineHandle& handle) {
            lumora::update_ui_buttons(handle, world);
            seen.push_back(handle.input());
            return lumora::Status{};
        };
        lumora::EngineSettings settings;
        settings.title = "Lumora Input Test";
        settings.render_settings.resolution_width = 768;
        settings.render_settings.resolution_height = 720;
        settings.render_settings.resizable_window = false;
        // The engine takes its time from the stepped clock, so time passes for it only when
        // frame() advances that clock.
        auto started = lumora::Engine::start(std::move(game), settings, {.clock = clock.clock()});
        ASSERT_TRUE(started) << started.error().message;
        engine = std::move(*started);
    }

    // Makes an opaque white texture of four bytes a pixel. Widening width to size_t first keeps
    // the product from wrapping in 32 bits.
    lumora::TextureKey texture(const std::string& name, std::uint32_t width, std::uint32_t height) {
        const std::vector<std::uint8_t> rgba(std::size_t{width} * height * 4, 255);
        auto key =
            engine->assets().create_texture_rgba(lumora::TextureKey(name), width, height, rgba);
        EXPECT_TRUE(key) << key.error().message;
        return *key;
    }
    // x and y are world coordinates of the button's centre. Both looks share one texture, so the
    // hit box has the same size whether or not the button is pressed.
    lumora::Entity button_at(float x, float y, const lumora::TextureKey& texture) {
        return world.spawn_with(
            lumora::UIButton{.pressed_texture = texture, .unpressed_texture = texture},
            lumora::Position{x, y});
    }
    // The entity must carry a UIButton, as the pointer from the world is dereferenced without a
    // check.
    const lumora::UIButton& button(lumora::Entity entity) {
        return *world.get<lumora::UIButton>(entity);
    }
    // Events are queued before the frame runs, so that frame's own polling picks them up. The
    // clock moves by a sixtieth of a second, which yields one update a frame.
    void frame(std::initializer_list<SDL_Event> events = {}) {
        push_all(events);
        clock.advance(1.0 / 60.0);
        ASSERT_TRUE(engine->run_frame());
    }

    // Members are destroyed in reverse order, so the directory and the clock, declared before the
    // engine, outlive it.
    test_support::TempWorkdir workdir;
    test_support::SteppedClock clock;
    std::unique_ptr<lumora::Engine> engine;
    lumora::World world;
    std::vector<InputSnapshot> seen;  // the snapshot each update took
};

TEST_F(EngineInput, KeyPressedBeforeAFrameReadsPressedInThatFrameOnly) {
    frame({key_event(SDL_KEYDOWN, SDL_SCANCODE_Z)});
    frame();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].key_pressed(Key::Z));
    EXPECT_TRUE(seen[1].key_held(Key::Z));
    EXPECT_FALSE(seen[1].key_pressed(Key::Z));
}

TEST_F(EngineInput, MouseAtTheWindowCentreHitsAButtonAtTheOrigin) {
    const lumora::Entity b = button_at(0.0f, 0.0f, texture("button", 32, 16));
    // With no camera, the centre of the 768 x 720 window, (384, 360), is world (0, 0).
    frame({mouse_button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 384, 360)});
    EXPECT_TRUE(button(b).is_pressed);
    EXPECT_FALSE(button(b).was_pressed);
    EXPECT_TRUE(button(b).pressed_this_frame());
}

TEST_F(EngineInput, HitBoxIsTheTextureAroundThePositionWithItsEdges) {
    // A 32 x 16 button at world (0, 0) spans window x 368..400 and y 352..368.
    struct Case {
        Sint32 x, y;
        bool hit;
    };
    // The first row touches the middle of each edge, which counts as a hit: 384 - 16 = 368, 384 +
    // 16 = 400, 360 - 8 = 352, 360 + 8 = 368. The second row lies one pixel further out.
    const std::vector<Case> cases = {
        {368, 360, true},  {400, 360, true},  {384, 352, true},  {384, 368, true},
        {367, 360, false}, {401, 360, false}, {384, 351, false}, {384, 369, false},
    };
    const lumora::Entity b = button_at(0.0f, 0.0f, texture("button", 32, 16));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        frame({mouse_button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, c.x, c.y)});
        EXPECT_EQ(button(b).is_pressed, c.hit);
        // Lets go in a frame of its own, so that each case starts with the mouse up.
        frame({mouse_button_event(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, c.x, c.y)});
    }
}

TEST_F(EngineInput, HeldMouseEnteringPressesAndLeavingClearsBothFlags) {
    const lumora::Entity b = button_at(0.0f, 0.0f, texture("button", 32, 16));
    frame({mouse_button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10)});
    EXPECT_FALSE(button(b).is_pressed);

    // The mouse button went down elsewhere and is still held. Moving onto the UI button presses
    // it, so a press need not begin there.
    frame({mouse_motion_event(384, 360)});
    EXPECT_TRUE(button(b).is_pressed);
    EXPECT_FALSE(button(b).was_pressed);
    frame();
    EXPECT_TRUE(button(b).is_pressed);
    EXPECT_TRUE(button(b).was_pressed);

    // Leaving clears was_pressed as well, although the button was pressed the frame before, so
    // dragging off does not look like a release over the button.
    frame({mouse_motion_event(10, 10)});
    EXPECT_FALSE(button(b).is_pressed);
    EXPECT_FALSE(button(b).was_pressed);
}

TEST_F(EngineInput, PointerIsSeenThroughTheLastActiveCamera) {
    const lumora::TextureKey look = texture("button", 32, 16);
    // Two cameras are active and the later one wins; the third comes last but is inactive and is
    // passed over. The window's centre then shows world (100, 50), which is 100 across and 50 up
    // from the origin button, far outside its half size of 16 x 8.
    world.spawn_with(lumora::Camera{.is_active = true}, lumora::Position{-500.0f, 0.0f});
    world.spawn_with(lumora::Camera{.is_active = true}, lumora::Position{100.0f, 50.0f});
    world.spawn_with(lumora::Camera{.is_active = false}, lumora::Position{900.0f, 900.0f});
    const lumora::Entity seen_button = button_at(100.0f, 50.0f, look);
    const lumora::Entity origin_button = button_at(0.0f, 0.0f, look);
    frame({mouse_button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 384, 360)});
    EXPECT_TRUE(button(seen_button).is_pressed);
    EXPECT_FALSE(button(origin_button).is_pressed);
}

TEST_F(EngineInput, ButtonWithoutATextureIsNeverHit) {
    const lumora::Entity b = button_at(0.0f, 0.0f, lumora::TextureKey("not_loaded"));
    // Set by hand, so that the check below proves the flag is cleared and was not simply false
    // from the start.
    world.get<lumora::UIButton>(b)->was_pressed = true;
    frame({mouse_button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 384, 360)});
    EXPECT_FALSE(button(b).is_pressed);
    EXPECT_FALSE(button(b).was_pressed);
}

TEST_F(EngineInput, FingerDownPressesTheButtonUnderTheMouse) {
    const lumora::Entity b = button_at(0.0f, 0.0f, texture("button", 32, 16));
    // The finger event needs the engine's own window id, as a finger on an unknown window is
    // dropped.
    const Uint32 window = SDL_GetWindowID(engine->window().sdl_window());
    // No mouse button goes down here, so the press can come only from the finger.
    frame({mouse_motion_event(384, 360), finger_event(SDL_FINGERDOWN, window, 1, 0.5f, 0.5f)});
    EXPECT_TRUE(button(b).is_pressed);
    frame({finger_event(SDL_FINGERUP, window, 1, 0.5f, 0.5f)});
    EXPECT_FALSE(button(b).is_pressed);
    // Lifting the finger with the pointer still over the button keeps was_pressed, unlike moving
    // off it.
    EXPECT_TRUE(button(b).was_pressed);
}

}  // namespace
