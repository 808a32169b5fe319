/*
 * Checks how key and gamepad snapshots answer the game's input checks, which device the on-screen
 * prompts follow, and which scale a window size gives. Two small builders produce a snapshot with
 * a single button set, and PlayerInput reads it for one player through the default bindings kept
 * in a shared constant. The pair of button states, this frame and the one before, decides between
 * a fresh press and a held button, so the tests need no window and no running game loop.
 */
#include "input_checks.hpp"

#include <gtest/gtest.h>

#include "presentation.hpp"

namespace {

using game::Check;
using game::PlayerInput;

const game::Bindings defaults = game::default_bindings();
using lumora::GamepadButton;
using lumora::InputSnapshot;
using lumora::Key;

// The pair is stored as state now, then state before: {true, false} is a fresh press, {true, true}
// a key held on.
InputSnapshot with_key(Key key, bool now, bool before) {
    InputSnapshot input;
    input.keys[key] = {now, before};
    return input;
}

// The pad index must be below the number of pads, since the list is resized to exactly that many
// before it is indexed.
InputSnapshot with_pad_button(std::size_t pads, std::size_t pad, GamepadButton button) {
    InputSnapshot input;
    input.gamepads.resize(pads);
    input.gamepads[pad].buttons[static_cast<std::size_t>(button)] =
        lumora::ButtonState{true, false};
    return input;
}

TEST(PlayerInput, EachPlayerHasTheirOwnKeys) {
    struct Case {
        Key key;
        std::size_t player;
        Check check;
        bool expected;
    };
    // The false rows matter as much as the true ones: W and Up both mean Up, but only for their
    // own player, and Enter starts without also confirming.
    const Case cases[] = {
        {Key::Up, 0, Check::Up, true},          {Key::W, 1, Check::Up, true},
        {Key::W, 0, Check::Up, false},          {Key::Up, 1, Check::Up, false},
        {Key::Z, 0, Check::Confirm, true},      {Key::Enter, 0, Check::Start, true},
        {Key::Enter, 0, Check::Confirm, false}, {Key::G, 1, Check::Start, true},
        {Key::V, 0, Check::Details, true},      {Key::K, 1, Check::Details, true},
        {Key::X, 0, Check::Back, true},         {Key::H, 1, Check::Back, true},
        {Key::C, 0, Check::Leaderboard, true},  {Key::J, 1, Check::Leaderboard, true},
        {Key::Escape, 1, Check::Pause, true},   {Key::D, 1, Check::Right, true},
    };
    for (const Case& c : cases) {
        const InputSnapshot snapshot = with_key(c.key, true, false);
        const PlayerInput input(snapshot, defaults, c.player);
        EXPECT_EQ(input.pressed(c.check), c.expected)
            << "key " << static_cast<int>(c.key) << " player " << c.player;
    }
}

TEST(PlayerInput, JustPressedNeedsAnEdgeWhileHeldDoesNot) {
    const InputSnapshot snapshot = with_key(Key::Z, true, true);
    const PlayerInput held_on(snapshot, defaults, 0);
    EXPECT_FALSE(held_on.pressed(Check::Confirm));
    EXPECT_TRUE(held_on.held(Check::Confirm));
}

TEST(PlayerInput, PlayerTwosPadIsTheSecondAndAbsentWithOnePad) {
    const InputSnapshot one_pad = with_pad_button(1, 0, GamepadButton::South);
    EXPECT_TRUE(PlayerInput(one_pad, defaults, 0).pressed(Check::Start));
    // Player 1 reads the pad at index 1, which this snapshot lacks, so the check has to answer
    // false without indexing past the list.
    EXPECT_FALSE(PlayerInput(one_pad, defaults, 1).pressed(Check::Start));
    const InputSnapshot two_pads = with_pad_button(2, 1, GamepadButton::West);
    EXPECT_TRUE(PlayerInput(two_pads, defaults, 1).pressed(Check::Confirm));
    // On a pad one press of West satisfies both Confirm and Details, while the keyboard has Z and
    // V for them.
    EXPECT_TRUE(PlayerInput(two_pads, defaults, 1).pressed(Check::Details));
    EXPECT_FALSE(PlayerInput(two_pads, defaults, 0).pressed(Check::Confirm));
}

TEST(PlayerInput, AnyCountsHeldDirectionsAndPressedButtons) {
    const auto any = [](const InputSnapshot& snapshot) {
        return PlayerInput(snapshot, defaults, 0).any();
    };
    EXPECT_TRUE(any(with_key(Key::Left, true, true)));
    EXPECT_TRUE(any(with_key(Key::X, true, false)));
    // The same key state that counts for Left does not count for X, because a button needs the
    // edge; Escape does not count even with one.
    EXPECT_FALSE(any(with_key(Key::X, true, true)));
    EXPECT_FALSE(any(with_key(Key::Escape, true, false)));
}

bool uses_gamepad_prompts_by_default(const InputSnapshot& input, bool current) {
    return game::uses_gamepad_prompts(input, defaults, current);
}

TEST(PromptDevice, KeyboardWinsOverThePadAndNothingKeepsTheLastChoice) {
    InputSnapshot both = with_pad_button(1, 0, GamepadButton::East);
    EXPECT_TRUE(uses_gamepad_prompts_by_default(both, false));
    // The key is held on with no edge and still outweighs the pad's fresh press. The current
    // choice passed in is the opposite of the expected answer, so merely returning it would fail.
    both.keys[Key::C] = {true, true};
    EXPECT_FALSE(uses_gamepad_prompts_by_default(both, true));
    EXPECT_TRUE(uses_gamepad_prompts_by_default(InputSnapshot{}, true));
    EXPECT_FALSE(uses_gamepad_prompts_by_default(InputSnapshot{}, false));
    // Start is not among the buttons that switch to pad prompts.
    EXPECT_FALSE(
        uses_gamepad_prompts_by_default(with_pad_button(1, 0, GamepadButton::Start), false));
}

TEST(PresentationScale, IsAMultipleOfTwoTenthsOfTheFitRatio) {
    struct Case {
        float width, height, scale;
    };
    // The smaller of width / 256 and height / 240 is cut down to a step of 0.2: 800 x 600 gives
    // 3.125 and 2.5, so 2.4; 1920 x 1080 gives 7.5 and 4.5, so 4.4.
    for (const Case& c : {Case{800, 600, 2.4f}, Case{768, 720, 3.0f}, Case{1920, 1080, 4.4f},
                          Case{256, 240, 1.0f}, Case{1280, 720, 3.0f}}) {
        EXPECT_FLOAT_EQ(game::presentation_scale(c.width, c.height), c.scale)
            << c.width << " x " << c.height;
    }
}

}  // namespace
