/*
 * Lets the players see and change which key and pad button does what. Each frame update works in
 * one of two modes: steering through the rows, or, once an action is chosen, waiting for the input
 * that take_new_input will give to it. Changes go straight into the caller's bindings, so draw
 * shows them at once and leaving the panel does not undo them. Rows are numbered from the top: the
 * player, the listed actions, then the reset row.
 */
#include "widgets/controls_widget.hpp"

#include <optional>

#include "content_loading.hpp"
#include "input_checks.hpp"
#include "label_text.hpp"
#include "ui/prompt_glyphs.hpp"
#include "widgets/screen_painter.hpp"

namespace game {

namespace {

// A label stands at the centre of its box: names left-aligned in a 110 px box start at x 30.
constexpr float name_width = 110.0f;
// The box's centre: 30 + 110 / 2 = 85.
constexpr float name_x = 30.0f + name_width / 2.0f;
constexpr float key_x = 160.0f;
constexpr float button_x = 205.0f;
constexpr float player_row_y = 208.0f;
constexpr float first_action_y = 192.0f;
constexpr float row_step = 14.0f;
constexpr lumora::Color waiting_ink{255, 216, 0, 255};
constexpr lumora::Color selected_band{90, 84, 120, 255};

// The player row has its own height and is handled first, because row is unsigned and subtracting
// first_action_row from 0 would wrap round. Row 1 lies at 192 and row 3 at 192 - 28 = 164. The
// reset row simply continues the steps below the last action.
float row_y(std::size_t row) {
    if (row == ControlsWidget::player_row) return player_row_y;
    return first_action_y - row_step * static_cast<float>(row - ControlsWidget::first_action_row);
}

// The key first pressed this frame, lowest in the engine's order when there are several.
std::optional<lumora::Key> key_pressed_now(const lumora::InputSnapshot& input) {
    // Looks at the keys themselves, not at actions, so a key that is bound to nothing is found
    // too.
    for (std::size_t k = 0; k < lumora::key_count; ++k) {
        const auto key = static_cast<lumora::Key>(k);
        if (input.key_pressed(key)) return key;
    }
    return std::nullopt;
}

// A button pressed this frame on any pad: one player on one pad sets up the other's too.
std::optional<lumora::GamepadButton> button_pressed_now(const lumora::InputSnapshot& input) {
    for (std::size_t pad = 0; pad < input.gamepad_count(); ++pad) {
        // Only buttons in reported_buttons can be found, and so bound. Pads are tried in order and
        // the first with a press wins.
        for (lumora::GamepadButton button : reported_buttons) {
            if (input.gamepad_pressed(pad, button)) return button;
        }
    }
    return std::nullopt;
}

}  // namespace

bool ControlsWidget::update(lumora::EngineHandle& handle, Bindings& bindings,
                            const ResourceManifest& manifest) {
    const lumora::InputSnapshot input = handle.input();
    // Comes before all steering, so that the keys for back, pause or up can themselves be given to
    // an action. The press that chose the action is not taken for the new key, since waiting
    // begins on the following frame.
    if (waiting_) {
        take_new_input(handle, input, bindings, manifest);
        return false;
    }
    const EitherPlayer players{PlayerInput(input, bindings, 0), PlayerInput(input, bindings, 1)};
    const auto pressed = [&](Check check) { return players.pressed(check); };
    if (pressed(Check::Back) || pressed(Check::Pause)) {
        play_optional_sound_key(handle, manifest, "menu_accept");
        return true;
    }
    bool moved = false;
    // Start is the button that chooses a row. The branches form one chain, so a frame does one
    // thing at most and start goes before a direction.
    if (pressed(Check::Start)) {
        if (row_ == reset_row) {
            // Replaces both players' bindings at once, without asking.
            bindings = default_bindings();
        } else if (row_ != player_row) {
            waiting_ = true;
        }
        // Start does nothing on the player row, so it makes no sound there. The flag decides only
        // whether the sound plays.
        moved = row_ != player_row;
    } else if (pressed(Check::Up) && row_ > player_row) {
        // The test against player_row stops the selection at the top and keeps the unsigned row
        // from wrapping below 0. There is no jump from one end to the other.
        --row_;
        moved = true;
    } else if (pressed(Check::Down) && row_ < reset_row) {
        ++row_;
        moved = true;
    } else if (row_ == player_row && (pressed(Check::Left) || pressed(Check::Right))) {
        // Left and right both step forward. With two players that is the same as stepping back: 0,
        // 1, then 0 again.
        player_ = (player_ + 1) % player_count;
        moved = true;
    }
    if (moved) play_optional_sound_key(handle, manifest, "menu_accept");
    return false;
}

void ControlsWidget::take_new_input(lumora::EngineHandle& handle,
                                    const lumora::InputSnapshot& input, Bindings& bindings,
                                    const ResourceManifest& manifest) {
    // Needs row_ to be an action row, which holds because update starts waiting only there and
    // does not move the row while waiting. Row 5, for example, gives listed[4], Confirm.
    const Check action = listed[row_ - first_action_row];
    Rebinding result = Rebinding::Refused;
    // A key goes before a button when both are pressed in the same frame. Either one is bound for
    // the player chosen on the panel, whoever pressed it.
    if (const auto key = key_pressed_now(input)) {
        result = rebind_key(bindings, player_, action, *key);
    } else if (const auto button = button_pressed_now(input)) {
        result = rebind_button(bindings, player_, action, *button);
    } else {
        // Nothing was pressed, so the panel goes on waiting without a sound.
        return;
    }
    if (result == Rebinding::Refused) {
        play_optional_sound_key(handle, manifest, "menu_refuse");
        return;  // still waiting: another key may do
    }
    // The one place where waiting ends: the panel stays in this mode until a key or button is
    // accepted.
    waiting_ = false;
    play_optional_sound_key(handle, manifest, "menu_accept");
}

void ControlsWidget::draw(lumora::EngineHandle& handle, const Bindings& bindings,
                          const ResourceManifest& manifest, bool gamepad_prompts) const {
    ScreenPainter paint(handle, manifest, "controls panel");
    const TextStyle left{.font = "pinch",
                         .size = 7,
                         .max_width = name_width,
                         .alignment = lumora::HorizontalAlign::Left};
    const TextStyle centred{.font = "pinch", .size = 7, .max_width = 120.0f};

    // Players are counted from 0 in the code and from 1 on the screen.
    const std::string player_text = fill_in(first_label_text(manifest, "controls_player"),
                                            {{"{player}", std::to_string(player_ + 1)}});
    // The chosen row on a lighter band, the whole width of the panel's inside.
    paint.rect(206, 12, selected_band, {128.0f, row_y(row_) - 4.0f});
    paint.text(player_text, centred, {128.0f, player_row_y});
    paint.image_file("ui/arrow_left.png", {88.0f, player_row_y - 2.0f});
    paint.image_file("ui/arrow_right.png", {168.0f, player_row_y - 2.0f});

    const std::vector<std::string> names = manifest.label("controls_actions");
    const PlayerBindings& bound = bindings.player(player_);
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const std::size_t row = first_action_row + i;
        const float y = row_y(row);
        // The names are looked up by the action's own value, not by its place in the list, so
        // reordering listed does not mix them up. An action without a name still shows its key and
        // button.
        const auto index = static_cast<std::size_t>(listed[i]);
        if (index < names.size()) paint.text(names[index], left, {name_x, y});
        // The prompt to press something takes the place of both glyphs, centred between their
        // columns at x 182.5.
        if (waiting_ && row == row_) {
            TextStyle waiting = centred;
            waiting.max_width = 96.0f;
            waiting.color = waiting_ink;
            paint.text(first_label_text(manifest, "controls_waiting"), waiting,
                       {(key_x + button_x) / 2.0f, y});
            continue;
        }
        // 4 px below the text's y, as the band is, so glyph, text and band line up.
        draw_glyph(paint, key_glyph(manifest, bound.key(listed[i])), {key_x, y - 4.0f});
        draw_glyph(paint, button_glyph(manifest, bound.button(listed[i])), {button_x, y - 4.0f});
    }
    paint.text(first_label_text(manifest, "controls_reset"), left, {name_x, row_y(reset_row)});

    paint.text(first_label_text(manifest, "save_and_return"), centred, {120.0f, 40.0f});
    // Shows player 0's binding, though either player's back leaves the panel. A wide cap grows to
    // the right, away from the text before it.
    draw_prompt(paint, bindings, 0, Check::Back, gamepad_prompts, {170.0f, 37.0f},
                GlyphGrows::Rightwards);
}

}  // namespace game
