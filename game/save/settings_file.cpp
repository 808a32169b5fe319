/*
 * Turns the settings record into JSON text and back, and moves that text between memory and the
 * user file. Loading fetches the bytes, decodes them and falls back to default settings on a
 * failure, while writing encodes the whole record each time. Keys outside known_keys travel
 * through Settings::unknown in both directions.
 */
#include "save/settings_file.hpp"

#include <algorithm>
#include <ostream>

#include "controls/bindings_json.hpp"

namespace game {

namespace {

// Far beyond the few lines the game writes, so that a newer game's file still reads.
constexpr lumora::JsonLimits settings_limits{.max_bytes = 64 * 1024, .max_depth = 16};

// Must name each key encode_settings writes: one left out would also be copied into `unknown`, and
// the decoded settings would no longer equal the encoded ones.
constexpr std::string_view known_keys[] = {"language", "furthest_chapter", "controls",
                                           "teach_survival", "teach_story"};

}  // namespace

std::string encode_settings(const Settings& settings) {
    // The unknown keys go in first, so the game's own values win over a same-named one. Setting
    // members by key needs an object, hence the empty one for any other kind.
    Json json = settings.unknown.is_object() ? settings.unknown : Json::object();
    if (settings.language) json["language"] = *settings.language;
    if (settings.furthest_chapter) json["furthest_chapter"] = *settings.furthest_chapter;
    json["controls"] = encode_bindings(settings.controls);
    json["teach_survival"] = settings.teach_survival;
    json["teach_story"] = settings.teach_story;
    return json.dump(2) + "\n";
}

lumora::Result<Settings> decode_settings(std::string_view text) {
    const lumora::Result<Json> document = parse_json_object(text, settings_limits);
    if (!document) return std::unexpected(document.error());
    FieldReader fields;
    Settings settings{
        .language = fields.optional<std::string>(*document, "language"),
        .furthest_chapter = fields.optional<std::uint64_t>(*document, "furthest_chapter")};
    // An absent flag counts as true, so a file without it still teaches.
    settings.teach_survival = fields.optional<bool>(*document, "teach_survival").value_or(true);
    settings.teach_story = fields.optional<bool>(*document, "teach_story").value_or(true);
    // Skipped once a field has failed, leaving finish to report that earlier error. Without the
    // key the controls keep their default bindings.
    if (const auto controls = document->find("controls");
        !fields.failed() && controls != document->end()) {
        lumora::Result<Bindings> bindings = decode_bindings(*controls);
        if (!bindings) return std::unexpected(bindings.error());
        settings.controls = *bindings;
    }
    for (const auto& [key, value] : document->items()) {
        if (std::ranges::find(known_keys, key) == std::end(known_keys)) {
            settings.unknown[key] = value;
        }
    }
    return fields.finish(std::move(settings));
}

Settings load_settings(lumora::AssetLoader& loader, std::ostream& warnings) {
    const std::string path = loader.store().user_data_root() + std::string(settings_file_name);
    // A file beyond the limits is refused by its size, unread.
    const auto bytes = loader.user_bytes_if_present(settings_file_name, settings_limits.max_bytes);
    // Two layers: the result fails when the file cannot be read, and the optional inside it is
    // empty when there is no file.
    if (!bytes) {
        warnings << path << " cannot be read, the defaults are used instead ("
                 << bytes.error().message << ")\n";
        return {};
    }
    if (!*bytes) return {};
    auto decoded = decode_settings(
        std::string_view(reinterpret_cast<const char*>((*bytes)->data()), (*bytes)->size()));
    if (!decoded) {
        warnings << path << " is not understood, the defaults are used instead ("
                 << decoded.error().message << ")\n";
        return {};
    }
    return std::move(*decoded);
}

lumora::Status write_settings(lumora::AssetLoader& loader, const Settings& settings) {
    const std::string text = encode_settings(settings);
    // The span only views `text`, which must stay alive until the write returns.
    return loader.write_user_bytes(
        settings_file_name,
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace game
