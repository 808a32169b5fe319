/*
 * Computes a note's level directly from the time, with no state between calls, so samples may be
 * asked for in any order.
 */
#include "audio/envelope.hpp"

#include <algorithm>

namespace contentc::audio {

namespace {

// Eases from 1 down to 0 as u goes from 0 to 1, arriving flat.
double ease_out(double u) {
    const double rest = 1.0 - std::clamp(u, 0.0, 1.0);
    return rest * rest;
}

}  // namespace

double Envelope::attack_time() const {
    return std::max(attack, shortest_edge);
}

double Envelope::release_time() const {
    return std::max(release, shortest_edge);
}

double Envelope::level(double t, double gate) const {
    if (t < 0.0) return 0.0;
    const auto held_level = [this](double held) {
        if (held < attack_time()) return held / attack_time();
        const double decay_time = std::max(decay, shortest_edge);
        return sustain + (1.0 - sustain) * ease_out((held - attack_time()) / decay_time);
    };
    if (t < gate) return held_level(t);
    // The release starts from the level reached at let-go, even mid-attack: with a 0.005 s attack
    // and a 0.0025 s gate it falls from 0.5, not from 1.
    return held_level(gate) * ease_out((t - gate) / release_time());
}

}  // namespace contentc::audio
