/*
 * Keeps the table of named mixers and makes each on its first lookup. That first lookup also opens
 * the sound device and wraps it in one manager, which every later mixer shares, so they draw on
 * one channel pool under one lock. A lookup returns a view pairing the mixer with an asset store,
 * and the view's calls go straight through to that mixer.
 */
#include <map>
#include <string>

#include "audio/mixer.hpp"
#include "lumora/audio.hpp"

namespace lumora {

struct AudioEngine::Impl {
    // Made by the first mixer lookup, then shared by every mixer.
    std::shared_ptr<SharedAudioManager> manager;
    // Ordered by name so that clear all and the housekeeping visit mixers in a fixed order;
    // map nodes stay put, so the views handed out keep pointing at their mixer.
    std::map<std::string, Mixer, std::less<>> mixers;
};

AudioEngine::AudioEngine() : impl_(std::make_unique<Impl>()) {}

AudioEngine::~AudioEngine() = default;

Result<MixerView> AudioEngine::mixer(std::string_view name, AssetStore& assets) {
    auto found = impl_->mixers.find(name);
    if (found == impl_->mixers.end()) {
        if (!impl_->manager) {
            // A failed open stores neither manager nor mixer, so the next lookup tries the device
            // again.
            auto device = AudioDevice::open();
            if (!device) {
                return fail("Unable to create and/or retrieve the mixer named: " +
                            std::string(name));
            }
            impl_->manager = std::make_shared<SharedAudioManager>(std::move(*device));
        }
        found = impl_->mixers.try_emplace(std::string(name), impl_->manager).first;
    }
    return MixerView(found->second, assets);
}

Status AudioEngine::clear_all() {
    for (auto& [name, mixer] : impl_->mixers) {
        // The first failure ends the walk, leaving mixers later in name order as they were.
        if (auto cleared = mixer.clear(); !cleared) return cleared;
    }
    return {};
}

Status AudioEngine::post_update() {
    for (auto& [name, mixer] : impl_->mixers) {
        if (auto done = mixer.post_update(); !done) return done;
    }
    return {};
}

Result<InstanceId> MixerView::play(const SoundKey& key) {
    return mixer_.play(assets_, key, Repeat::Once);
}

Result<InstanceId> MixerView::play_and_loop(const SoundKey& key) {
    return mixer_.play(assets_, key, Repeat::Forever);
}

float MixerView::volume() const {
    // The mixer stores a double. A float widened to double and narrowed again keeps its value, so
    // this returns what set_volume was given.
    return static_cast<float>(mixer_.volume());
}

Status MixerView::set_volume(float volume) {
    return mixer_.set_volume(volume);
}

Status MixerView::set_instance_volume(InstanceId id, double volume) {
    return mixer_.set_instance_volume(id, volume);
}

std::vector<InstanceId> MixerView::instances() const {
    return mixer_.instances();
}

Status MixerView::stop(InstanceId id) {
    return mixer_.stop(id);
}

Status MixerView::pause(InstanceId id) {
    return mixer_.pause(id);
}

Status MixerView::resume(InstanceId id) {
    return mixer_.resume(id);
}

Status MixerView::clear() {
    return mixer_.clear();
}

}  // namespace lumora
