#pragma once
// The one connection to the sound device that every mixer shares. It gives each playing
// instance a channel of its own and remembers which play owns each channel, because
// SDL_mixer hands a finished channel to the next sound: a channel number alone cannot tell
// an old instance from the sound that followed it there.

#include <SDL_mixer.h>

#include <cstdint>
#include <mutex>
#include <vector>

#include "audio/audio_device.hpp"
#include "lumora/error.hpp"

namespace lumora {

// One started instance: its channel and the serial of the play that took the channel.
struct ChannelPlay {
    int channel = -1;
    std::uint64_t serial = 0;
};

// Device volume of a channel, 0 (silent) to 128 (full, SDL_mixer's MIX_MAX_VOLUME).
using ChannelVolume = int;

enum class Repeat : std::uint8_t { Once, Forever };

// Not thread-safe by itself: mixers reach it through SharedAudioManager's lock. The audio
// thread only mixes; it never touches the ownership table. SDL_mixer's channels belong to
// the whole process, so the ownership table only holds while one manager lives at a time,
// which is what the engine's one audio service gives.
class AudioManager {
public:
    explicit AudioManager(AudioDevice device) : device_(std::move(device)) {}
    // Halts every channel: the sounds this manager started end with it.
    ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // Starts the chunk on a free channel, growing the channel pool when every channel is
    // busy. Fails with SDL_mixer's text if it refuses the chunk.
    Result<ChannelPlay> start(Mix_Chunk* chunk, ChannelVolume volume, Repeat repeat);

    // True while the channel plays this instance (paused counts as playing). False once the
    // instance ended or was halted, whether or not the channel has moved on to another sound.
    bool is_playing(ChannelPlay play) const;

    // Commands to an instance that is no longer playing do nothing, so a channel that has
    // passed to another sound is never touched through an old instance.
    void set_volume(ChannelPlay play, ChannelVolume volume);
    void stop(ChannelPlay play);
    void pause(ChannelPlay play);
    void resume(ChannelPlay play);

private:
    Result<int> free_channel();

    AudioDevice device_;
    std::vector<std::uint64_t> channel_owners_;  // serial of the latest play, per channel
    std::uint64_t last_serial_ = 0;              // serials start at 1; 0 owns nothing
};

// The manager and the lock that mixers take to reach it.
struct SharedAudioManager {
    explicit SharedAudioManager(AudioDevice device) : manager(std::move(device)) {}

    std::mutex mutex;
    AudioManager manager;
};

// Takes the manager's lock, or fails with the lock's error text.
Result<std::unique_lock<std::mutex>> lock_manager(SharedAudioManager& shared);

}  // namespace lumora
