#pragma once
// Animated sprites from the pixel-art editor's sheet exports: a PNG holding every frame and
// a JSON file (the array export) naming each frame's rectangle and duration and the
// animations as frame tags. An `Aseprite` component plays one tag at a time; the world draw
// shows its current frame.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lumora/color.hpp"
#include "lumora/error.hpp"
#include "lumora/render_components.hpp"

namespace lumora {

class AssetStore;
class World;

// Pixels in the sheet's image, y measured from the image's top row.
struct SheetRect {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    bool operator==(const SheetRect&) const = default;
};

struct SheetSize {
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    bool operator==(const SheetSize&) const = default;
};

// Playback and drawing use `frame` and `duration`; the rest is kept as exported.
struct SheetFrame {
    SheetRect frame;
    bool rotated = false;
    bool trimmed = false;
    SheetRect sprite_source_size;
    SheetSize source_size;
    std::uint32_t duration = 0;  // milliseconds
};

// One named animation: frames `from` to `to` of the sheet, both included.
struct FrameTag {
    std::string name;
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    std::string direction;  // kept as exported; playback always runs forward
};

struct SheetMeta {
    SheetSize size;  // the whole image
    std::string scale;
    std::string format;
    std::vector<FrameTag> frame_tags;  // in file order
};

struct AsepriteSheet {
    std::vector<SheetFrame> frames;  // in file order
    SheetMeta meta;
};

// Parses a sheet's JSON. Every key of the array export is required; other keys are skipped.
// A syntax error keeps the reader's text (with line and column); a missing key names the
// field in lower-case words joined by underscores ("frame_tags", "sprite_source_size"). A text
// beyond the JSON limits (json_limits.hpp) is refused unread.
Result<AsepriteSheet> parse_aseprite_sheet(std::string_view json);

struct FrameRange {
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    bool operator==(const FrameRange&) const = default;
};

struct Aseprite {
    AsepriteSheet sheet;
    std::string current_animation;  // empty until a tag is played
    std::string current_direction = "forward";
    FrameRange current_range;
    Sprite sprite;                   // holds the sheet's texture
    std::uint32_t frame_offset = 0;  // frames since current_range.from
    float elapsed = 0.0f;            // seconds within the current frame
    float total_elapsed = 0.0f;      // seconds since the animation was started
    float rotation = 0.0f;           // radians, counter-clockwise
    Vec2 scale{1.0f, 1.0f};
    Vec2 offset;  // pixels, added to the position
    float z_index = 0.0f;
    bool looping = false;
    bool visible = true;
    Color color = white;
    bool centered = true;

    // Plays the tag once from its first frame, even when it is the current one. An unknown
    // name restarts the current animation.
    void play(std::string_view name);
    // Loops the tag; the animation carries on where it is when the tag is already current.
    void play_and_loop(std::string_view name);
    // Seconds the tag lasts (the sum of its frame durations); 0 for an unknown name.
    float animation_duration(std::string_view name) const;
    // Advances by delta seconds. A long delta passes several frames, each counted with the
    // duration of the frame that was current when the update began. A non-looping
    // animation holds its last frame. A frame outside the sheet stops the program.
    void update(float delta);

    // Index in the sheet of the frame shown now.
    std::uint64_t frame_index() const { return std::uint64_t{current_range.from} + frame_offset; }
    // The sprite that shows the current frame: the sheet's texture cut to the frame (its
    // rectangle flipped against the sheet height, as textures are stored bottom-up) with
    // this component's drawing fields. A frame outside the sheet stops the program.
    Sprite frame_sprite() const;
};

// Loads the image (cached by path) and the sheet, parsed from the JSON once per path and
// kept by the asset store; every call after the first reads no file and hands out a copy, so
// each component owns its sheet. Paths are relative to the asset root. A failed load keeps
// nothing, and a later call reads the files again.
Result<Aseprite> load_aseprite(AssetStore& assets, std::string_view image_path,
                               std::string_view json_path);

// Runs update on every entity that has an Aseprite.
void update_all_aseprites(World& world, float delta);

}  // namespace lumora
