#include "audio/audio_device.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <cstdio>
#include <utility>

namespace lumora {

namespace {

// Sample frames per device buffer: about 23 ms at 44.1 kHz, short enough that an effect
// starts on the frame that asked for it.
constexpr int device_buffer_frames = 1024;

void ignore_alsa_message(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes a paragraph to stderr while it looks for a card that is not there; SDL's error
// text already says what failed, so the library is kept quiet while the device is sought.
class QuietAlsa {
public:
    QuietAlsa() { snd_lib_error_set_handler(ignore_alsa_message); }
    ~QuietAlsa() { snd_lib_error_set_handler(nullptr); }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;
};

Status open_output() {
    const QuietAlsa quiet;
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
    return {};
}

}  // namespace

Result<AudioDevice> AudioDevice::open() {
    if (Status opened = open_output(); !opened) {
        // Machines without a working sound device are common (virtual machines, remote
        // desktops, a device held by another program), and a game can be played without
        // sound: rather than stop, say so once and mix into SDL's dummy device, which plays
        // nothing, so every later load and play behaves as it would with sound. The override
        // keeps every later open of this process on it, so the notice is not repeated.
        std::fprintf(stderr, "Sound is off: no sound device could be opened (%s)\n",
                     opened.error().message.c_str());
        std::fflush(stderr);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (Status silent = open_output(); !silent) return std::unexpected(opened.error());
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
