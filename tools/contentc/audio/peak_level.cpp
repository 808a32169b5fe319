/*
 * Finds the largest magnitude across all channels, then scales every sample in place by one shared
 * factor, which preserves the stereo balance.
 */
#include "audio/peak_level.hpp"

#include <algorithm>
#include <cmath>

namespace contentc::audio {

Outcome<void> normalise_peak(std::span<std::vector<float>> channels, double peak,
                             std::string_view source) {
    double loudest = 0.0;
    for (const auto& channel : channels) {
        for (const float sample : channel) loudest = std::max(loudest, std::abs(double{sample}));
    }
    // Below this a 16-bit file would hold nothing but rounding noise.
    constexpr double audible = 1.0 / 32768.0;
    if (loudest < audible) return std::unexpected(concat(source, ": the sound is silent"));
    // The silence check above also rules out dividing by zero. A loudest sample of 1.6 with peak
    // 0.8 gives 0.5.
    const double scale = peak / loudest;
    for (auto& channel : channels) {
        for (float& sample : channel) sample = static_cast<float>(sample * scale);
    }
    return {};
}

}  // namespace contentc::audio
