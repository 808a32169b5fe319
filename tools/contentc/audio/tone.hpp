#pragma once
// A tone is the description of one instrument or one layer of an effect: its waveform, its
// envelope, its pitch movement, its filters and its level. Effects and scores share it, so
// a score instrument is written with exactly the keys of an effect voice.

#include <optional>
#include <vector>

#include "audio/envelope.hpp"
#include "audio/modulation.hpp"
#include "audio/oscillator.hpp"
#include "audio/source_lines.hpp"

namespace contentc::audio {

struct Tone {
    Waveform waveform = Waveform::Pulse;
    double duty = 0.5;            // pulse: share of the period spent high
    bool periodic_noise = false;  // noise: metallic short loop instead of a hiss
    Envelope envelope;
    PitchSlide slide;
    Vibrato vibrato;
    double lowpass_hz = 0.0;         // 0: no low-pass
    double highpass_hz = 0.0;        // 0: no high-pass
    double gain = 1.0;               // linear level of the tone in its mix
    std::optional<double> pitch_hz;  // the tone's own pitch (effects, drums); notes override it
};

// Applies one line of a tone description. Returns false when the line's key is not one of
// the tone keys, so that the caller can try its own keys; a tone key with bad arguments fails.
//   wave pulse [duty] | triangle | saw | sine | noise [periodic]
//   pitch <pitch>           attack <s>   decay <s>   sustain <0..1>   release <s>
//   slide <semitones> <s>   vibrato <rate Hz> <semitones> [delay s]
//   lowpass <Hz>            highpass <Hz>            gain <level>
Outcome<bool> apply_tone_key(Tone& tone, const SourceLine& line);

// Seconds a note of this tone sounds when held for gate seconds (the release follows).
double note_duration(const Tone& tone, double gate_seconds);

// One note of the tone at pitch_hz, held for gate_seconds and then released; mono samples
// that start and end at silence.
std::vector<float> render_note(const Tone& tone, double pitch_hz, double gate_seconds);

}  // namespace contentc::audio
