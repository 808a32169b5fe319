#pragma once
// A sound decoded whole, up front, into the output device's sample format: what the asset
// store keeps under a SoundKey and what mixers play.

#include <SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <span>

#include "audio/audio_device.hpp"
#include "lumora/error.hpp"

namespace lumora {

struct DecodedSound {
    // Takes ownership of the chunk, which must have been decoded while the device was held.
    DecodedSound(AudioDevice device, Mix_Chunk* chunk)
        : device_(std::move(device)), chunk_(chunk) {}
    ~DecodedSound() { Mix_FreeChunk(chunk_); }
    DecodedSound(const DecodedSound&) = delete;
    DecodedSound& operator=(const DecodedSound&) = delete;

    // SDL_mixer takes chunks by mutable pointer but only reads them while playing.
    Mix_Chunk* chunk() const { return chunk_; }

private:
    // The samples only make sense to the device they were converted for, so the sound holds
    // it open; declared first, it is let go after the chunk is freed.
    AudioDevice device_;
    Mix_Chunk* chunk_;
};

// Decodes a whole WAV or Ogg Vorbis file (SDL_mixer recognises which from the content),
// opening the output device if nothing holds it yet. Fails with the decoder's text.
Result<std::shared_ptr<const DecodedSound>> decode_sound(std::span<const std::uint8_t> bytes);

}  // namespace lumora
