/*
 * Tracks the sounds started through one mixer and turns volumes into device levels. Playing finds
 * the decoded sound in the asset store, starts it on the shared manager and files the returned
 * channel and serial under a new id, which later commands look up again. The manager is only
 * called with its lock held. A sound that ends by itself keeps its entry until post_update, stop
 * or clear removes it.
 */
#include "audio/mixer.hpp"

#include <algorithm>
#include <cmath>

#include "audio/decoded_sound.hpp"
#include "lumora/asset_store.hpp"

namespace lumora {

ChannelVolume channel_volume(double instance_volume, double mixer_volume) {
    const double gain = instance_volume * mixer_volume;
    if (!(gain > 0.0)) return 0;  // negative and NaN gains are silence
    // Volumes 0.5 and 0.5 give a gain of 0.25 and level 32; a gain of 1.5 is cut to 1.0 and gives
    // 128.
    return static_cast<ChannelVolume>(std::lround(std::min(gain, 1.0) * MIX_MAX_VOLUME));
}

Result<InstanceId> Mixer::play(const AssetStore& assets, const SoundKey& key, Repeat repeat) {
    const DecodedSound* sound = assets.find_sound(key);
    if (sound == nullptr) {
        return fail("Sound for " + debug_string(key) + " is not loaded in the asset store.");
    }
    auto lock = lock_manager(*manager_);
    if (!lock) return std::unexpected(std::move(lock.error()));

    Mix_Chunk* handle = sound_handles_.try_emplace(sound, sound->chunk()).first->second;
    // The 1.0 matches the volume a new Instance starts with, so the level set here agrees with the
    // entry filed below.
    auto started = manager_->manager.start(handle, channel_volume(1.0, volume_), repeat);
    if (!started) return std::unexpected(std::move(started.error()));

    const InstanceId id = next_id_++;
    instances_.emplace(id, Instance{.play = *started});
    return id;
}

Status Mixer::set_volume(double volume) {
    // Stored before locking, so later plays use the new volume even if the lock fails.
    volume_ = volume;
    auto lock = lock_manager(*manager_);
    if (!lock) return std::unexpected(std::move(lock.error()));
    for (const auto& [id, instance] : instances_) {
        manager_->manager.set_volume(instance.play, channel_volume(instance.volume, volume_));
    }
    return {};
}

template <class Command>
Status Mixer::command(InstanceId id, Command&& run) {
    auto found = instances_.find(id);
    if (found == instances_.end()) return {};
    auto lock = lock_manager(*manager_);
    if (!lock) return std::unexpected(std::move(lock.error()));
    // The entry is passed by reference, so the command can change what is stored as well as the
    // channel.
    run(found->second, manager_->manager);
    return {};
}

Status Mixer::set_instance_volume(InstanceId id, double volume) {
    return command(id, [&](Instance& instance, AudioManager& manager) {
        // Kept unscaled so set_volume can rescale it: 0.5 under a mixer at 0.5 gives level 32, and
        // 64 once the mixer goes to 1.0.
        instance.volume = volume;
        manager.set_volume(instance.play, channel_volume(volume, volume_));
    });
}

std::vector<InstanceId> Mixer::instances() const {
    std::vector<InstanceId> ids;
    ids.reserve(instances_.size());
    for (const auto& [id, instance] : instances_) ids.push_back(id);
    return ids;
}

Status Mixer::stop(InstanceId id) {
    auto found = instances_.find(id);
    if (found == instances_.end()) return {};
    // Locked before the entry goes, so a failure never forgets a sound that still plays.
    auto lock = lock_manager(*manager_);
    if (!lock) return std::unexpected(std::move(lock.error()));
    // Does nothing if the sound has already ended; the entry is erased either way.
    manager_->manager.stop(found->second.play);
    instances_.erase(found);
    return {};
}

Status Mixer::pause(InstanceId id) {
    return command(id,
                   [](Instance& instance, AudioManager& manager) { manager.pause(instance.play); });
}

Status Mixer::resume(InstanceId id) {
    return command(
        id, [](Instance& instance, AudioManager& manager) { manager.resume(instance.play); });
}

Status Mixer::clear() {
    auto lock = lock_manager(*manager_);
    if (!lock) return std::unexpected(std::move(lock.error()));
    for (const auto& [id, instance] : instances_) manager_->manager.stop(instance.play);
    // next_id_ carries on from where it was, so ids from before the clear do not name later
    // sounds.
    instances_.clear();
    return {};
}

Status Mixer::post_update() {
    auto lock = lock_manager(*manager_);
    if (!lock) return std::unexpected(std::move(lock.error()));
    std::erase_if(instances_, [&](const auto& entry) {
        return !manager_->manager.is_playing(entry.second.play);
    });
    return {};
}

}  // namespace lumora
