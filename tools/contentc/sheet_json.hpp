#pragma once
// The sheet description the engine's sheet loader reads: the editor's array export form, with
// every key that loader requires ("frames" as an array; per frame "frame", "rotated", "trimmed",
// "spriteSourceSize", "sourceSize", "duration"; "meta" with "size", "scale", "format" and
// "frameTags", each tag with "name", "from", "to" and "direction").

#include <string>

#include "contentc/sheet.hpp"
#include "contentc/sheet_layout.hpp"

namespace contentc {

// `image_file_name` is the PNG beside the JSON, recorded in "meta"."image" for people and
// tools; the engine is told the image path separately. Same input, same text.
std::string sheet_json(const Sheet& sheet, const SheetLayout& layout,
                       const std::string& image_file_name);

}  // namespace contentc
