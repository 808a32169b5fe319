/*
 * Shows one hero's details on an unfolding panel, with a second card of playing instructions
 * behind it. The constructor loads the background, the portrait and the hero's texts and stops the
 * game with a message if the skin or the texts do not fit. From then on update moves the panel
 * through Opening, Open and Closing, timed by the lengths of the background's own animations.
 * Input counts only while the panel is Open, and only then does draw put text over the background.
 * The owner calls both each frame and drops the panel when update returns true.
 */
#include "widgets/character_details_widget.hpp"

#include <algorithm>

#include "content_loading.hpp"
#include "hero_looks.hpp"
#include "input_checks.hpp"
#include "widgets/screen_painter.hpp"

namespace game {

namespace {

// Where to find one hero's texts and portrait. The views point at string literals, which last as
// long as the program, so the struct can be returned by value.
struct HeroDetails {
    std::string_view name_label;
    // Names a label with at least six texts: a name and then its description, for the weapon, the
    // first blessing and the second.
    std::string_view levels_label;
    // The sniper's portrait is opened by its file, the others by their sprite key.
    std::string_view portrait_key;
    // Filled for a hero without a portrait_key and empty for the rest. The constructor picks the
    // loader by whether this one is empty.
    std::string_view portrait_file;
};

HeroDetails details_of(HeroKind hero) {
    switch (hero) {
        case HeroKind::Sowmire:
            return {"sowmire_hero_name", "sowmire_hero_level_descriptions", "sowmire_hero_pfp", {}};
        case HeroKind::Boxing:
            return {"boxing_hero_name", "boxing_hero_level_descriptions", "boxing_hero_pfp", {}};
        case HeroKind::Sniper:
            return {"sniper_hero_name",
                    "sniper_hero_level_descriptions",
                    {},
                    "heroes/magic_sniper/magic_sniper_pfp.png"};
    }
    // Only a value outside the enum gets here. It falls back on a hero the switch handles, so the
    // call goes one level deep and ends.
    return details_of(HeroKind::Sowmire);
}

// Texts sit left-aligned in their box; a label stands at the centre of its box, so the
// boxes' centres below put every text's left edge at x 32.
constexpr lumora::Position name_at{107, 210};
// Stands to the right of the description boxes, which end at x 172.
constexpr lumora::Position portrait_at{198, 193};
// Each x is 32 plus half the box's max_width in the draw code: headers are 200 px wide, so 32 +
// 100 = 132. Changing a width there means moving the x here by half as much.
constexpr std::array<lumora::Position, 3> header_at{{{132, 192}, {132, 146}, {132, 90}}};
// 140 px wide, so 32 + 70 = 102. They are narrower than the guide's texts to leave room for the
// portrait.
constexpr std::array<lumora::Position, 3> description_at{{{102, 180}, {102, 132}, {102, 76}}};
// The How to play card: a header and its text for the attacks, the cards and the blessings,
// the texts across the whole panel.
constexpr std::array<lumora::Position, 3> guide_header_at{{{132, 192}, {132, 148}, {132, 76}}};
// 190 px wide, so 32 + 95 = 127. There is no portrait on this card, and the text can run to x 222.
constexpr std::array<lumora::Position, 3> guide_text_at{{{127, 182}, {127, 138}, {127, 66}}};

// The centre of the line at the foot. Its text may be 100 px wide, 50 to each side, and the arrows
// stand at 56, just outside it.
constexpr lumora::Position turn_hint_at{128, 36};

// Left or right of either player turns the card over.
bool turn_pressed(const PlayerInput& input) {
    // Takes presses, not holds: a direction kept down turns the card once instead of flipping it
    // every frame.
    return input.pressed(Check::Left) || input.pressed(Check::Right);
}

// Any other of the buttons that count as "any", so that the hand still on left or right
// after a turn does not close the panel.
bool close_pressed(const PlayerInput& input) {
    // Up and down count while held, the others only when pressed. An up or down still held from
    // the opening therefore closes the panel on its first Open frame.
    return input.pressed(Check::Confirm) || input.pressed(Check::Start) ||
           input.pressed(Check::Leaderboard) || input.pressed(Check::Details) ||
           input.pressed(Check::Back) || input.held(Check::Up) || input.held(Check::Down);
}

}  // namespace

CharacterDetailsWidget::CharacterDetailsWidget(lumora::EngineHandle& handle,
                                               const ResourceManifest& manifest, HeroKind hero,
                                               SkinKind skin)
    : hero_(hero) {
    // Checked before anything is loaded. The skin has no other use here and is not kept.
    if (!is_skin_of(hero, skin)) {
        lumora::fatal(
            "Unable to open the character details",
            {"skin " + std::to_string(static_cast<int>(skin)) + " is not one of the hero's skins"});
    }
    lumora::Aseprite background =
        load_aseprite_or_die(handle, manifest, "character_details_widget_bg");
    // The lengths must be read, and the first animation started, before the sheet is moved into
    // the world below; after the move this variable no longer holds it.
    open_duration_ = background.animation_duration("open");
    close_duration_ = background.animation_duration("close");
    background.play("open");
    panel_world_.spawn_with(lumora::Position{0, 0}, std::move(background));

    const HeroDetails details = details_of(hero);
    const std::vector<std::string> levels = manifest.label(details.levels_label);
    // The copy below takes exactly six texts, so a shorter label would make it read past the end.
    // Texts beyond the sixth are ignored.
    if (levels.size() < level_text_count) {
        lumora::fatal("Unable to open the character details",
                      {"The label " + std::string(details.levels_label) + " has fewer than " +
                       std::to_string(level_text_count) + " texts"});
    }
    std::copy_n(levels.begin(), level_text_count, level_texts_.begin());
    hero_name_ = first_label_text(manifest, details.name_label);
    portrait_.texture = details.portrait_file.empty()
                            ? load_sprite_or_die(handle, manifest, details.portrait_key)
                            : load_texture_file_or_die(handle, details.portrait_file);
}

// The sheet was moved into panel_world_, so it is reached through the world. It is the only one
// spawned there.
void CharacterDetailsWidget::play_background(std::string_view tag) {
    panel_world_.each<lumora::Aseprite>(
        [&](lumora::Entity, lumora::Aseprite& sheet) { sheet.play(tag); });
}

bool CharacterDetailsWidget::update(lumora::EngineHandle& handle, const Bindings& bindings) {
    const float delta = handle.delta();
    // Runs in every phase and before the phase logic, so an animation started further down begins
    // at its start and first advances on the next frame.
    lumora::update_all_aseprites(panel_world_, delta);
    switch (phase_) {
        case DetailsPanelPhase::Opening:
            phase_timer_ += delta;
            // Input is not read while opening, so the press that brought the panel up cannot close
            // it. Whatever the timer ran over is dropped.
            if (phase_timer_ >= open_duration_) {
                phase_timer_ = 0.0f;
                phase_ = DetailsPanelPhase::Open;
                play_background("idle");
            }
            break;
        case DetailsPanelPhase::Open: {
            // Player 2's keys close it too, joined or not: the panel belongs to the screen.
            const lumora::InputSnapshot snapshot = handle.input();
            const PlayerInput one(snapshot, bindings, 0);
            const PlayerInput two(snapshot, bindings, 1);
            // Tested before closing, and it leaves the switch: a left pressed together with
            // confirm turns the card and keeps the panel open. Both players pressing at once still
            // turn it only once.
            if (turn_pressed(one) || turn_pressed(two)) {
                how_to_play_ = !how_to_play_;
                break;
            }
            if (close_pressed(one) || close_pressed(two)) {
                phase_timer_ = 0.0f;
                phase_ = DetailsPanelPhase::Closing;
                play_background("close");
            }
            break;
        }
        case DetailsPanelPhase::Closing:
            phase_timer_ += delta;
            // The phase stays Closing after this, with the timer back at 0, so an owner that kept
            // calling would get true again after another full closing time.
            if (phase_timer_ >= close_duration_) {
                phase_timer_ = 0.0f;
                return true;
            }
            break;
    }
    return false;
}

void CharacterDetailsWidget::draw(lumora::EngineHandle& handle,
                                  const ResourceManifest& manifest) const {
    ScreenPainter paint(handle, manifest, "character details");
    paint.world(panel_world_);
    // The background is drawn in each phase, but the texts have fixed places that only fit the
    // fully unfolded panel.
    if (phase_ != DetailsPanelPhase::Open) return;
    // The other card's name between arrows, at the panel's foot: left or right turns to it.
    const std::vector<std::string> guide = manifest.label("how_to_play");
    // Names the card that is not showing: the hero on the How to play card, and the guide's title
    // on the hero's. A label without texts gives an empty string instead of reading a missing
    // first entry.
    const std::string other =
        how_to_play_ ? hero_name_ : (guide.empty() ? std::string() : guide.front());
    paint.text(other, {.font = "pinch", .size = 7, .max_width = 100.0f}, turn_hint_at);
    paint.image_file("ui/arrow_left.png", {turn_hint_at.x - 56.0f, turn_hint_at.y - 3.0f});
    paint.image_file("ui/arrow_right.png", {turn_hint_at.x + 56.0f, turn_hint_at.y - 3.0f});
    if (!how_to_play_) return draw_hero(paint, manifest);

    // The label holds the title, then a header and its text for each part.
    paint.text(guide.empty() ? std::string() : guide.front(),
               {.max_width = 150.0f, .alignment = lumora::HorizontalAlign::Left}, name_at);
    const TextStyle header{.font = "pinch",
                           .size = 7,
                           .max_width = 200.0f,
                           .alignment = lumora::HorizontalAlign::Left,
                           .color = {255, 216, 0, 255}};
    const TextStyle text{.font = "pinch",
                         .size = 7,
                         .max_width = 190.0f,
                         .alignment = lumora::HorizontalAlign::Left};
    // Entry 0 is the title, so part i has its header at 1 + 2i and its text at 2 + 2i. Seven texts
    // fill all three parts. With six, the last part fails the test (6 < 6) and is left out whole,
    // so no header stands without its text.
    for (std::size_t i = 0; i < guide_header_at.size() && 2 + 2 * i < guide.size(); ++i) {
        paint.text(guide[1 + 2 * i], header, guide_header_at[i]);
        paint.text(guide[2 + 2 * i], text, guide_text_at[i]);
    }
}

// Draws the texts the constructor copied; only the words before the names come from the manifest
// on each draw.
void CharacterDetailsWidget::draw_hero(ScreenPainter& paint,
                                       const ResourceManifest& manifest) const {
    paint.text(hero_name_, {.max_width = 150.0f, .alignment = lumora::HorizontalAlign::Left},
               name_at);
    paint.sprite(portrait_, portrait_at);
    const TextStyle header{.font = "pinch",
                           .size = 7,
                           .max_width = 200.0f,
                           .alignment = lumora::HorizontalAlign::Left};
    const TextStyle description{.font = "pinch",
                                .size = 7,
                                .max_width = 140.0f,
                                .alignment = lumora::HorizontalAlign::Left};
    // The even entries of level_texts_ are names and go into the headers. The weapon gets a colon
    // after its word, the blessings only a space.
    const std::array<std::string, 3> headers{
        first_label_text(manifest, "weapon") + ": " + level_texts_[0],
        first_label_text(manifest, "blessing_one") + " " + level_texts_[2],
        first_label_text(manifest, "blessing_two") + " " + level_texts_[4],
    };
    for (std::size_t i = 0; i < headers.size(); ++i) {
        paint.text(headers[i], header, header_at[i]);
        // The odd entries are the descriptions: row 1, the first blessing, takes entry 3 to go
        // with the name in entry 2.
        paint.text(level_texts_[2 * i + 1], description, description_at[i]);
    }
}

}  // namespace game
