/*
 * Answers questions about the stage and changes its scores by walking the components in its world.
 * Points go onto the heroes themselves, and the total is summed from them on demand. Wave number,
 * story stage and player count together choose the next spawn queue.
 */
#include "stage/wave_defense_state.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "components/enemy.hpp"
#include "components/grooble_king.hpp"
#include "components/hero.hpp"
#include "components/item.hpp"
#include "random.hpp"

namespace game {

float speed_score_factor(std::uint64_t speed_multiplier) {
    // Covers 0 as well, where subtracting 1 from the unsigned value would wrap to a huge number.
    if (speed_multiplier < 2) return 1.0f;
    return 1.0f + static_cast<float>(speed_multiplier - 1) * 0.2f;
}

std::uint32_t award_score(WaveDefenseState& stage, std::uint32_t amount, std::uint64_t player) {
    float factor = speed_score_factor(stage.run.speed_multiplier);
    bool multiplied = false;
    stage.world.each<Hero, ScoreMultiplier>(
        [&](lumora::Entity, const Hero& hero, const ScoreMultiplier& multiplier) {
            // The card is the picking player's: the other player's points stay as they are.
            // One factor at most, the first of the player's heroes holding one.
            if (multiplied || hero.player_index != player) return;
            factor *= multiplier.factor;
            multiplied = true;
        });
    // The fraction is dropped after all factors are applied: 7 points at double speed make 8.4 and
    // count as 8.
    const std::uint32_t points =
        saturating_truncate<std::uint32_t>(static_cast<float>(amount) * factor);
    // Each matching hero gets the full points; they are not split.
    stage.world.each<Hero>([&](lumora::Entity, Hero& hero) {
        if (hero.player_index == player && !hero.ghost) hero.score += points;
    });
    return points;
}

SpawnQueue wave_queue_for(const WaveDefenseState& stage, Random& random) {
    // Story stages have three levels each: wave 1 of stage 2 is level 1 + 3 * 2 = 7.
    const std::uint64_t level = stage.survival ? stage.wave : stage.wave + 3 * stage.stage;
    const std::uint64_t players = stage.survival ? stage.players.size() : 1;
    // Capped before narrowing, since a larger level would wrap round to a low one.
    return build_wave_queue(static_cast<std::uint32_t>(std::min<std::uint64_t>(level, UINT32_MAX)),
                            players, stage.game_data, random);
}

std::uint64_t active_enemy_count(const WaveDefenseState& stage) {
    // Starting from the queue keeps the wave going while the field is empty between spawns.
    std::uint64_t count = stage.spawn_queue.size();
    stage.world.each<Grooble>([&](lumora::Entity, const Grooble& grooble) {
        if (grooble.state == GroobleState::Walking) ++count;
    });
    stage.world.each<MagiBoss>([&](lumora::Entity, const MagiBoss& magi) {
        if (magi.state != MagiState::Dying) ++count;
    });
    count += stage.world.query<Mungus>().size();
    count += stage.world.query<MungusCommander>().size();
    return count;
}

bool grooble_king_present(const WaveDefenseState& stage) {
    return !stage.world.query<GroobleFinalBoss>().empty();
}

std::uint32_t total_score(const WaveDefenseState& stage) {
    std::uint32_t total = 0;
    stage.world.each<Hero>([&](lumora::Entity, const Hero& hero) {
        if (!hero.ghost) total += hero.score;
    });
    return total;
}

}  // namespace game
