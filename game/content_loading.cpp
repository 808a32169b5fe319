/*
 * Wraps the engine's loading and mixer calls so that callers receive plain values instead of
 * results to check. Each wrapper turns a manifest key or a path into an engine call and passes the
 * outcome to one of the two or_die helpers, which end in fatal on an error. Mixer operations look
 * the mixer up by name on every call, so no handle is stored here. The two optional-sound
 * functions at the end bypass the helpers for the loading step only.
 */
#include "content_loading.hpp"

#include <string>

namespace game {

namespace {

template <class T>
T or_die(lumora::Result<T> result, std::string_view what, std::string_view name) {
    // The return below dereferences the result, so this relies on fatal not returning.
    if (!result)
        fatal("Unable to load " + std::string(what) + " " + std::string(name), result.error());
    return std::move(*result);
}

// Here `what` is the whole phrase, without the "Unable to load" prefix of the template above, so
// callers pass wording such as "Unable to clear the mixer".
void or_die(lumora::Status status, std::string_view what, std::string_view name) {
    if (!status) fatal(std::string(what) + " " + std::string(name), status.error());
}

}  // namespace

lumora::SoundKey load_sound_or_die(lumora::EngineHandle& handle, const ResourceManifest& manifest,
                                   std::string_view key) {
    return or_die(handle.loader().sound(manifest.audio_path(key)), "sound", key);
}

lumora::TextureKey load_sprite_or_die(lumora::EngineHandle& handle,
                                      const ResourceManifest& manifest, std::string_view key) {
    return or_die(handle.loader().texture(manifest.sprite_path(key)), "sprite", key);
}

lumora::FontKey load_font_or_die(lumora::EngineHandle& handle, const ResourceManifest& manifest,
                                 std::string_view key, std::uint32_t size) {
    return or_die(lumora::load_font(handle.assets(), manifest.font_path(key), size), "font", key);
}

lumora::Aseprite load_aseprite_or_die(lumora::EngineHandle& handle,
                                      const ResourceManifest& manifest, std::string_view key) {
    // One lookup yields both the image and the animation path, and a failure in either is reported
    // under the key.
    const AsepriteFiles files = manifest.aseprite_files(key);
    return or_die(lumora::load_aseprite(handle.assets(), files.sprite, files.animation),
                  "animation sheet", key);
}

lumora::TextureKey load_texture_file_or_die(lumora::EngineHandle& handle, std::string_view path) {
    return or_die(handle.loader().texture(path), "image", path);
}

lumora::SoundKey load_sound_file_or_die(lumora::EngineHandle& handle, std::string_view path) {
    return or_die(handle.loader().sound(path), "sound", path);
}

lumora::Aseprite load_aseprite_files_or_die(lumora::EngineHandle& handle,
                                            std::string_view image_path,
                                            std::string_view json_path) {
    // Only the JSON path appears in the failure message, even when the image is what failed.
    return or_die(lumora::load_aseprite(handle.assets(), image_path, json_path), "animation sheet",
                  json_path);
}

lumora::MixerView mixer_or_die(lumora::EngineHandle& handle, std::string_view name) {
    return or_die(handle.mixer(name), "mixer", name);
}

lumora::InstanceId play_or_die(lumora::EngineHandle& handle, std::string_view mixer,
                               const lumora::SoundKey& sound) {
    // A missing mixer stops the program inside mixer_or_die, before a play is attempted, so the
    // two failures give different messages.
    return or_die(mixer_or_die(handle, mixer).play(sound), "a play of", sound.path);
}

lumora::InstanceId play_looping_or_die(lumora::EngineHandle& handle, std::string_view mixer,
                                       const lumora::SoundKey& sound) {
    return or_die(mixer_or_die(handle, mixer).play_and_loop(sound), "a loop of", sound.path);
}

void clear_mixer_or_die(lumora::EngineHandle& handle, std::string_view mixer) {
    or_die(mixer_or_die(handle, mixer).clear(), "Unable to clear the mixer", mixer);
}

void set_volume_or_die(lumora::EngineHandle& handle, std::string_view mixer, double volume) {
    or_die(mixer_or_die(handle, mixer).set_volume(static_cast<float>(volume)),
           "Unable to set the volume of", mixer);
}

void play_optional_sound_file(lumora::EngineHandle& handle, std::string_view path) {
    // Only a failed load is silent; once the sound has loaded, a missing mixer or a failed play is
    // still fatal.
    if (auto sound = handle.loader().sound(path)) play_or_die(handle, effects_mixer, *sound);
}

void play_optional_sound_key(lumora::EngineHandle& handle, const ResourceManifest& manifest,
                             std::string_view key) {
    // An unlisted key returns before audio_path is asked to resolve it.
    if (!manifest.audio.contains(key)) return;
    play_optional_sound_file(handle, manifest.audio_path(key));
}

}  // namespace game
