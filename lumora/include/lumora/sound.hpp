#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace lumora {

enum class SoundFormat : std::uint8_t { Wav, Ogg };

// Names a decoded sound in the asset store: the file's relative path and its format.
struct SoundKey {
    std::string path;
    SoundFormat format = SoundFormat::Wav;
    bool operator==(const SoundKey&) const = default;
};

// `SoundKey("sfx/a.wav", Wav)`
std::string debug_string(const SoundKey& key);

}  // namespace lumora

template <>
struct std::hash<lumora::SoundKey> {
    std::size_t operator()(const lumora::SoundKey& key) const noexcept {
        return std::hash<std::string>{}(key.path) * 31u + static_cast<std::size_t>(key.format);
    }
};
