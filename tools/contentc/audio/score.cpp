/*
 * Converts the score's row-based time into row counts and sample positions.
 */
#include "audio/score.hpp"

#include <cmath>

namespace contentc::audio {

std::size_t Score::total_rows() const {
    std::size_t rows = 0;
    for (const std::size_t pattern : order) rows += patterns[pattern].rows;
    return rows;
}

std::size_t Score::row_start(std::size_t row) const {
    // At 120 bpm and 4 rows per beat a row lasts 0.125 s: row 1 starts at sample 5513, row 2 at
    // 11025.
    const double seconds_per_row = 60.0 / (tempo_bpm * rows_per_beat);
    return static_cast<std::size_t>(
        std::llround(static_cast<double>(row) * seconds_per_row * sample_rate));
}

}  // namespace contentc::audio
