/*
 * Smooths a signal one sample at a time, so each sound needs its own filter, fed in order.
 */
#include "audio/filter.hpp"

#include <cmath>
#include <numbers>

#include "audio/audio_format.hpp"

namespace contentc::audio {

OnePoleFilter::OnePoleFilter(Kind kind, double cutoff_hz)
    : kind_(kind),
      coefficient_(cutoff_hz > 0.0
                       ? 1.0 - std::exp(-2.0 * std::numbers::pi * cutoff_hz / sample_rate)
                       : 1.0) {}

double OnePoleFilter::process(double input) {
    // Without this exit a high-pass with cutoff 0 would subtract the input from itself and output
    // silence.
    const bool bypass = coefficient_ >= 1.0;
    if (bypass) return input;
    smoothed_ += coefficient_ * (input - smoothed_);
    return kind_ == Kind::LowPass ? smoothed_ : input - smoothed_;
}

}  // namespace contentc::audio
