#pragma once
// Pitch movement within a note, in semitones away from the note's pitch: a slide that glides
// to a target interval, and a vibrato that wobbles around the pitch.

namespace contentc::audio {

struct PitchSlide {
    double semitones = 0.0;  // where the glide ends, relative to the note (negative: down)
    double seconds = 0.0;    // how long the glide takes from the note's start

    double offset(double t) const;
};

struct Vibrato {
    double rate_hz = 0.0;  // wobbles per second; 0 is no vibrato
    double depth = 0.0;    // semitones each way
    double delay = 0.0;    // seconds of steady pitch before the wobble sets in

    double offset(double t) const;
};

}  // namespace contentc::audio
