/*
 * Fills a Tone from its text keys and renders single notes from it. apply_tone_key picks a helper
 * by key, and each helper checks the arguments before it stores them in the tone. render_note then
 * runs an oscillator through two filters and an envelope, sample by sample. The tone stays
 * constant during rendering: pitch and held time come in as arguments, so one tone can serve many
 * notes.
 */
#include "audio/tone.hpp"

#include <cmath>

#include "audio/audio_format.hpp"
#include "audio/filter.hpp"
#include "audio/pitch.hpp"

namespace contentc::audio {

namespace {

constexpr double longest_time = 60.0;  // seconds; anything longer is a typing slip

// The meaning of the second argument depends on the wave: a duty for pulse, the word "periodic"
// for noise, and an error for the others.
Outcome<void> apply_wave(Tone& tone, const SourceLine& line) {
    if (auto count = line.expect_arguments(1, 2); !count) return count;
    const std::string& name = line.words[1];
    const bool has_option = line.words.size() == 3;
    if (name == "pulse") {
        tone.waveform = Waveform::Pulse;
        // Without an option the tone keeps the duty it already has.
        if (!has_option) return {};
        auto duty = line.number_at(2, 0.05, 0.95);
        if (!duty) return std::unexpected(duty.error());
        tone.duty = *duty;
        return {};
    }
    if (name == "noise") {
        tone.waveform = Waveform::Noise;
        if (!has_option) return {};
        if (line.words[2] != "periodic") {
            return line.error(concat("noise takes only 'periodic', found '", line.words[2], "'"));
        }
        tone.periodic_noise = true;
        return {};
    }
    static constexpr std::pair<const char*, Waveform> plain[] = {
        {"triangle", Waveform::Triangle}, {"saw", Waveform::Saw}, {"sine", Waveform::Sine}};
    for (const auto& [plain_name, waveform] : plain) {
        // Compares the contents of the word, since name is a std::string, and leaves the loop by
        // return on a match.
        if (name != plain_name) continue;
        if (has_option) return line.error(concat("'", name, "' takes no option"));
        tone.waveform = waveform;
        return {};
    }
    return line.error(concat("unknown wave '", name, "' (pulse, triangle, saw, sine or noise)"));
}

Outcome<void> apply_pitch(Tone& tone, const SourceLine& line) {
    if (auto count = line.expect_arguments(1, 1); !count) return count;
    const auto pitch = parse_pitch(line.words[1]);
    if (!pitch) {
        return line.error(
            concat("'", line.words[1], "' is neither a note like C#5 nor a frequency in Hz"));
    }
    // The pitch is stored in Hz whether it was written as a note or as a frequency.
    tone.pitch_hz = *pitch;
    return {};
}

// A key whose single argument is a number in [low, high], stored in target.
Outcome<void> apply_number(double& target, const SourceLine& line, double low, double high) {
    // The target changes only after the number has passed its range check.
    auto value = line.only_number(low, high);
    if (!value) return std::unexpected(value.error());
    target = *value;
    return {};
}

Outcome<void> apply_slide(Tone& tone, const SourceLine& line) {
    if (auto count = line.expect_arguments(2, 2); !count) return count;
    auto semitones = line.number_at(1, -96.0, 96.0);
    if (!semitones) return std::unexpected(semitones.error());
    auto seconds = line.number_at(2, 0.0, longest_time);
    if (!seconds) return std::unexpected(seconds.error());
    // Assigned only after both numbers are valid, so a bad second argument leaves the earlier
    // slide in place.
    tone.slide = {.semitones = *semitones, .seconds = *seconds};
    return {};
}

Outcome<void> apply_vibrato(Tone& tone, const SourceLine& line) {
    if (auto count = line.expect_arguments(2, 3); !count) return count;
    auto rate = line.number_at(1, 0.0, 100.0);
    if (!rate) return std::unexpected(rate.error());
    auto depth = line.number_at(2, 0.0, 12.0);
    if (!depth) return std::unexpected(depth.error());
    // An omitted delay becomes 0, even if an earlier vibrato line had set one, because the whole
    // vibrato is replaced below.
    double delay = 0.0;
    // Four words are the key and three arguments.
    if (line.words.size() == 4) {
        auto parsed = line.number_at(3, 0.0, longest_time);
        if (!parsed) return std::unexpected(parsed.error());
        delay = *parsed;
    }
    tone.vibrato = {.rate_hz = *rate, .depth = *depth, .delay = delay};
    return {};
}

}  // namespace

// An unknown key gives false and not an error, so that each caller can word its own message with
// its kind of section. A known key with bad arguments gives the error, and true means the tone was
// updated.
Outcome<bool> apply_tone_key(Tone& tone, const SourceLine& line) {
    const std::string& key = line.key();
    // Starts out as success; each known key overwrites it.
    Outcome<void> applied;
    if (key == "wave") {
        applied = apply_wave(tone, line);
    } else if (key == "pitch") {
        applied = apply_pitch(tone, line);
    } else if (key == "attack") {
        applied = apply_number(tone.envelope.attack, line, 0.0, longest_time);
    } else if (key == "decay") {
        applied = apply_number(tone.envelope.decay, line, 0.0, longest_time);
    } else if (key == "sustain") {
        applied = apply_number(tone.envelope.sustain, line, 0.0, 1.0);
    } else if (key == "release") {
        applied = apply_number(tone.envelope.release, line, 0.0, longest_time);
    } else if (key == "slide") {
        applied = apply_slide(tone, line);
    } else if (key == "vibrato") {
        applied = apply_vibrato(tone, line);
    } else if (key == "lowpass") {
        applied = apply_number(tone.lowpass_hz, line, 1.0, 22050.0);
    } else if (key == "highpass") {
        applied = apply_number(tone.highpass_hz, line, 1.0, 22050.0);
    } else if (key == "gain") {
        applied = apply_number(tone.gain, line, 0.0, 4.0);
    } else {
        return false;
    }
    if (!applied) return std::unexpected(applied.error());
    return true;
}

// The release follows the held time, so a note held for 0.1 s with a release time of 0.2 s lasts
// 0.3 s.
double note_duration(const Tone& tone, double gate_seconds) {
    return gate_seconds + tone.envelope.release_time();
}

// Uses the pitch passed in and not tone.pitch_hz, which lets callers transpose a note without
// changing the tone.
std::vector<float> render_note(const Tone& tone, double pitch_hz, double gate_seconds) {
    const auto length =
        static_cast<std::size_t>(std::lround(note_duration(tone, gate_seconds) * sample_rate));
    std::vector<float> samples(length);

    // Oscillator and filters are created anew for each note, so no phase or filter memory carries
    // over from one note to the next.
    Oscillator oscillator(tone.waveform, tone.duty, tone.periodic_noise);
    OnePoleFilter lowpass(OnePoleFilter::Kind::LowPass, tone.lowpass_hz);
    OnePoleFilter highpass(OnePoleFilter::Kind::HighPass, tone.highpass_hz);
    for (std::size_t i = 0; i < length; ++i) {
        // Computed from the index instead of summed up step by step, so rounding errors don't
        // build up over a long note.
        const double t = static_cast<double>(i) / sample_rate;
        // Slide and vibrato are both in semitones, so they add up before a single transposition: a
        // slide at 3 and a vibrato at -0.5 shift the pitch by 2.5.
        const double semitones = tone.slide.offset(t) + tone.vibrato.offset(t);
        double value = oscillator.next(transpose(pitch_hz, semitones));
        // Low-pass last, so it also rounds off the spikes a high-pass leaves on sharp edges.
        value = lowpass.process(highpass.process(value));
        // The envelope comes after the filters so that their memory never outlasts the note.
        samples[i] = static_cast<float>(value * tone.envelope.level(t, gate_seconds) * tone.gain);
    }
    return samples;
}

}  // namespace contentc::audio
