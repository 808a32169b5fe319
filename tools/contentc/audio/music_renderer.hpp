#pragma once
// Renders a score to stereo samples at the compiler's sample rate, scaled so that the peak
// sits at the score's volume.
//
// Every note is rendered on its own (its own oscillator, filters and envelope) and added
// into the mix. A looping score is one period of the music played forever: a note that
// rings past the end is folded back onto the start, exactly where it would sound on the next
// pass, so the last sample runs into the first as smoothly as any two neighbours.

#include <array>
#include <string_view>
#include <vector>

#include "audio/audio_format.hpp"
#include "audio/score.hpp"

namespace contentc::audio {

using StereoSamples = std::array<std::vector<float>, 2>;  // left, right

// A looping score lasts exactly its rows; a one-shot score until its last note has faded.
// source names the score in the error of a silent piece.
Outcome<StereoSamples> render_score(const Score& score, std::string_view source);

}  // namespace contentc::audio
