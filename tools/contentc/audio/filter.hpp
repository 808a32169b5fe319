#pragma once
// A one-pole filter: the gentle 6 dB-per-octave slope that softens a harsh square
// (low-pass) or thins out a boomy noise (high-pass).

namespace contentc::audio {

class OnePoleFilter {
public:
    enum class Kind { LowPass, HighPass };

    // A cutoff of 0 lets everything through.
    OnePoleFilter(Kind kind, double cutoff_hz);

    double process(double input);

private:
    Kind kind_;
    double coefficient_;  // how far the smoothed value moves towards the input each sample
    double smoothed_ = 0.0;
};

}  // namespace contentc::audio
