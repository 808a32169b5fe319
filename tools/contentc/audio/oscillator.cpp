#include "audio/oscillator.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/audio_format.hpp"

namespace contentc::audio {

namespace {

// The polynomial correction that rounds off a step at phase 0 over one sample each side.
double poly_blep(double phase, double step) {
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double wrap(double phase) {
    return phase - std::floor(phase);
}

}  // namespace

Oscillator::Oscillator(Waveform waveform, double duty, bool periodic_noise)
    : waveform_(waveform), duty_(std::clamp(duty, 0.01, 0.99)), periodic_noise_(periodic_noise) {}

double Oscillator::next(double frequency_hz) {
    // Past half a period per sample the corrections overlap; such pitches are inaudible anyway.
    const double step = std::min(frequency_hz / sample_rate, 0.5);
    double value = 0.0;
    switch (waveform_) {
        case Waveform::Pulse: value = pulse(step); break;
        case Waveform::Triangle: value = triangle(); break;
        case Waveform::Saw: value = saw(step); break;
        case Waveform::Sine: value = std::sin(2.0 * std::numbers::pi * phase_); break;
        case Waveform::Noise: return noise(frequency_hz / sample_rate);
    }
    phase_ = wrap(phase_ + step);
    return value;
}

double Oscillator::pulse(double step) const {
    double value = phase_ < duty_ ? 1.0 : -1.0;
    value += poly_blep(phase_, step);
    value -= poly_blep(wrap(phase_ + 1.0 - duty_), step);
    // A narrow pulse sits mostly low; removing its mean keeps every duty centred on zero.
    return value - (2.0 * duty_ - 1.0);
}

double Oscillator::saw(double step) const {
    return 2.0 * phase_ - 1.0 - poly_blep(phase_, step);
}

double Oscillator::triangle() const {
    // Shifted a quarter period so that a note starts at zero, rising.
    return 1.0 - 4.0 * std::abs(wrap(phase_ + 0.25) - 0.5);
}

double Oscillator::noise(double step) {
    phase_ += step;
    while (phase_ >= 1.0) {
        phase_ -= 1.0;
        const int tap = periodic_noise_ ? 6 : 1;
        const auto feedback =
            static_cast<std::uint16_t>((noise_register_ ^ (noise_register_ >> tap)) & 1u);
        noise_register_ = static_cast<std::uint16_t>((noise_register_ >> 1) | (feedback << 14));
    }
    return (noise_register_ & 1u) ? 1.0 : -1.0;
}

}  // namespace contentc::audio
