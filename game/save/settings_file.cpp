#include "save/settings_file.hpp"

#include <ostream>

#include "resources/json_fields.hpp"

namespace game {

std::string encode_settings(const Settings& settings) {
    Json json = Json::object();
    if (settings.language) json["language"] = *settings.language;
    return json.dump(2) + "\n";
}

lumora::Result<Settings> decode_settings(std::string_view text) {
    const lumora::Result<Json> document = parse_json_object(text);
    if (!document) return std::unexpected(document.error());
    FieldReader fields;
    Settings settings{.language = fields.optional<std::string>(*document, "language")};
    return fields.finish(std::move(settings));
}

Settings load_settings(lumora::AssetLoader& loader, std::ostream& warnings) {
    const auto bytes = loader.user_bytes(settings_file_name);
    if (!bytes) return {};
    auto decoded = decode_settings(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!decoded) {
        warnings << settings_file_name << " is not understood, the defaults are used instead ("
                 << decoded.error().message << ")\n";
        return {};
    }
    return std::move(*decoded);
}

lumora::Status write_settings(lumora::AssetLoader& loader, const Settings& settings) {
    const std::string text = encode_settings(settings);
    return loader.write_user_bytes(
        settings_file_name,
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace game
