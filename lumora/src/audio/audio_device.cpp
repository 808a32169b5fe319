#include "audio/audio_device.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <utility>

namespace lumora {

namespace {

// Sample frames per device buffer: about 23 ms at 44.1 kHz, short enough that an effect
// starts on the frame that asked for it.
constexpr int device_buffer_frames = 1024;

}  // namespace

Result<AudioDevice> AudioDevice::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(SDL_GetError());

    int frequency = MIX_DEFAULT_FREQUENCY;
    Uint16 format = MIX_DEFAULT_FORMAT;
    int channels = MIX_DEFAULT_CHANNELS;
    // Asking an open device for another format makes SDL_mixer close and reopen it, which
    // halts every channel and leaves decoded sounds in a stale format: join it as it is.
    Mix_QuerySpec(&frequency, &format, &channels);
    if (Mix_OpenAudio(frequency, format, channels, device_buffer_frames) != 0) {
        LumoraError error{Mix_GetError()};
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::unexpected(std::move(error));
    }
    AudioDevice device;
    device.held_ = true;
    return device;
}

AudioDevice::AudioDevice(AudioDevice&& other) noexcept : held_(std::exchange(other.held_, false)) {}

AudioDevice& AudioDevice::operator=(AudioDevice&& other) noexcept {
    if (this != &other) {
        release();
        held_ = std::exchange(other.held_, false);
    }
    return *this;
}

AudioDevice::~AudioDevice() {
    release();
}

void AudioDevice::release() {
    if (!std::exchange(held_, false)) return;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace lumora
