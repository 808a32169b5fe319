#pragma once
// Named mixers: groups of playing sound instances with one shared volume. Sounds are
// decoded once into the asset store and played through a mixer, which hands back an
// instance id (per mixer, from 0, never reused) for stop, pause, resume and volume.
//
// A machine without a working sound device is not an error: the first load or mixer lookup
// prints one line on stderr saying that sound is off and why, and from then on sounds load,
// play, loop and stop as usual, heard by nobody.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lumora/error.hpp"
#include "lumora/sound.hpp"

namespace lumora {

class AssetStore;
class Mixer;

using InstanceId = std::uint64_t;

// A mixer paired with the asset store that holds the decoded sounds it plays.
// Operations on an unknown instance id do nothing and succeed.
class MixerView {
public:
    MixerView(Mixer& mixer, AssetStore& assets) : mixer_(mixer), assets_(assets) {}

    Result<InstanceId> play(const SoundKey& key);
    Result<InstanceId> play_and_loop(const SoundKey& key);
    // Volumes are gains, 1.0 for full. The device hears an instance at its own volume times
    // its mixer's (clamped to 0..1, as the device cannot amplify); instances start at 1.0.
    float volume() const;
    // Applies to the mixer, to every playing instance and to every later play.
    Status set_volume(float volume);
    // The instance's own volume; it keeps its share of the mixer volume when that changes.
    Status set_instance_volume(InstanceId id, double volume);
    std::vector<InstanceId> instances() const;
    Status stop(InstanceId id);
    Status pause(InstanceId id);
    Status resume(InstanceId id);
    // Stops every instance and forgets them all.
    Status clear();

private:
    Mixer& mixer_;
    AssetStore& assets_;
};

class AudioEngine {
public:
    AudioEngine();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // The mixer under name, created (and the sound device opened) on first use.
    Result<MixerView> mixer(std::string_view name, AssetStore& assets);
    // Clears every mixer, stopping at the first failure.
    Status clear_all();
    // Per-frame housekeeping: forgets the instances that have ended or were halted (a
    // paused instance is kept).
    Status post_update();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Decodes a WAV or Ogg Vorbis file under the asset root once per key. The extension
// must be exactly "wav" or "ogg". Sounds are decoded into the output device's sample
// format, so the first load opens the device if no mixer has yet.
Result<SoundKey> load_sound(AssetStore& assets, std::string_view path);

}  // namespace lumora
