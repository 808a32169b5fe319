#pragma once
// A named group of playing sound instances with one shared volume.

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "audio/audio_manager.hpp"
#include "lumora/audio.hpp"

namespace lumora {

struct DecodedSound;

// What the device hears: the instance's volume scaled by its mixer's, the way a channel
// fader scales its tracks, clamped to silence..full (SDL_mixer cannot amplify) and rounded
// to the device's 0–128 steps.
ChannelVolume channel_volume(double instance_volume, double mixer_volume);

class Mixer {
public:
    explicit Mixer(std::shared_ptr<SharedAudioManager> manager) : manager_(std::move(manager)) {}

    // Fails, leaving the next id alone, when the key names no loaded sound.
    Result<InstanceId> play(const AssetStore& assets, const SoundKey& key, Repeat repeat);
    double volume() const { return volume_; }
    Status set_volume(double volume);
    Status set_instance_volume(InstanceId id, double volume);
    std::vector<InstanceId> instances() const;
    Status stop(InstanceId id);
    Status pause(InstanceId id);
    Status resume(InstanceId id);
    Status clear();
    // Forgets the instances that have ended or were halted.
    Status post_update();

private:
    struct Instance {
        ChannelPlay play;
        double volume = 1.0;  // the instance's own, before the mixer's volume scales it
    };

    // Runs a command on one held instance under the manager's lock; unknown ids do nothing.
    template <class Command>
    Status command(InstanceId id, Command&& run);

    std::shared_ptr<SharedAudioManager> manager_;
    // SDL_mixer plays a decoded chunk as it is, so the handle a sound gets when it is first
    // handed to the manager is its chunk; later plays reuse it without asking again.
    std::unordered_map<const DecodedSound*, Mix_Chunk*> sound_handles_;
    std::map<InstanceId, Instance> instances_;  // ordered: clear and instances go by id
    double volume_ = 1.0;
    InstanceId next_id_ = 0;
};

}  // namespace lumora
