#pragma once
// Loading content by manifest key while a screen or an entity is built. Content the game
// cannot do without stops the program with a message naming the key and the failure;
// the few optional sounds come back empty instead.

#include <cstdint>
#include <optional>
#include <string_view>

#include "lumora/aseprite.hpp"
#include "lumora/engine.hpp"
#include "lumora/font.hpp"
#include "resources/resource_manifest.hpp"

namespace game {

lumora::SoundKey load_sound_or_die(lumora::EngineHandle& handle, const ResourceManifest& manifest,
                                   std::string_view key);
lumora::TextureKey load_sprite_or_die(lumora::EngineHandle& handle,
                                      const ResourceManifest& manifest, std::string_view key);
lumora::FontKey load_font_or_die(lumora::EngineHandle& handle, const ResourceManifest& manifest,
                                 std::string_view key, std::uint32_t size);
lumora::Aseprite load_aseprite_or_die(lumora::EngineHandle& handle,
                                      const ResourceManifest& manifest, std::string_view key);
// Files the game names by path rather than by key.
lumora::TextureKey load_texture_file_or_die(lumora::EngineHandle& handle, std::string_view path);
lumora::SoundKey load_sound_file_or_die(lumora::EngineHandle& handle, std::string_view path);
lumora::Aseprite load_aseprite_files_or_die(lumora::EngineHandle& handle,
                                            std::string_view image_path,
                                            std::string_view json_path);

// Mixer calls that the game treats as must-work (a failing mixer stops the program).
lumora::MixerView mixer_or_die(lumora::EngineHandle& handle, std::string_view name);
lumora::InstanceId play_or_die(lumora::EngineHandle& handle, std::string_view mixer,
                               const lumora::SoundKey& sound);
lumora::InstanceId play_looping_or_die(lumora::EngineHandle& handle, std::string_view mixer,
                                       const lumora::SoundKey& sound);
void clear_mixer_or_die(lumora::EngineHandle& handle, std::string_view mixer);
void set_volume_or_die(lumora::EngineHandle& handle, std::string_view mixer, double volume);

// Plays a sound once on "SFX" if it loads: the sound is optional, so a missing one is silence.
void play_optional_sound_file(lumora::EngineHandle& handle, std::string_view path);
void play_optional_sound_key(lumora::EngineHandle& handle, const ResourceManifest& manifest,
                             std::string_view key);

inline constexpr std::string_view music_mixer = "BGM";
inline constexpr std::string_view effects_mixer = "SFX";

}  // namespace game
