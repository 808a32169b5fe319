/*
 * Hands out the device's channels to the mixers. A started sound is identified by its channel and
 * a fresh serial, and later commands reach the channel only while that pair still matches and the
 * channel is active.
 */
#include "audio/audio_manager.hpp"

#include <algorithm>
#include <string>
#include <system_error>

namespace lumora {

AudioManager::~AudioManager() {
    // The body runs before device_ is destroyed, so this halt of every channel (-1) reaches a
    // device that is still open.
    Mix_HaltChannel(-1);
}

Result<ChannelPlay> AudioManager::start(Mix_Chunk* chunk, ChannelVolume volume, Repeat repeat) {
    auto channel = free_channel();
    if (!channel) return std::unexpected(std::move(channel.error()));
    // The volume goes first so the sound never starts with the previous sound's level.
    Mix_Volume(*channel, volume);
    // SDL_mixer counts repeats after the first pass: 0 plays once, -1 loops without end.
    const int loops = repeat == Repeat::Forever ? -1 : 0;
    if (Mix_PlayChannel(*channel, chunk, loops) < 0) return fail(Mix_GetError());
    // If serial 5 ended on channel 2 and serial 9 starts there, the pair {2, 5} no longer matches.
    channel_owners_[static_cast<std::size_t>(*channel)] = ++last_serial_;
    return ChannelPlay{*channel, last_serial_};
}

bool AudioManager::is_playing(ChannelPlay play) const {
    const auto channel = static_cast<std::size_t>(play.channel);
    return play.channel >= 0 && channel < channel_owners_.size() &&
           channel_owners_[channel] == play.serial && Mix_Playing(play.channel) != 0;
}

void AudioManager::set_volume(ChannelPlay play, ChannelVolume volume) {
    if (is_playing(play)) Mix_Volume(play.channel, volume);
}

void AudioManager::stop(ChannelPlay play) {
    if (is_playing(play)) Mix_HaltChannel(play.channel);
}

void AudioManager::pause(ChannelPlay play) {
    if (is_playing(play)) Mix_Pause(play.channel);
}

void AudioManager::resume(ChannelPlay play) {
    if (is_playing(play)) Mix_Resume(play.channel);
}

Result<int> AudioManager::free_channel() {
    // An argument of -1 only asks for the count and changes nothing.
    const int count = Mix_AllocateChannels(-1);
    channel_owners_.resize(static_cast<std::size_t>(count));
    for (int channel = 0; channel < count; ++channel) {
        if (Mix_Playing(channel) == 0) return channel;
    }
    // Every channel is busy: double the pool rather than cut a playing sound short.
    const int grown = Mix_AllocateChannels(std::max(count * 2, MIX_CHANNELS));
    if (grown <= count) return fail(Mix_GetError());
    channel_owners_.resize(static_cast<std::size_t>(grown));
    // The old count is the index of the first new channel: with 8 busy, the pool grows to 16 and
    // channel 8 is returned.
    return count;
}

Result<std::unique_lock<std::mutex>> lock_manager(SharedAudioManager& shared) {
    try {
        return std::unique_lock(shared.mutex);
    } catch (const std::system_error& error) {
        return fail(std::string("Error while trying to retrieve a handle on the audio manager. ") +
                    error.what());
    }
}

}  // namespace lumora
