#pragma once
// Ogg Vorbis encoding through libvorbisenc. The stream's serial number is fixed and nothing
// time-dependent is written, so the same samples always give the same bytes.

#include <cstdint>
#include <span>
#include <vector>

#include "audio/audio_format.hpp"

namespace contentc::audio {

// channels: one list of samples in [-1, 1] per channel (1 or 2), all of the same length, at
// the compiler's sample rate. quality: libvorbisenc's VBR quality, -0.1 to 1.
// The decoded stream has exactly as many samples per channel as given.
Outcome<std::vector<std::uint8_t>> encode_ogg_vorbis(std::span<const std::vector<float>> channels,
                                                     float quality);

}  // namespace contentc::audio
