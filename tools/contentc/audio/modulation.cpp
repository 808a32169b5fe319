#include "audio/modulation.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace contentc::audio {

double PitchSlide::offset(double t) const {
    if (seconds <= 0.0) return semitones;
    return semitones * std::clamp(t / seconds, 0.0, 1.0);
}

double Vibrato::offset(double t) const {
    if (rate_hz <= 0.0 || t < delay) return 0.0;
    const double cycles = (t - delay) * rate_hz;
    // The depth grows over the first cycle, as a singer's would.
    const double fade_in = std::min(cycles, 1.0);
    return depth * fade_in * std::sin(2.0 * std::numbers::pi * cycles);
}

}  // namespace contentc::audio
