/*
 * Teaches the stage's controls by drawing key or button prompts that fade out once the player has
 * done what they show. follow_teaching runs a clock for each player and lesson,
 * TeachingPrompts::alpha turns that clock into an opacity, and draw_teaching_prompts draws
 * whatever still has some. The clocks in TeachingPrompts are the only state the two steps share,
 * and both do nothing while its active flag is off. Lessons about a hero follow that hero around,
 * while fast-forward and pause have fixed places and are drawn once for everyone.
 */
#include "ui/teaching_prompts.hpp"

#include <algorithm>
#include <array>

#include "input_checks.hpp"
#include "stage/wave_defense_state.hpp"
#include "ui/prompt_glyphs.hpp"
#include "widgets/screen_painter.hpp"

namespace game {

namespace {

// Beside the HUD's speed panel (x 230, in the bottom band), just over the band.
constexpr lumora::Position fast_forward_at{186, 44};
// The field's bottom-left corner, over the band.
constexpr lumora::Position pause_at{30, 44};
constexpr float caption_gap = 10.0f;  // from a glyph's centre to its caption's left edge

// Where a hero's own lessons stand around it. Player 2 starts 32 px above player 1: its
// attack goes above it and its keys a little higher, so the two sets never meet.
struct HeroLessonPlaces {
    // Both offsets are added to the hero's position on screen, where y grows upwards: player 1's
    // attack at y -22 stands below the hero and player 2's at 26 above it.
    lumora::Vec2 move_cross;  // the centre of the four keys
    lumora::Vec2 attack;
};
// One entry per player, in player order. Callers index it with a player number they have already
// limited to player_count.
constexpr std::array<HeroLessonPlaces, player_count> hero_lesson_places{{
    {{30.0f, 2.0f}, {-8.0f, -22.0f}},
    {{30.0f, 8.0f}, {-20.0f, 26.0f}},
}};

// The enum's order is the column order of since_used. follow_teaching casts the other way, from
// column to lesson, so lesson_count has to match the number of lessons.
std::size_t index_of(Lesson lesson) {
    return static_cast<std::size_t>(lesson);
}

// Moving counts while a direction is held, so one already down when the lesson starts teaches it
// at once. The other lessons need a fresh press in this frame.
bool uses(const PlayerInput& input, Lesson lesson) {
    switch (lesson) {
        case Lesson::Move:
            return input.held(Check::Up) || input.held(Check::Down) || input.held(Check::Left) ||
                   input.held(Check::Right);
        case Lesson::Attack: return input.pressed(Check::Confirm);
        case Lesson::FastForward: return input.pressed(Check::Leaderboard);
        case Lesson::Pause: return input.pressed(Check::Pause);
    }
    // Reached only by a value outside the enum, which teaches nothing.
    return false;
}

// Fast-forward and pause act on the whole stage: one player's use teaches both.
bool shared(Lesson lesson) {
    return lesson == Lesson::FastForward || lesson == Lesson::Pause;
}

// The alpha goes into the text's colour, so a caption fades together with its glyph. move_lesson
// takes a copy and changes its alignment and width.
TextStyle caption_style(std::uint8_t alpha) {
    return {.font = "pinch",
            .size = 7,
            .max_width = std::nullopt,
            .alignment = lumora::HorizontalAlign::Left,
            .color = {255, 255, 255, alpha}};
}

// A glyph with its caption to the right.
void glyph_with_caption(ScreenPainter& paint, const Glyph& glyph, std::string caption,
                        lumora::Position at, std::uint8_t alpha) {
    // Measured from the glyph's real width, so a cap with a word on it pushes the caption along. A
    // 12 px picture gives half = 6 and puts the caption 9 px right of the centre; a 30 px cap
    // gives 15 and puts it at 18.
    const float half = static_cast<float>(glyph_width(glyph)) / 2.0f;
    draw_glyph(paint, glyph, at, alpha);
    paint.text(std::move(caption), caption_style(alpha), {at.x + half + 3.0f, at.y + 4.0f});
}

// Reads the bindings on each draw, so a rebound key shows up at once. Only the keyboard uses this
// cross; with pad prompts the caller draws a single d-pad glyph instead.
void move_lesson(ScreenPainter& paint, const Bindings& bindings, std::size_t player,
                 lumora::Position hero, std::uint8_t alpha) {
    const ResourceManifest& manifest = paint.manifest();
    const PlayerBindings& bound = bindings.player(player);
    // A cross of the four keys right of the hero, its caption above it.
    const lumora::Vec2 offset = hero_lesson_places[player].move_cross;
    // Down takes the centre, with left and right 13 px to its sides and up 13 px above it, as
    // arrow keys lie on a keyboard. At 12 px a picture, that leaves 1 px between neighbours.
    const lumora::Position centre{hero.x + offset.x, hero.y + offset.y};
    draw_glyph(paint, key_glyph(manifest, bound.key(Check::Up)), {centre.x, centre.y + 13.0f},
               alpha);
    draw_glyph(paint, key_glyph(manifest, bound.key(Check::Left)), {centre.x - 13.0f, centre.y},
               alpha);
    draw_glyph(paint, key_glyph(manifest, bound.key(Check::Down)), centre, alpha);
    draw_glyph(paint, key_glyph(manifest, bound.key(Check::Right)), {centre.x + 13.0f, centre.y},
               alpha);
    TextStyle caption = caption_style(alpha);
    caption.alignment = lumora::HorizontalAlign::Center;
    caption.max_width = 60.0f;
    // 29 px above the centre is 16 px above the middle of the up key, which keeps the caption
    // clear of it.
    paint.text(first_label_text(manifest, "teach_move"), caption, {centre.x, centre.y + 29.0f});
}

}  // namespace

// A clock below 0 means unused and gives full alpha. After that the value falls in a straight
// line: 0.25 s into the 0.5 s fade, left is 0.5 and the result is 127, the fraction being cut off.
std::uint8_t TeachingPrompts::alpha(std::size_t player, Lesson lesson) const {
    const float since = since_used[player][index_of(lesson)];
    if (since < 0.0f) return 255;
    // The clock keeps running after the fade ends, so without the clamp left would turn negative
    // and the cast to an unsigned byte would no longer give 0.
    const float left = std::clamp(1.0f - since / fade_length, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(255.0f * left);
}

void follow_teaching(TeachingPrompts& teaching, const lumora::InputSnapshot& input,
                     const Bindings& bindings, std::size_t players, float delta) {
    if (!teaching.active) return;
    // since_used has player_count rows, so a larger number of players must not index past them.
    for (std::size_t p = 0; p < std::min(players, player_count); ++p) {
        const PlayerInput player(input, bindings, p);
        for (std::size_t l = 0; l < lesson_count; ++l) {
            const auto lesson = static_cast<Lesson>(l);
            float& since = teaching.since_used[p][l];
            // A lesson is learned once: when its clock has started it only moves on, and using the
            // control again does not restart the fade.
            if (since >= 0.0f) {
                since += delta;
            } else if (uses(player, lesson)) {
                since = 0.0f;
                if (shared(lesson)) {
                    // Starts this lesson's clock in every player's row. max lifts an unused -1 to
                    // 0 but leaves a clock that is already running where it is, so a fade under
                    // way does not jump back to full.
                    for (auto& other : teaching.since_used) other[l] = std::max(other[l], 0.0f);
                }
            }
        }
    }
}

void draw_teaching_prompts(lumora::EngineHandle& handle, const WaveDefenseState& stage,
                           const Bindings& bindings) {
    const TeachingPrompts& teaching = stage.teaching;
    if (!teaching.active) return;
    ScreenPainter paint(handle, stage.manifest, "teaching prompts");
    const ResourceManifest& manifest = stage.manifest;
    const bool pad = stage.run.uses_gamepad_prompts;
    // Limited as in follow_teaching, because p indexes both since_used and hero_lesson_places.
    for (std::size_t p = 0; p < std::min(stage.heroes.size(), player_count); ++p) {
        const lumora::Position* at = stage.world.get<lumora::Position>(stage.heroes[p]);
        // A hero without a position loses only its own lessons; the other hero's and the shared
        // ones are still drawn.
        if (!at) continue;
        // Moves the hero's stage position, measured from the middle of the screen, to the
        // coordinates the painter draws in.
        const lumora::Position hero{at->x + screen_centre.x, at->y + screen_centre.y};
        // An alpha of 0 marks a finished fade, so the prompt is skipped altogether.
        if (const std::uint8_t a = teaching.alpha(p, Lesson::Move); a > 0) {
            if (pad) {
                const lumora::Vec2 offset = hero_lesson_places[p].move_cross;
                // The d-pad's up button stands for all four directions. It sits 12 px left of the
                // cross's centre because its caption runs on to the right.
                glyph_with_caption(paint, button_glyph(manifest, lumora::GamepadButton::DpadUp),
                                   first_label_text(manifest, "teach_move"),
                                   {hero.x + offset.x - 12.0f, hero.y + offset.y}, a);
            } else {
                move_lesson(paint, bindings, p, hero, a);
            }
        }
        if (const std::uint8_t a = teaching.alpha(p, Lesson::Attack); a > 0) {
            const lumora::Vec2 offset = hero_lesson_places[p].attack;
            glyph_with_caption(paint, prompt_glyph(manifest, bindings, p, Check::Confirm, pad),
                               first_label_text(manifest, "teach_attack"),
                               {hero.x + offset.x, hero.y + offset.y}, a);
        }
    }
    // Player 0's clock serves for both players, since follow_teaching starts every row when either
    // uses a shared lesson. The glyph shows player 0's binding.
    if (const std::uint8_t a = teaching.alpha(0, Lesson::FastForward); a > 0) {
        glyph_with_caption(paint, prompt_glyph(manifest, bindings, 0, Check::Leaderboard, pad),
                           first_label_text(manifest, "teach_fast_forward"),
                           {fast_forward_at.x - caption_gap, fast_forward_at.y}, a);
    }
    if (const std::uint8_t a = teaching.alpha(0, Lesson::Pause); a > 0) {
        glyph_with_caption(paint, prompt_glyph(manifest, bindings, 0, Check::Pause, pad),
                           first_label_text(manifest, "teach_pause"), pause_at, a);
    }
}

}  // namespace game
