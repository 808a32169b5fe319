#include "audio/music_renderer.hpp"

#include <cmath>
#include <numbers>
#include <span>

#include "audio/peak_level.hpp"

namespace contentc::audio {

namespace {

// A voice's cells over the whole order list.
std::vector<Cell> voice_track(const Score& score, std::size_t voice) {
    std::vector<Cell> track;
    track.reserve(score.total_rows());
    for (const std::size_t index : score.order) {
        const Pattern& pattern = score.patterns[index];
        const auto& cells = pattern.cells[voice];
        if (cells.empty()) {
            track.insert(track.end(), pattern.rows, Cell{});
        } else {
            track.insert(track.end(), cells.begin(), cells.end());
        }
    }
    return track;
}

// The row at which the note starting at row `from` is let go: the voice's next note or
// release. In a loop the search wraps around (a note alone in its voice is held for a whole
// pass); otherwise a note still held at the end is let go there.
std::size_t let_go_row(const std::vector<Cell>& track, std::size_t from, bool loops) {
    const std::size_t rows = track.size();
    const std::size_t limit = loops ? rows : rows - from;
    for (std::size_t step = 1; step < limit; ++step) {
        if (track[(from + step) % rows].kind != CellKind::Hold) return from + step;
    }
    return from + limit;
}

// Equal-power panning: a voice keeps its loudness as it moves across.
std::array<double, 2> pan_gains(double pan) {
    const double angle = (pan + 1.0) * std::numbers::pi / 4.0;
    return {std::cos(angle), std::sin(angle)};
}

class Mixdown {
public:
    Mixdown(std::size_t length, bool loops) : loops_(loops) {
        for (auto& channel : channels_) channel.assign(length, 0.0f);
    }

    void add(const std::vector<float>& note, std::size_t offset, std::array<double, 2> gains) {
        const std::size_t length = channels_[0].size();
        if (!loops_ && offset + note.size() > length) {
            for (auto& channel : channels_) channel.resize(offset + note.size(), 0.0f);
        }
        for (std::size_t c = 0; c < channels_.size(); ++c) {
            std::vector<float>& channel = channels_[c];
            const auto gain = static_cast<float>(gains[c]);
            for (std::size_t i = 0; i < note.size(); ++i) {
                const std::size_t at = loops_ ? (offset + i) % length : offset + i;
                channel[at] += note[i] * gain;
            }
        }
    }

    StereoSamples& channels() { return channels_; }

private:
    bool loops_;
    StereoSamples channels_;
};

void render_voice(const Score& score, std::size_t voice_index, Mixdown& mix) {
    const Voice& voice = score.voices[voice_index];
    const std::vector<Cell> track = voice_track(score, voice_index);
    const auto gains = pan_gains(voice.pan);
    for (std::size_t row = 0; row < track.size(); ++row) {
        const Cell& cell = track[row];
        if (cell.kind != CellKind::Note) continue;
        const std::size_t start = score.row_start(row);
        const std::size_t end = score.row_start(let_go_row(track, row, score.loops));
        const double gate = static_cast<double>(end - start) / sample_rate;

        Tone tone = score.instruments[cell.instrument].tone;
        tone.gain *= cell.level * voice.gain;
        mix.add(render_note(tone, cell.pitch_hz, gate), start, gains);
    }
}

}  // namespace

Outcome<StereoSamples> render_score(const Score& score, std::string_view source) {
    Mixdown mix(score.row_start(score.total_rows()), score.loops);
    for (std::size_t voice = 0; voice < score.voices.size(); ++voice) {
        render_voice(score, voice, mix);
    }
    StereoSamples& channels = mix.channels();
    if (auto normalised = normalise_peak(channels, score.volume, source); !normalised) {
        return std::unexpected(normalised.error());
    }
    return std::move(channels);
}

}  // namespace contentc::audio
