#pragma once
// The question Story asks once a tale has gone past its first chapter: continue, from the
// furthest chapter reached or any chapter before it (left and right pick), or begin a new
// story. Player 1 answers, as everywhere in the main menu; back closes it.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "input_checks.hpp"
#include "lumora/engine.hpp"
#include "resources/resource_manifest.hpp"

namespace game {

enum class StoryChoiceRow : std::uint8_t { Continue = 0, NewStory = 1 };

struct StoryChoice {
    std::uint64_t furthest = 0;  // the last chapter a player may pick
    std::uint64_t chapter = 0;   // the chapter Continue starts at
    StoryChoiceRow row = StoryChoiceRow::Continue;
};

namespace story_choice {
struct Open {};
struct Begin {
    std::uint64_t chapter = 0;
};
struct Closed {};
}  // namespace story_choice
using StoryChoiceOutcome =
    std::variant<story_choice::Open, story_choice::Begin, story_choice::Closed>;

// The question for a story that has reached `furthest` (none: never begun); none while only
// the first chapter has been reached, when Story simply begins. A chapter past the last one
// (a hand-edited file) counts as the last.
std::optional<StoryChoice> story_choice_for(std::optional<std::uint64_t> furthest);

// One frame of player 1's input; every move and answer clicks "menu_accept".
StoryChoiceOutcome update_story_choice(lumora::EngineHandle& handle, StoryChoice& choice,
                                       const PlayerInput& input, const ResourceManifest& resources);

void draw_story_choice(lumora::EngineHandle& handle, const StoryChoice& choice,
                       const ResourceManifest& resources);

// The chapter as players count it: "Chapter 1" is the first.
std::string story_chapter_text(const ResourceManifest& resources, std::uint64_t chapter);

// The chapters after the Grooble King's fall have no music of their own: they go on with the
// resting music his fall started. A story continued at one of them starts that music itself.
void start_music_of_continued_chapter(lumora::EngineHandle& handle, std::uint64_t chapter);

}  // namespace game
