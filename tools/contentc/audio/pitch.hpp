#pragma once
// Pitches are written as note names ("A4", "F#5", "Bb3"; A4 = 440 Hz, equal temperament,
// octaves -1 to 9) or as a plain frequency in hertz ("880").

#include <optional>
#include <string_view>

namespace contentc::audio {

std::optional<double> parse_pitch(std::string_view word);

// The frequency a number of semitones away (negative: lower).
double transpose(double frequency_hz, double semitones);

}  // namespace contentc::audio
