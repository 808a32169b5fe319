#pragma once
// RIFF/WAVE files of 16-bit PCM, the plain form every decoder reads.

#include <cstdint>
#include <span>
#include <vector>

namespace contentc::audio {

// Mono samples in [-1, 1] (clamped beyond) at the compiler's sample rate, rounded to 16 bits.
std::vector<std::uint8_t> encode_wav(std::span<const float> samples);

}  // namespace contentc::audio
