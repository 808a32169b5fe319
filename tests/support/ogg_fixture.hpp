#pragma once
// Ogg Vorbis files made on the spot, so audio tests decode real encoder output.

#include <cstdint>
#include <vector>

namespace test_support {

// A mono sine tone of the given length as an Ogg Vorbis file's bytes. Throws
// std::runtime_error if the encoder refuses its settings.
std::vector<std::uint8_t> encode_ogg_tone(double seconds, double frequency_hz = 440.0,
                                          int sample_rate = 22050);

}  // namespace test_support
