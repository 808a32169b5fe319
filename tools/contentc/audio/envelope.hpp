#pragma once
// The loudness of a note over time: attack, decay to the sustain level while the note is
// held, release once it is let go. Curves are smooth at both ends so notes neither start nor
// stop with a step, which would click.

namespace contentc::audio {

struct Envelope {
    double attack = 0.005;  // seconds from silence to full level
    double decay = 0.1;     // seconds from full level to the sustain level
    double sustain = 0.7;   // level held after the decay, 0 to 1
    double release = 0.05;  // seconds from the level at let-go to silence

    // Level (0 to 1) at t seconds after the note started, for a note held gate seconds.
    double level(double t, double gate) const;

    // Attack, decay and release are never shorter than this: a faster edge is heard as a click.
    static constexpr double shortest_edge = 0.002;

    double attack_time() const;
    double release_time() const;
};

}  // namespace contentc::audio
