/*
 * Turns a pitch word into hertz, trying it as a note name first and as a plain number second. Both
 * readings must use up the whole word, so "A4x" and "880Hz" give no pitch.
 */
#include "audio/pitch.hpp"

#include <charconv>
#include <cmath>

namespace contentc::audio {

namespace {

// Semitones of the natural notes above C.
std::optional<int> natural_offset(char letter) {
    switch (letter) {
        case 'C': return 0;
        case 'D': return 2;
        case 'E': return 4;
        case 'F': return 5;
        case 'G': return 7;
        case 'A': return 9;
        case 'B': return 11;
        default: return std::nullopt;
    }
}

std::optional<double> parse_note_name(std::string_view word) {
    if (word.empty()) return std::nullopt;
    const auto natural = natural_offset(word.front());
    if (!natural) return std::nullopt;
    word.remove_prefix(1);

    int semitone = *natural;
    if (!word.empty() && (word.front() == '#' || word.front() == 'b')) {
        // The semitone may leave 0 to 11 here: B# gives 12 and Cb gives -1, which the sum below
        // carries into the neighbouring octave.
        semitone += word.front() == '#' ? 1 : -1;
        word.remove_prefix(1);
    }
    int octave = 0;
    const auto [end, status] = std::from_chars(word.data(), word.data() + word.size(), octave);
    if (word.empty() || status != std::errc{} || end != word.data() + word.size()) {
        return std::nullopt;
    }
    if (octave < -1 || octave > 9) return std::nullopt;

    // A is 9 semitones above C, hence the 9. Bb3 gives -12 + 10 - 9 = -11, about 233.08 Hz.
    const int semitones_from_a4 = (octave - 4) * 12 + semitone - 9;
    return transpose(440.0, semitones_from_a4);
}

// The range test is written as a negated "inside" so that a parsed "nan", which fails every
// comparison, is rejected too.
std::optional<double> parse_frequency(std::string_view word) {
    double hz = 0.0;
    const auto [end, status] = std::from_chars(word.data(), word.data() + word.size(), hz);
    if (status != std::errc{} || end != word.data() + word.size()) return std::nullopt;
    // Below 1 Hz nothing is heard; far above the sample rate only aliasing is.
    if (!(hz >= 1.0 && hz <= 100000.0)) return std::nullopt;
    return hz;
}

}  // namespace

std::optional<double> parse_pitch(std::string_view word) {
    if (auto note = parse_note_name(word)) return note;
    return parse_frequency(word);
}

double transpose(double frequency_hz, double semitones) {
    return frequency_hz * std::exp2(semitones / 12.0);
}

}  // namespace contentc::audio
