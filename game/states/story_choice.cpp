#include "states/story_choice.hpp"

#include <algorithm>

#include "content_loading.hpp"
#include "label_text.hpp"
#include "presentation.hpp"
#include "states/story_card_screen.hpp"
#include "widgets/screen_painter.hpp"

namespace game {

namespace {

// The pause menu's plate, lower on the screen: under the title, over the menu's entries.
// Its dark middle spans x 68 to 188 and y 36 to 107.
constexpr lumora::Position plate_at{128, 72};
// Where each row's label stands; its letters hang below that point (capitals of the big font
// from 4 to 11 px below, of the small one from 2 to 6 px).
constexpr float continue_y = 98.0f;
constexpr float chapter_y = 84.0f;
constexpr float new_story_y = 64.0f;
constexpr float chapter_arrows_y = chapter_y - 4.0f;  // level with the chapter's letters
// As in the pause menu: the cursor stands 52 px left of the centre of its row's text.
constexpr float cursor_x = 76.0f;
// The chapter's arrows, either side of its text, as the options panel draws its values'.
constexpr float arrow_left_x = 96.0f;
constexpr float arrow_right_x = 160.0f;

float row_y(StoryChoiceRow row) {
    return row == StoryChoiceRow::Continue ? continue_y : new_story_y;
}

void click(lumora::EngineHandle& handle, const ResourceManifest& resources) {
    play_optional_sound_key(handle, resources, "menu_accept");
}

// Left and right walk the reached chapters, stopping at either end.
bool pick_chapter(StoryChoice& choice, const PlayerInput& input) {
    if (choice.row != StoryChoiceRow::Continue) return false;
    if (input.pressed(Check::Left) && choice.chapter > 0) {
        --choice.chapter;
        return true;
    }
    if (input.pressed(Check::Right) && choice.chapter < choice.furthest) {
        ++choice.chapter;
        return true;
    }
    return false;
}

bool move_row(StoryChoice& choice, const PlayerInput& input) {
    if (input.pressed(Check::Up) && choice.row != StoryChoiceRow::Continue) {
        choice.row = StoryChoiceRow::Continue;
        return true;
    }
    if (input.pressed(Check::Down) && choice.row != StoryChoiceRow::NewStory) {
        choice.row = StoryChoiceRow::NewStory;
        return true;
    }
    return false;
}

}  // namespace

std::optional<StoryChoice> story_choice_for(std::optional<std::uint64_t> furthest) {
    if (!furthest || *furthest == 0) return std::nullopt;
    const std::uint64_t reached = std::min(*furthest, last_story_chapter);
    return StoryChoice{.furthest = reached, .chapter = reached};
}

StoryChoiceOutcome update_story_choice(lumora::EngineHandle& handle, StoryChoice& choice,
                                       const PlayerInput& input,
                                       const ResourceManifest& resources) {
    if (input.pressed(Check::Back)) {
        click(handle, resources);
        return story_choice::Closed{};
    }
    if (input.pressed(Check::Start)) {
        // Begun with the story's own sound by the menu; no click over it.
        return story_choice::Begin{.chapter =
                                       choice.row == StoryChoiceRow::Continue ? choice.chapter : 0};
    }
    if (move_row(choice, input) || pick_chapter(choice, input)) click(handle, resources);
    return story_choice::Open{};
}

std::string story_chapter_text(const ResourceManifest& resources, std::uint64_t chapter) {
    return fill_in(label_text(resources, "story_chapter", 0),
                   {{"{chapter}", std::to_string(chapter + 1)}});
}

void draw_story_choice(lumora::EngineHandle& handle, const StoryChoice& choice,
                       const ResourceManifest& resources) {
    ScreenPainter paint(handle, resources, "story choice");
    // The menu behind waits, dimmed as the field is behind the pause menu.
    paint.rect(game_width * 2, game_height * 2, {0, 0, 0, 130},
               {game_width / 2.0f, game_height / 2.0f});
    paint.image_file("ui/pause_bg.png", plate_at);
    paint.text(first_label_text(resources, "story_continue"), {}, {plate_at.x, continue_y});
    paint.text(story_chapter_text(resources, choice.chapter), {.font = "pinch", .size = 7},
               {plate_at.x, chapter_y});
    paint.text(first_label_text(resources, "story_new"), {}, {plate_at.x, new_story_y});
    if (choice.row == StoryChoiceRow::Continue) {
        if (choice.chapter > 0) {
            paint.image_file("ui/arrow_left.png", {arrow_left_x, chapter_arrows_y});
        }
        if (choice.chapter < choice.furthest) {
            paint.image_file("ui/arrow_right.png", {arrow_right_x, chapter_arrows_y});
        }
    }
    paint.image("cursor", {cursor_x, row_y(choice.row) - 3.0f});
}

void start_music_of_continued_chapter(lumora::EngineHandle& handle, std::uint64_t chapter) {
    if (chapter < story_stage_count || chapter > last_story_chapter) return;
    play_looping_or_die(handle, music_mixer, load_sound_file_or_die(handle, rest_music_file));
}

}  // namespace game
