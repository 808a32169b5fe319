#include <optional>

#include "audio/decoded_sound.hpp"
#include "lumora/asset_store.hpp"
#include "lumora/audio.hpp"
#include "lumora/sound.hpp"

namespace lumora {

namespace {

// The text after the last dot of the file name; empty when the name has no dot.
std::string_view extension_of(std::string_view path) {
    const std::string_view name = path.substr(path.rfind('/') + 1);
    const auto dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

// Exactly "wav" or "ogg": capitals are refused, so a key's spelling matches the file's.
std::optional<SoundFormat> format_of(std::string_view path) {
    const std::string_view extension = extension_of(path);
    if (extension == "wav") return SoundFormat::Wav;
    if (extension == "ogg") return SoundFormat::Ogg;
    return std::nullopt;
}

std::string_view format_name(SoundFormat format) {
    return format == SoundFormat::Wav ? "Wav" : "Ogg";
}

}  // namespace

std::string debug_string(const SoundKey& key) {
    return "SoundKey(" + quoted(key.path) + ", " + std::string(format_name(key.format)) + ")";
}

Result<SoundKey> load_sound(AssetStore& assets, std::string_view path) {
    const auto format = format_of(path);
    if (!format) return fail("File must be wav or ogg. Found " + std::string(path));

    SoundKey key{.path = std::string(path), .format = *format};
    if (assets.find_sound(key) != nullptr) return key;

    auto bytes = assets.bytes(path);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    auto sound = decode_sound(*bytes);
    if (!sound) return std::unexpected(std::move(sound.error()));
    assets.insert_sound(key, std::move(*sound));
    return key;
}

}  // namespace lumora
