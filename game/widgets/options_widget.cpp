/*
 * Runs the options panel through three phases on one timer: the background unfolds, the rows take
 * input, and the background folds up before update reports the end. Presses are checked in a fixed
 * order and at most one is acted on per frame. A left or right press goes through
 * change_selected_row, which edits the caller's save data, settings or manifest in place. The
 * panel holds no copy of those values, so drawing reads them afresh from the same objects. While
 * the controls panel is open, it takes over both the input and the drawing of the rows.
 */
#include "widgets/options_widget.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "content_loading.hpp"
#include "input_checks.hpp"
#include "lumora/aseprite.hpp"
#include "lumora/label.hpp"
#include "presentation.hpp"
#include "ui/prompt_glyphs.hpp"
#include "widgets/screen_painter.hpp"

namespace game {

namespace {

constexpr std::string_view panel_image = "ui/widgets/char_details_widget_bg.png";
constexpr std::string_view panel_sheet = "ui/widgets/char_details_widget_bg.json";
constexpr std::uint32_t font_size = 7;

// Where a row's parts stand, as offsets from the row's anchor (80, 62 + 18 x row).
struct RowLayout {
    lumora::Vec2 value_at;
    lumora::Vec2 arrows_at;
    // The full distance between the two arrows: 50 puts each one 25 px from arrows_at.
    float arrow_spread;
};

// Indexed by the number of the OptionsRow, so the entries run from the bottom row up. A row added
// to the enum needs its entry at the same index, and top_row has to grow with it.
constexpr std::array<RowLayout, 9> row_layouts{{
    {{60, 0}, {60, -2}, 50},    // teaching prompts
    {{60, 0}, {60, -2}, 50},    // controls
    {{50, -2}, {83, -2}, 96},   // hit stop
    {{50, -2}, {83, -2}, 96},   // screen shake
    {{60, 0}, {60, -2}, 60},    // language
    {{60, 0}, {60, -2}, 30},    // window scale
    {{60, 0}, {60, -2}, 50},    // full screen
    {{20, -2}, {65, -2}, 110},  // effects volume
    {{20, -2}, {65, -2}, 110},  // music volume
}};

// Row 0 stands at y 62 and row 8 at 62 + 144 = 206.
lumora::Position row_anchor(std::uint8_t row) {
    // Rows 18 px apart leave the bars of neighbouring rows 4 px between them.
    return {80.0f, 62.0f + 18.0f * static_cast<float>(row)};
}

lumora::Position plus(lumora::Position p, lumora::Vec2 v) {
    return {p.x + v.x, p.y + v.y};
}

// Steps start from the value in effect, so a record holding an out-of-range value comes back
// into range on the first press.
bool step_volume(double& volume, double in_effect, int direction) {
    // Only the end the step moves towards is clamped, which is enough for a value in effect
    // between 0 and 1: 0.95 steps up to 1.05 and is stored as 1.0.
    volume = in_effect + 0.1 * direction;
    if (direction > 0 && volume >= 1.0) volume = 1.0;
    if (direction < 0 && volume <= 0.0) volume = 0.0;
    return true;  // a volume press counts even when the clamp holds the value
}

// Levels run from 0 to 4. A press against a limit returns false and leaves the stored level
// untouched, so the caller plays no sound for it.
bool step_level(std::uint8_t& level, std::uint8_t in_effect, int direction) {
    if (direction > 0 && in_effect >= 4) return false;
    if (direction < 0 && in_effect == 0) return false;
    level = static_cast<std::uint8_t>(in_effect + direction);
    return true;
}

lumora::Label panel_text(std::string text, const lumora::FontKey& font) {
    return lumora::Label(std::move(text), font, font_size);
}

lumora::Label aligned_text(std::string text, const lumora::FontKey& font,
                           lumora::HorizontalAlign alignment) {
    lumora::Label label = panel_text(std::move(text), font);
    label.max_width = 100.0f;
    label.horizontal_alignment = alignment;
    return label;
}

void draw_label_or_die(lumora::Graphics& graphics, const lumora::Label& label,
                       lumora::Position at) {
    if (auto drawn = graphics.draw_label(label, at); !drawn) {
        lumora::fatal("Unable to draw the options panel", drawn.error());
    }
}

// `spacing` is measured from bar to bar, so it must exceed `width` to leave a gap: bars 9 wide and
// 10 apart show 1 px between them, those 20 wide and 22 apart show 2 px.
void draw_bars(lumora::Graphics& graphics, lumora::Position first, std::uint32_t count,
               std::uint32_t width, float spacing) {
    lumora::ColorRect bar;
    bar.width = width;
    bar.height = 14;
    for (std::uint32_t i = 0; i < count; ++i) {
        graphics.draw_color_rect(bar, {first.x + spacing * static_cast<float>(i), first.y});
    }
}

// The result refers into `texts` and lives no longer than that list, so callers copy it into a
// string of their own within the same expression.
const std::string& first_text(const std::vector<std::string>& texts, std::string_view key) {
    if (texts.empty()) {
        lumora::fatal("Options panel", {"The label " + std::string(key) + " has no text"});
    }
    return texts.front();
}

}  // namespace

bool teaching_on(const Settings& settings) {
    return settings.teach_survival || settings.teach_story;
}

std::uint32_t volume_bars(double volume) {
    // Rounds to a tenth of a bar before the cast cuts off the fraction. A volume of
    // 0.7999999999999999 becomes 8.0 and shows 8 bars, where cutting alone would show 7; a real
    // 0.75 becomes 7.5 and shows 7.
    const double tenths = std::round(volume / 0.1 * 10.0) / 10.0;
    // Values at or below zero are caught first because casting a negative double to an unsigned
    // integer is undefined.
    return tenths <= 0.0 ? 0u : static_cast<std::uint32_t>(tenths);
}

OptionsWidget::OptionsWidget(lumora::EngineHandle& handle, bool gamepad_prompts)
    : gamepad_prompts_(gamepad_prompts) {
    lumora::Aseprite background = load_aseprite_files_or_die(handle, panel_image, panel_sheet);
    // The durations have to be read before the sheet is moved into the world below. They are in
    // seconds, like the frame delta that phase_timer_ adds up.
    open_duration_ = background.animation_duration("open");
    close_duration_ = background.animation_duration("close");
    // Played once, not looped, so the sheet holds the last frame of "open" behind the rows until
    // "close" is played.
    background.play("open");
    panel_world_.spawn_with(lumora::Position{0, 0}, std::move(background));
}

bool OptionsWidget::update(lumora::EngineHandle& handle, SaveData& options,
                           ResourceManifest& manifest, Settings& settings) {
    const float delta = handle.delta();
    if (controls_panel_) {
        // The frame that closes the controls panel also returns below, so the press that closed it
        // cannot act on the rows or close this panel as well.
        if (controls_panel_->update(handle, settings.controls, manifest)) controls_panel_.reset();
        lumora::update_all_aseprites(panel_world_, delta);
        return false;
    }
    switch (phase_) {
        case OptionsPanelPhase::Opening:
            phase_timer_ += delta;
            if (phase_timer_ >= open_duration_) {
                phase_ = OptionsPanelPhase::Open;
                // Closing counts on the same timer, so it has to start again from zero.
                phase_timer_ = 0.0f;
            }
            break;
        case OptionsPanelPhase::Closing:
            phase_timer_ += delta;
            // Neither the phase nor the timer is reset here, so any further update would report
            // the end again.
            if (phase_timer_ >= close_duration_) return true;
            break;
        case OptionsPanelPhase::Open: {
            const lumora::InputSnapshot snapshot = handle.input();
            const EitherPlayer input{PlayerInput(snapshot, settings.controls, 0),
                                     PlayerInput(snapshot, settings.controls, 1)};
            // Pause closes the panel as back does: it is the key that opened the menu below.
            if (input.pressed(Check::Back) || input.pressed(Check::Pause)) {
                // The early return skips the sheet update at the end, so the "close" animation and
                // the closing timer both begin with the next frame's delta and stay in step.
                panel_world_.each<lumora::Aseprite>(
                    [](lumora::Entity, lumora::Aseprite& sheet) { sheet.play("close"); });
                phase_ = OptionsPanelPhase::Closing;
                return false;
            }
            const bool on_controls = row_cursor_ == static_cast<std::uint8_t>(OptionsRow::Controls);
            if (on_controls && (input.pressed(Check::Start) || input.pressed(Check::Right))) {
                // This only creates the controls panel; it gets its first update in the next
                // frame, through the branch at the top.
                controls_panel_.emplace();
                play_optional_sound_key(handle, manifest, "menu_accept");
                break;
            }
            // On the other rows a start press uses up the frame: a direction pressed together with
            // it is ignored.
            if (input.pressed(Check::Start)) break;
            // The full-screen toggle is the one change that is silent and leaves the mixers.
            const bool toggles_fullscreen =
                row_cursor_ == static_cast<std::uint8_t>(OptionsRow::Fullscreen) &&
                (input.pressed(Check::Right) || input.pressed(Check::Left));
            bool changed = false;
            // One direction counts per frame, right before left before down before up. Rows are
            // numbered from the bottom, so down lowers the cursor, and it stops at both ends
            // without wrapping.
            if (input.pressed(Check::Right)) {
                changed = change_selected_row(handle, Step::Right, options, manifest, settings);
            } else if (input.pressed(Check::Left)) {
                changed = change_selected_row(handle, Step::Left, options, manifest, settings);
            } else if (input.pressed(Check::Down) && row_cursor_ > 0) {
                --row_cursor_;
                changed = true;
            } else if (input.pressed(Check::Up) && row_cursor_ < top_row) {
                ++row_cursor_;
                changed = true;
            }
            // A cursor move counts as a change too, so it also sets both mixers and plays the
            // sound. The mixers come first, so the new volumes are in place when the sound starts.
            // A press refused at a limit does none of this.
            if (changed && !toggles_fullscreen) {
                set_volume_or_die(handle, effects_mixer, effective_sfx_volume(options));
                set_volume_or_die(handle, music_mixer, effective_bgm_volume(options));
                play_optional_sound_key(handle, manifest, "menu_accept");
            }
            break;
        }
    }
    lumora::update_all_aseprites(panel_world_, delta);
    return false;
}

bool OptionsWidget::change_selected_row(lumora::EngineHandle& handle, Step step, SaveData& options,
                                        ResourceManifest& manifest, Settings& settings) const {
    const int direction = static_cast<int>(step);
    lumora::Graphics graphics = handle.graphics();
    switch (static_cast<OptionsRow>(row_cursor_)) {
        case OptionsRow::BgmVolume:
            return step_volume(options.bgm_volume, effective_bgm_volume(options), direction);
        case OptionsRow::SfxVolume:
            return step_volume(options.sfx_volume, effective_sfx_volume(options), direction);
        case OptionsRow::Fullscreen:
            // Left and right do the same here: each flips the mode and applies it to the window at
            // once.
            options.fullscreen = !options.fullscreen;
            apply_window_mode(graphics, options);
            return true;
        case OptionsRow::WindowScale: {
            const std::uint64_t scale = effective_window_scale(options);
            // Both limits are checked before the step, so the unsigned scale never drops below 1.
            if ((direction > 0 && scale >= largest_window_scale) || (direction < 0 && scale <= 1)) {
                return false;
            }
            // The cast turns -1 into the largest 64-bit value, and unsigned addition wraps: 3 plus
            // that value gives 2, one step down.
            options.window_scale = scale + static_cast<std::uint64_t>(direction > 0 ? 1 : -1);
            set_windowed_scale(graphics, options.window_scale);
            return true;
        }
        case OptionsRow::Language: {
            const std::uint64_t count = manifest.languages().size();
            // Without a language the remainder below would divide by zero.
            if (count == 0) return false;
            // Wraps at both ends. Stepping left adds count - 1 because the unsigned cursor cannot
            // go below zero: with 3 languages, cursor 0 becomes (0 + 3 - 1) % 3 = 2.
            manifest.language_cursor = direction > 0
                                           ? (manifest.language_cursor + 1) % count
                                           : (manifest.language_cursor + count - 1) % count;
            return true;
        }
        case OptionsRow::ScreenShake:
            return step_level(options.screen_shake_level, effective_screen_shake_level(options),
                              direction);
        case OptionsRow::HitStop:
            return step_level(options.hit_stop_level, effective_hit_stop_level(options), direction);
        case OptionsRow::Controls: return false;  // opened by start or right, above
        case OptionsRow::Teaching: {
            // Both modes are set together from the state shown. If only one still teaches, the row
            // reads as on, so the first press turns both off and the next turns both on.
            const bool on = !teaching_on(settings);
            settings.teach_survival = on;
            settings.teach_story = on;
            return true;
        }
    }
    return false;
}

void OptionsWidget::draw(lumora::EngineHandle& handle, const SaveData& options,
                         const ResourceManifest& manifest, const Settings& settings) const {
    lumora::Graphics graphics = handle.graphics();
    if (auto drawn = graphics.draw_world(panel_world_); !drawn) {
        lumora::fatal("Unable to draw the options panel", drawn.error());
    }
    // While the panel unfolds or folds up only its background is drawn. The controls panel is
    // opened and closed in the Open phase alone, so this check never hides it.
    if (phase_ != OptionsPanelPhase::Open) return;
    if (controls_panel_) {
        return controls_panel_->draw(handle, settings.controls, manifest, gamepad_prompts_);
    }

    const lumora::FontKey font = load_font_or_die(handle, manifest, "pinch", font_size);
    std::vector<std::string> names = manifest.label("options");
    // Row 0 is the lowest, so the reversed list gives each name its row number: the first of nine
    // names lands on row 8, at the top.
    std::reverse(names.begin(), names.end());
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Held at 255 so that a long list cannot wrap round to a known row: index 256 would
        // otherwise become row 0 and draw its value again.
        const auto row = static_cast<std::uint8_t>(std::min<std::size_t>(i, 255));
        const lumora::Position anchor = row_anchor(row);
        draw_label_or_die(graphics, aligned_text(names[i], font, lumora::HorizontalAlign::Left),
                          anchor);
        if (row > top_row) continue;  // rows beyond the known nine show their name only
        draw_row_value(handle, row, options, manifest, settings);
        if (row == row_cursor_) {
            const RowLayout& layout = row_layouts[row];
            // For hit stop, row 2, the anchor is (80, 98) and the point (163, 96); half of 96 puts
            // the arrows at x 115 and 211.
            const lumora::Position point = plus(anchor, layout.arrows_at);
            const float half = layout.arrow_spread / 2.0f;
            graphics.draw_sprite(
                lumora::Sprite{.texture = load_texture_file_or_die(handle, "ui/arrow_left.png")},
                {point.x - half, point.y});
            graphics.draw_sprite(
                lumora::Sprite{.texture = load_texture_file_or_die(handle, "ui/arrow_right.png")},
                {point.x + half, point.y});
        }
    }

