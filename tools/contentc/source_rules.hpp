#pragma once
// Which files of the content folder are compiled, into what, and which are copied as they are.

#include <filesystem>
#include <string_view>
#include <vector>

namespace contentc {

// Read by every sprite and sheet; sits at the top of the content folder.
inline constexpr std::string_view palette_file_name = "palette.txt";

enum class SourceType {
    Sprite,   // .sprite → .png
    Sheet,    // .sheet → .png + .json
    Font,     // .font → .ttf
    Sound,    // .sfx → .wav
    Music,    // .score → .ogg
    Copy,     // .json, .png, .wav, .ogg, .ttf: copied unchanged (JSON and PNG checked first)
    Ignored,  // notes for people (.md, .txt, the palette) and hidden files
    Unknown,  // anything else: the build warns and skips it
};

SourceType source_type(const std::filesystem::path& relative_source);

// The files a source makes, relative to the assets folder: the source's path with the
// extension of each output. Empty for Ignored and Unknown.
std::vector<std::filesystem::path> output_paths(const std::filesystem::path& relative_source,
                                                SourceType type);

}  // namespace contentc
