#pragma once
// The choices kept in a small file of their own beside the save file, "settings.json", so the
// save record's layout never changes for them: the language the player chose, how far the
// story has come, the controls (controls/bindings_json) and which modes still teach their
// controls in play.
//
// The file is a JSON object, {"language": "Español", "furthest_chapter": 2, "controls": {...},
// "teach_survival": false}; keys the game does not know are let be, read and written back as
// they were, so an older game reads a newer file and keeps what it added. It is read once at
// start and written, through the same temporary file and rename as the save file, when a
// choice changes and when the story reaches a chapter it had not reached before.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "controls/bindings.hpp"
#include "lumora/engine.hpp"
#include "lumora/error.hpp"
#include "resources/json_fields.hpp"

namespace game {

inline constexpr std::string_view settings_file_name = "settings.json";

struct Settings {
    // The language as the content names it; none until the player picks one.
    std::optional<std::string> language;
    // The last story chapter (from 0) any run has reached; none before the story is begun.
    std::optional<std::uint64_t> furthest_chapter;
    Bindings controls = default_bindings();
    // Whether the next stage of the mode shows its controls where they are used: until a
    // save's first stage of that mode, and again once the player asks for it in Options.
    bool teach_survival = true;
    bool teach_story = true;
    Json unknown = Json::object();  // keys of a newer game, written back untouched
    bool operator==(const Settings&) const = default;
};

std::string encode_settings(const Settings& settings);

// Fails, saying what is wrong, on text that is not a JSON object (the reader's message names
// line and column), a language that is not text, a chapter that is not a whole number from 0,
// controls the game cannot play with or a teaching flag that is not true or false.
lumora::Result<Settings> decode_settings(std::string_view text);

// The settings of the file. A missing file gives none, silently: that is the first start. A
// file that cannot be read (not a regular file, no permission) or does not decode (larger or
// nested deeper than a settings file can be, too) gives none too, and one line on `warnings`
// naming the file and what is wrong with it; it is replaced at the next write.
Settings load_settings(lumora::AssetLoader& loader, std::ostream& warnings);

lumora::Status write_settings(lumora::AssetLoader& loader, const Settings& settings);

}  // namespace game