    const std::string back = first_text(manifest.label("save_and_return"), "save_and_return");
    draw_label_or_die(graphics, aligned_text(back, font, lumora::HorizontalAlign::Center),
                      {120, 40});
    ScreenPainter paint(handle, manifest, "options panel");
    // The prompt shows the first player's binding, although update accepts back from either
    // player.
    draw_prompt(paint, settings.controls, 0, Check::Back, gamepad_prompts_, {170, 37},
                GlyphGrows::Rightwards);
}

void OptionsWidget::draw_row_value(lumora::EngineHandle& handle, std::uint8_t row,
                                   const SaveData& options, const ResourceManifest& manifest,
                                   const Settings& settings) const {
    lumora::Graphics graphics = handle.graphics();
    // `row` indexes row_layouts unchecked and must not exceed top_row; draw skips higher rows
    // before it calls this.
    const lumora::Position at = plus(row_anchor(row), row_layouts[row].value_at);
    auto draw_text = [&](std::string text) {
        const lumora::FontKey font = load_font_or_die(handle, manifest, "pinch", font_size);
        draw_label_or_die(graphics, panel_text(std::move(text), font), at);
    };
    switch (static_cast<OptionsRow>(row)) {
        case OptionsRow::BgmVolume:
            // Full volume gives ten bars from x 100 to 190, as this row's value stands 20 px right
            // of the anchor at 80.
            return draw_bars(graphics, at, volume_bars(effective_bgm_volume(options)), 9, 10);
        case OptionsRow::SfxVolume:
            return draw_bars(graphics, at, volume_bars(effective_sfx_volume(options)), 9, 10);
        case OptionsRow::Fullscreen:
            return draw_text(first_text(manifest.label(options.fullscreen ? "on" : "off"),
                                        options.fullscreen ? "on" : "off"));
        case OptionsRow::WindowScale: return draw_text(std::to_string(options.window_scale) + "x");
        case OptionsRow::Language: return draw_text(manifest.current_language());
        case OptionsRow::ScreenShake:
            return draw_bars(graphics, at, effective_screen_shake_level(options), 20, 22);
        case OptionsRow::HitStop:
            return draw_bars(graphics, at, effective_hit_stop_level(options), 20, 22);
        case OptionsRow::Controls: return draw_text(first_text(manifest.label("open"), "open"));
        case OptionsRow::Teaching: {
            const char* key = teaching_on(settings) ? "on" : "off";
            return draw_text(first_text(manifest.label(key), key));
        }
    }
}

}  // namespace game
