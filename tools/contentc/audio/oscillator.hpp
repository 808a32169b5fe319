#pragma once
// The sound sources of every tone: the chip's pulse (with a duty), triangle and noise, plus
// saw and sine. Pulse and saw are band-limited at their edges (polyBLEP) so high notes stay
// clean instead of buzzing with aliases.

#include <cstdint>

namespace contentc::audio {

enum class Waveform { Pulse, Triangle, Saw, Sine, Noise };

class Oscillator {
public:
    // duty: fraction of a pulse period spent high (pulse only). periodic_noise: the noise
    // register's short 93-step loop, a metallic buzz instead of a hiss (noise only).
    Oscillator(Waveform waveform, double duty, bool periodic_noise);

    // The next sample, in [-1, 1] and centred on zero, at the given frequency. For noise the
    // frequency is how often the noise register shifts: low is a rumble, high a hiss.
    double next(double frequency_hz);

private:
    double pulse(double step) const;
    double saw(double step) const;
    double triangle() const;
    double noise(double step);

    Waveform waveform_;
    double duty_;
    bool periodic_noise_;
    double phase_ = 0.0;                // position in the period, [0, 1)
    std::uint16_t noise_register_ = 1;  // 15-bit linear-feedback shift register
};

}  // namespace contentc::audio
