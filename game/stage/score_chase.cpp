/*
 * Compares a survival run's total score with the leaderboard's highest and announces the frame
 * that passes it.
 */
#include "stage/score_chase.hpp"

#include <algorithm>

#include "builders/announcements.hpp"

namespace game {

std::optional<std::uint32_t> score_to_beat(const WaveDefenseState& stage, const SaveData& save) {
    if (!stage.survival || save.leaderboard.empty()) return std::nullopt;
    // The maximum of an empty range is undefined, hence the check above.
    return std::ranges::max(save.leaderboard, {}, &LeaderboardEntry::score).score;
}

// With a best of 500, going from 500 to 510 is true; staying at 500, or going from 510 to 530, is
// false.
bool best_just_beaten(std::optional<std::uint32_t> best, std::uint32_t before,
                      std::uint32_t after) {
    return best && before <= *best && after > *best;
}

// `score_before` must be the total taken before this frame's points were awarded.
void announce_new_best(StageFrame& frame, std::uint32_t score_before) {
    // Most frames score nothing, and then the leaderboard need not be looked through.
    const std::uint32_t score_after = total_score(frame.stage);
    if (score_after == score_before) return;
    const std::optional<std::uint32_t> best = score_to_beat(frame.stage, frame.save);
    if (!best_just_beaten(best, score_before, score_after)) return;
    BuildContext b = frame.builder();
    build_new_best_announcement(b);
    play_sound_file(frame, "sfx/Shine.wav");
}

}  // namespace game
