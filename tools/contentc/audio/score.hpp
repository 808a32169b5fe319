#pragma once
// A piece of music in a small tracker-like form. Time runs in rows (a row is a fixed
// fraction of a beat); a pattern gives, for each voice, what happens on each of its rows; the
// order list plays patterns one after another. The text form is in score_parser.hpp.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "audio/audio_format.hpp"
#include "audio/tone.hpp"

namespace contentc::audio {

enum class CellKind { Hold, Release, Note };

struct Cell {
    CellKind kind = CellKind::Hold;
    std::size_t instrument = 0;  // Note: index into Score::instruments
    double pitch_hz = 0.0;       // Note
    double level = 1.0;          // Note: factor on the instrument's level
};

struct Instrument {
    std::string name;
    Tone tone;
};

struct Voice {
    std::string name;
    std::optional<std::size_t> instrument;  // plays bare pitches; absent: names only
    double pan = 0.0;
    double gain = 1.0;
};

struct Pattern {
    std::string name;
    std::size_t rows = 0;
    std::vector<std::vector<Cell>> cells;  // per voice, in voice order; empty: holds throughout
};

struct Score {
    double tempo_bpm = 120.0;
    int rows_per_beat = 4;
    double volume = 0.8;
    bool loops = false;
    std::vector<Instrument> instruments;
    std::vector<Voice> voices;
    std::vector<Pattern> patterns;
    std::vector<std::size_t> order;  // indices into patterns, at least one

    std::size_t total_rows() const;

    // The sample at which a row starts. Rounding each row from the start, rather than adding
    // rounded row lengths, keeps long pieces from drifting off the beat.
    std::size_t row_start(std::size_t row) const;
};

}  // namespace contentc::audio
