#pragma once
// Every compiled sound is scaled so that its loudest sample sits at a chosen level: effects
// and music come out at consistent levels whatever their recipes add up to, and never clip.

#include <span>
#include <string_view>
#include <vector>

#include "audio/audio_format.hpp"

namespace contentc::audio {

// The highest peak a source may ask for, as a fraction of full scale. The headroom above it
// absorbs the small overshoot of lossy encoding.
inline constexpr double loudest_peak = 0.95;

// Scales all channels by one factor so that the largest magnitude among them equals peak.
// Fails, naming the source, when they are silent: a sound that renders nothing is a mistake
// in its source.
Outcome<void> normalise_peak(std::span<std::vector<float>> channels, double peak,
                             std::string_view source);

}  // namespace contentc::audio
