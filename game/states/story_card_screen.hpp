#pragma once
// The story told on cards between the stages: a chapter's pictures and short animations,
// each faded in, perhaps panned across, with lines typed out in a text box at the bottom.
// Player 1 shows a line at once and moves on, or holds advance to skip the chapter's cards.
// Chapters 0 to 2 lead into their stage with the
// chapter's music still playing, 3 and 4 into the next chapter, and 5 into the credits roll
// and back to the main menu.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "controls/bindings.hpp"
#include "lumora/aseprite.hpp"
#include "lumora/audio.hpp"
#include "lumora/engine.hpp"
#include "lumora/world.hpp"
#include "resources/resource_manifest.hpp"
#include "screen_change.hpp"
#include "widgets/credits_widget.hpp"

namespace game {

enum class StoryPhase : std::uint8_t { Showing = 0, Text = 1, FadingOut = 2, Credits = 3 };

// An animation sheet ready to spawn, with the tag it plays.
struct PreparedAnimation {
    lumora::Aseprite sheet;
    std::string tag;
    bool looping = false;
};

// An actor of the chapter's set with its picture loaded, waiting for its turn.
struct PreparedActor {
    std::variant<TextOnlyActor, lumora::Sprite, PreparedAnimation> picture;
    lumora::Vec2 position;
    std::optional<CameraScroll> camera_scroll;
    std::optional<std::string> label_key;
};

struct StoryCardState {
    lumora::World world;
    ResourceManifest resources;
    std::deque<std::string> text_lines;  // still to show for the current actor
    std::optional<lumora::SoundKey> text_sound;
    std::uint64_t chapter = 0;
    std::optional<lumora::InstanceId> set_music;
    std::optional<CreditsWidget> credits;
    std::deque<PreparedActor> queue;
    // The music the chapter was handed and the engine-clock moment it started.
    std::optional<std::pair<lumora::InstanceId, double>> delayed_music;
    lumora::Entity text_box;
    lumora::Entity text_label;
    lumora::Entity text_cursor;
    float text_timer = 0.0f;  // seconds towards the next typed character
    float fade_timer = 0.0f;
    float card_timer = 0.0f;  // seconds since the current actor was shown
    std::optional<lumora::Entity> current_picture;
    float picture_z = 0.0f;  // each picture lies over the ones before it
    std::optional<CameraScroll> scroll;
    // Where a pan has brought the camera, to the fraction of a pixel. The camera itself
    // stands on whole pixels: pictures laid edge to edge then meet without a seam.
    std::optional<lumora::Vec2> pan_position;
    StoryPhase phase = StoryPhase::Showing;
    // Seconds that advance has been held since it went down on these cards; none while it is
    // up. Held long enough, the rest of the chapter's cards are skipped.
    std::optional<float> skip_hold;
};

// Holding advance this long skips the rest of a chapter's cards.
inline constexpr float story_skip_hold_time = 1.0f;

// Chapters 0 to 2 lead into the story's three stages; chapter 5 ends the tale with the
// credits.
inline constexpr std::uint64_t story_stage_count = 3;
inline constexpr std::uint64_t last_story_chapter = 5;

// The set a chapter tells; chapters past the last start the tale again.
std::string_view story_card_set_name(std::uint64_t chapter);

// Seconds after the handed music started at which the resting music takes over.
inline constexpr double rest_music_delay = 7.27274;
inline constexpr std::string_view rest_music_file = "heroes_rest.ogg";

// Prepares every actor of the chapter's set, starts the set's music and shows the first
// actor. A missing set, picture, sheet, label or "story_card_text_sound" stops the program.
void enter_story_card(lumora::EngineHandle& handle, StoryCardState& story,
                      const ResourceManifest& resources, std::uint64_t chapter,
                      std::optional<std::pair<lumora::InstanceId, double>> delayed_music);
// One frame with the engine's input and delta.
ScreenChange update_story_card(lumora::EngineHandle& handle, StoryCardState& story,
                               const Bindings& bindings);
// One frame with a given input and delta: the seam tests drive the cards through. The
// resting music is timed by the engine's clock.
ScreenChange run_story_card_frame(lumora::EngineHandle& handle, StoryCardState& story,
                                  const lumora::InputSnapshot& input, const Bindings& bindings,
                                  float delta);
void draw_story_card(lumora::EngineHandle& handle, const StoryCardState& story);

}  // namespace game
