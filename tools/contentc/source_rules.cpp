/*
 * Decides from a file's relative path alone what kind of source it is and which output paths it
 * has, without touching the disk. The type found by source_type() is handed to output_paths()
 * together with the same path.
 */
#include "contentc/source_rules.hpp"

#include <algorithm>
#include <array>

namespace contentc {

namespace {

constexpr std::array copied_extensions{".json", ".png", ".wav", ".ogg", ".ttf"};

// One dotted component anywhere hides the file, as in "units/.old/hero.sprite". A leading "./"
// would count too, so the path has to come without it.
bool is_hidden(const std::filesystem::path& relative_source) {
    return std::ranges::any_of(relative_source, [](const std::filesystem::path& part) {
        return part.native().starts_with('.');
    });
}

}  // namespace

SourceType source_type(const std::filesystem::path& relative_source) {
    const std::string extension = relative_source.extension().string();
    // Tested before the compiled types, so a hidden .sprite is ignored rather than built.
    if (is_hidden(relative_source) || extension == ".md" || extension == ".txt") {
        return SourceType::Ignored;
    }
    if (extension == ".sprite") return SourceType::Sprite;
    if (extension == ".sheet") return SourceType::Sheet;
    if (extension == ".font") return SourceType::Font;
    if (extension == ".sfx") return SourceType::Sound;
    if (extension == ".score") return SourceType::Music;
    // Extensions are compared exactly, case included: "hero.PNG" ends up Unknown.
    if (std::ranges::find(copied_extensions, extension) != copied_extensions.end()) {
        return SourceType::Copy;
    }
    return SourceType::Unknown;
}

std::vector<std::filesystem::path> output_paths(const std::filesystem::path& relative_source,
                                                SourceType type) {
    const auto with = [&](const char* extension) {
        // replace_extension() changes the path in place, so each output starts from a fresh copy:
        // "ui/hero.sheet" gives "ui/hero.png" and "ui/hero.json".
        std::filesystem::path output = relative_source;
        return output.replace_extension(extension);
    };
    switch (type) {
        case SourceType::Sprite: return {with(".png")};
        case SourceType::Sheet: return {with(".png"), with(".json")};
        case SourceType::Font: return {with(".ttf")};
        case SourceType::Sound: return {with(".wav")};
        case SourceType::Music: return {with(".ogg")};
        case SourceType::Copy: return {relative_source};
        case SourceType::Ignored:
        case SourceType::Unknown: return {};
    }
    return {};
}

}  // namespace contentc
