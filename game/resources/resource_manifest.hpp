#pragma once
// The manifest of "resources.json": every sound, image, font, animation sheet, label and
// story-card sequence of the game by its key. Screens keep a copy each and resolve keys through
// the lookups below; a key that is not there stops the program with a message naming it.
// The lookups only name files: callers hand the paths to the asset loader.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lumora/engine.hpp"
#include "lumora/error.hpp"
#include "resources/content_table.hpp"
#include "resources/story_card_set.hpp"

namespace game {

// An animation sheet's two files, both paths under the asset root.
struct AsepriteFiles {
    std::string sprite;     // the PNG image
    std::string animation;  // the sheet's JSON description
    bool operator==(const AsepriteFiles&) const = default;
};

// One language's labels: label key → its texts (several for lines or the items of a row).
struct LanguageLabels {
    std::string language;
    ContentTable<std::vector<std::string>> texts;
    bool operator==(const LanguageLabels&) const = default;
};

struct ResourceManifest {
    ContentTable<std::string> audio;    // sound key → WAV or Ogg Vorbis path
    ContentTable<std::string> sprites;  // sprite key → PNG path
    ContentTable<std::string> fonts;    // font key → TrueType path
    // In the order of the file: language_cursor and the options panel's row both index it.
    std::vector<LanguageLabels> labels;
    std::uint64_t language_cursor = 0;
    // Language name → the two-letter code of the system locales that speak it ("es"); a
    // language without one is never picked from the locale.
    ContentTable<std::string> language_codes;
    ContentTable<AsepriteFiles> aseprites;
    ContentTable<StoryCardSet> story_card_scenes;

    std::string audio_path(std::string_view key) const;
    std::string sprite_path(std::string_view key) const;
    std::string font_path(std::string_view key) const;
    AsepriteFiles aseprite_files(std::string_view key) const;
    // Every text of the label in the current language. A cursor past the last language stops
    // the program, as does a key the language lacks.
    std::vector<std::string> label(std::string_view key) const;
    std::string current_language() const;
    // The language names in the order language_cursor counts them.
    std::vector<std::string> languages() const;
    StoryCardSet story_card_set(std::string_view name) const;

    bool operator==(const ResourceManifest&) const = default;

private:
    const LanguageLabels& current_labels() const;
};

// Reads a manifest by the content rules; fails with the first broken rule's message, e.g.
// "Key not found animation", or with the JSON reader's syntax error naming line and column.
lumora::Result<ResourceManifest> parse_resource_manifest(std::string_view json);

// Reads "resources.json" through the asset store. The error is the store's or the parser's
// text unchanged; the caller names the file when it reports it.
lumora::Result<ResourceManifest> load_resource_manifest(lumora::AssetLoader& loader);

}  // namespace game
