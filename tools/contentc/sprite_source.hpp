#pragma once
// The text format of sprites and sheets; content/README.md is the artists' manual.
//
//     frame idle_0 120          # name, duration in ms, then the rows of palette letters
//     ..kk..
//     .kbbk.
//
//     frame idle_1 120 = idle_0 shift 0 1
//     tag idle idle_0 idle_1
//
// A ".sprite" holds exactly one frame and no tags (a duration is optional there); a ".sheet"
// holds one or more frames of one size, each with its duration, and any number of tags.

#include <filesystem>
#include <vector>

#include "contentc/palette.hpp"
#include "contentc/result.hpp"
#include "contentc/sheet.hpp"

namespace contentc {

struct LoadedSource {
    Sheet sheet;
    // The source itself first, then every file it includes (directly or not), each once.
    std::vector<std::filesystem::path> files_read;
};

// Errors name the file and line at fault (and the column for a bad letter in a grid).
Result<LoadedSource> load_sprite_source(const std::filesystem::path& file, const Palette& palette);

}  // namespace contentc
