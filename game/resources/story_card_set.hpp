#pragma once
// A story-card sequence as the manifest gives it: the set's music and the actors shown one
// after the other. The story-card screen prepares and plays them.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "lumora/render_components.hpp"

namespace game {

// No picture: the actor only types out its text lines. Written "TextOnly".
struct TextOnlyActor {
    bool operator==(const TextOnlyActor&) const = default;
};

// A still picture. Written {"Static": {"image_path": ...}}.
struct StaticActor {
    std::string image_path;  // PNG under the asset root
    bool operator==(const StaticActor&) const = default;
};

// An animation sheet playing one tag. Written {"Animated": {...}} with all four keys.
struct AnimatedActor {
    std::string image_path;      // the sheet's PNG under the asset root
    std::string animation_path;  // the sheet's JSON under the asset root
    std::string animation_name;  // the tag played
    bool is_looping = false;
    bool operator==(const AnimatedActor&) const = default;
};

using ActorType = std::variant<TextOnlyActor, StaticActor, AnimatedActor>;

// A camera pan made after the picture has faded in.
struct CameraScroll {
    float delay = 0.0f;                     // seconds before the pan starts
    std::optional<lumora::Vec2> start_pos;  // absent: where the camera is
    std::optional<lumora::Vec2> end_pos;    // absent: where the camera is
    std::optional<float> scroll_speed;      // pixels per second; absent: 30
    bool operator==(const CameraScroll&) const = default;
};

struct StoryCardActor {
    ActorType actor_type;
    lumora::Vec2 position;  // world position of the picture, written [x, y]
    std::optional<CameraScroll> camera_scroll;
    std::optional<std::string> textlines_name;  // label key: every text of it is typed out
    bool operator==(const StoryCardActor&) const = default;
};

struct StoryCardSet {
    std::optional<std::string> bgm;     // sound key of the audio table, looped on "BGM"
    std::vector<StoryCardActor> stack;  // in showing order
    bool operator==(const StoryCardSet&) const = default;
};

}  // namespace game
