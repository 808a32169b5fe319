#include "contentc/sheet_json.hpp"

#include <nlohmann/json.hpp>

namespace contentc {

namespace {

// Keys keep the order in which the editor writes them, so the files read like its exports.
using Json = nlohmann::ordered_json;

Json rectangle(const FrameRect& rect) {
    return {{"x", rect.x}, {"y", rect.y}, {"w", rect.w}, {"h", rect.h}};
}

Json size(std::uint32_t w, std::uint32_t h) {
    return {{"w", w}, {"h", h}};
}

Json frame_entry(const Frame& frame, const FrameRect& rect) {
    // Frames are never trimmed: the whole frame is in the image and fills its source size.
    return {{"filename", frame.name},
            {"frame", rectangle(rect)},
            {"rotated", false},
            {"trimmed", false},
            {"spriteSourceSize", rectangle({0, 0, rect.w, rect.h})},
            {"sourceSize", size(rect.w, rect.h)},
            {"duration", frame.duration_ms}};
}

Json tag_entry(const Tag& tag) {
    return {{"name", tag.name}, {"from", tag.from}, {"to", tag.to}, {"direction", "forward"}};
}

}  // namespace

std::string sheet_json(const Sheet& sheet, const SheetLayout& layout,
                       const std::string& image_file_name) {
    Json frames = Json::array();
    for (std::size_t i = 0; i < sheet.frames.size(); ++i) {
        frames.push_back(frame_entry(sheet.frames[i], layout.frames[i]));
    }
    Json tags = Json::array();
    for (const Tag& tag : sheet.tags) tags.push_back(tag_entry(tag));

    const Json description = {{"frames", std::move(frames)},
                              {"meta",
                               {{"app", "contentc"},
                                {"image", image_file_name},
                                {"format", "RGBA8888"},
                                {"size", size(layout.width, layout.height)},
                                {"scale", "1"},
                                {"frameTags", std::move(tags)}}}};
    return description.dump(2) + "\n";
}

}  // namespace contentc
