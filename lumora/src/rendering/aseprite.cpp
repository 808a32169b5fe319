#include "lumora/aseprite.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "lumora/asset_store.hpp"
#include "lumora/utf8.hpp"
#include "lumora/world.hpp"

namespace lumora {

namespace {

const FrameTag* find_tag(const AsepriteSheet& sheet, std::string_view name) {
    for (const FrameTag& tag : sheet.meta.frame_tags) {
        if (tag.name == name) return &tag;
    }
    return nullptr;
}

// A tag reaching past the sheet's frames is broken content, and the program stops on it
// rather than show something else.
const SheetFrame& frame_or_die(const Aseprite& aseprite) {
    const std::uint64_t index = aseprite.frame_index();
    if (index >= aseprite.sheet.frames.size()) {
        fatal("Aseprite",
              {"Frame index " + std::to_string(index) + " is out of range for a sheet of " +
               std::to_string(aseprite.sheet.frames.size()) + " frames"});
    }
    return aseprite.sheet.frames[index];
}

void restart_timing(Aseprite& aseprite) {
    aseprite.frame_offset = 0;
    aseprite.elapsed = 0.0f;
    aseprite.total_elapsed = 0.0f;
}

void switch_to(Aseprite& aseprite, const FrameTag& tag) {
    aseprite.current_animation = tag.name;
    aseprite.current_direction = tag.direction;
    aseprite.current_range = {tag.from, tag.to};
}

}  // namespace

void Aseprite::play(std::string_view name) {
    looping = false;
    if (const FrameTag* tag = find_tag(sheet, name)) switch_to(*this, *tag);
    restart_timing(*this);
}

void Aseprite::play_and_loop(std::string_view name) {
    looping = true;
    if (name == current_animation) return;
    restart_timing(*this);
    if (const FrameTag* tag = find_tag(sheet, name)) switch_to(*this, *tag);
}

float Aseprite::animation_duration(std::string_view name) const {
    const FrameTag* tag = find_tag(sheet, name);
    if (!tag) return 0.0f;
    std::uint64_t milliseconds = 0;
    for (std::uint64_t i = tag->from; i <= tag->to && i < sheet.frames.size(); ++i) {
        milliseconds += sheet.frames[i].duration;
    }
    return static_cast<float>(milliseconds) / 1000.0f;
}

void Aseprite::update(float delta) {
    // A broken clock must not stall the animation in the catch-up loop below.
    if (!std::isfinite(delta)) delta = 0.0f;
    elapsed += delta;
    total_elapsed += delta;
    // Every step of the catch-up counts the frame that was current when the update began.
    const float d = static_cast<float>(frame_or_die(*this).duration) / 1000.0f;
    if (elapsed < d) return;
    const std::uint32_t span = current_range.to - current_range.from;
    const auto step = [&] {
        const std::uint32_t next = frame_offset + 1;
        if (next > span) {
            frame_offset = looping ? 0 : span;
        } else {
            frame_offset = next;
        }
    };
    // A zero-length frame would never let elapsed fall below d: pass one frame per update.
    if (d <= 0.0f) {
        step();
        return;
    }
    while (elapsed >= d) {
        const float left = elapsed - d;
        // So large that subtracting a frame no longer changes it: drop the backlog.
        if (left == elapsed) {
            elapsed = 0.0f;
            break;
        }
        elapsed = left;
        step();
    }
}

Rect frame_rect(const Aseprite& aseprite) {
    const SheetRect& frame = frame_or_die(aseprite).frame;
    const float sheet_height = static_cast<float>(aseprite.sheet.meta.size.h);
    return {static_cast<float>(frame.x),
            sheet_height - (static_cast<float>(frame.y) + static_cast<float>(frame.h)),
            static_cast<float>(frame.w), static_cast<float>(frame.h)};
}

Sprite Aseprite::frame_sprite() const {
    Sprite shown = sprite;
    shown.target_rect = frame_rect(*this);
    shown.rotation = rotation;
    shown.scale = scale;
    shown.offset = offset;
    shown.z_index = z_index;
    shown.visible = visible;
    shown.color = color;
    shown.centered = centered;
    return shown;
}

Result<Aseprite> load_aseprite(AssetStore& assets, std::string_view image_path,
                               std::string_view json_path) {
    const AsepriteSheet* sheet = assets.find_sheet(json_path);
    std::vector<std::uint8_t> bytes;
    if (!sheet) {
        auto read = assets.bytes(json_path);
        if (!read) return std::unexpected(read.error());
        bytes = std::move(*read);
    }
    auto texture = assets.texture(image_path);
    if (!texture) return std::unexpected(texture.error());
    if (!sheet) {
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        const auto refused = [&](const std::string& why) {
            return fail("Unable to read the sheet " + quoted(json_path) + ": " + why);
        };
        if (auto error = utf8_error(text)) return refused(*error);
        auto parsed = parse_aseprite_sheet(text);
        if (!parsed) return refused(parsed.error().message);
        sheet = &assets.insert_sheet(json_path, std::move(*parsed));
    }
    // Each component owns its copy: copying a parsed sheet costs a small fraction of parsing
    // it again, and a stage spawns sheets every frame.
    Aseprite aseprite;
    aseprite.sheet = *sheet;
    aseprite.sprite.texture = *texture;
    return aseprite;
}

void update_all_aseprites(World& world, float delta) {
    world.each<Aseprite>([delta](Entity, Aseprite& aseprite) { aseprite.update(delta); });
}

}  // namespace lumora
