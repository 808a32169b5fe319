#pragma once
// A hold on the sound output device. SDL_mixer keeps one device per process and counts how
// often it was opened; each hold opens it (or joins the one already open) and lets go when
// destroyed, so the device stays open while anything that depends on it lives: the shared
// audio manager, and every decoded sound, whose samples are in the device's format.

#include "lumora/error.hpp"

namespace lumora {

class AudioDevice {
public:
    // Initialises SDL's audio subsystem and opens the default output device, or joins the
    // device that is already open, keeping its format. When no device can be opened, one
    // line on stderr says that sound is off and why, and the process carries on with a
    // device that plays nothing. Fails with SDL's text only when even that cannot open.
    static Result<AudioDevice> open();

    AudioDevice(AudioDevice&& other) noexcept;
    AudioDevice& operator=(AudioDevice&& other) noexcept;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

private:
    AudioDevice() = default;
    void release();

    bool held_ = false;
};

}  // namespace lumora
