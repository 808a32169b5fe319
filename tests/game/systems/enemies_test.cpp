// The enemies as they play in a seeded stage: hats, eggs, flames, the mungus and its
// commander, the magi boss and its beam, rocks, and the shipped wave table that brings them.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <set>

#include "builders/builders.hpp"
#include "components/effect.hpp"
#include "components/enemy.hpp"
#include "components/hero.hpp"
#include "lumora/aseprite.hpp"
#include "lumora/label.hpp"
#include "stage/wave_queue.hpp"
#include "support/stage_harness.hpp"
#include "systems/damage.hpp"

namespace {

using game::WavePhase;
using lumora::Entity;
using test_support::keys;
using test_support::StageHarness;

constexpr float frame = StageHarness::frame;

// Adding a half rounds to the nearest frame. Without it 0.6 s, which is 36 frames, could be cut to
// 35 by a small float error.
int frames_for(float seconds) {
    return static_cast<int>(seconds / frame + 0.5f);
}

// A Playing stage with nothing queued, so only what the test builds is on the field.
void empty_playing_stage(StageHarness& h) {
    // A failed ASSERT leaves only this helper, not the test that called it, and it needs a
    // function returning void.
    ASSERT_TRUE(h.reach_playing());
    h.stage().spawn_queue.clear();
}

// The speed is set to 0 after building, so the grooble keeps its place while its own clock runs
// on. walk_elapsed starts that clock ahead, which brings a bomber to its egg without a long wait.
Entity standing_grooble(StageHarness& h, game::GroobleKind kind, lumora::Position at,
                        float walk_elapsed = 0.0f) {
    const Entity grooble = h.build([&](game::BuildContext& b) {
        return game::build_grooble(b, {.kind = kind, .at = at, .walk_elapsed = walk_elapsed});
    });
    h.world().get<game::Grooble>(grooble)->speed = 0.0f;
    return grooble;
}

lumora::Position position(StageHarness& h, Entity entity) {
    return *h.world().get<lumora::Position>(entity);
}

void expect_at(StageHarness& h, Entity entity, lumora::Position expected) {
    const lumora::Position at = position(h, entity);
    EXPECT_NEAR(at.x, expected.x, 0.01f);
    EXPECT_NEAR(at.y, expected.y, 0.01f);
}

// Refers into the component, so compare it at once and do not keep it across a step that may
// remove the entity.
const std::string& tag(StageHarness& h, Entity entity) {
    return h.world().get<lumora::Aseprite>(entity)->current_animation;
}

TEST(Enemies, AnArmouredGroobleLosesItsHatOnTheFirstHitAndFallsOnTheSecond) {
    StageHarness h;
    empty_playing_stage(h);
    const Entity grooble = standing_grooble(h, game::GroobleKind::Armored, {60, 40});
    // The hat is an entity of its own. It has to be found now, while the only grooble on the field
    // has the only hat.
    const Entity hat = h.world().query<game::GroobleArmorHat>().front();
    h.step();

    EXPECT_TRUE(game::strike_with_blow(h.world(), grooble, 1, 0).registered);
    // The strike changes only the grooble; the hat breaks and the dead are cleared when the stage
    // next steps.
    h.step();
    EXPECT_TRUE(h.world().get<game::GroobleArmorHat>(hat)->broken);
    EXPECT_EQ(tag(h, hat), "break");
    EXPECT_EQ(h.world().get<game::Grooble>(grooble)->hp, 1);
    // Leaves time for the "break" animation to end, after which the hat goes and the grooble
    // stays.
    h.step(frames_for(0.6f));
    EXPECT_FALSE(h.world().contains(hat));
    EXPECT_TRUE(h.world().contains(grooble));

    EXPECT_TRUE(game::strike_with_blow(h.world(), grooble, 1, 0).killed);
    h.step();
    EXPECT_FALSE(h.world().contains(grooble));
    EXPECT_EQ(h.hero().score, 1000u);
}

TEST(Enemies, ABombersEggBurstsAfterThreeSecondsIntoASplatterThatSlowsAHeroForSix) {
    StageHarness h;
    empty_playing_stage(h);
    const lumora::Position at{0, 40};
    // With 4.5 s of walking already on its clock, the bomber begins to lay in the first frame.
    const Entity bomber = standing_grooble(h, game::GroobleKind::Bomber, at, 4.5f);
    h.step();
    EXPECT_EQ(h.world().get<game::Grooble>(bomber)->state, game::GroobleState::LayingEgg);
    // Struck while laying, it lays all the same.
    h.world().get<game::Grooble>(bomber)->hp = 3;
    // The hit points were raised to 3 first, so that the blow interrupts without killing.
    game::strike_with_blow(h.world(), bomber, 1, 0);
    // A result below 0 from frames_until is taken to mean that the event did not come within the
    // limit.
    ASSERT_GE(h.frames_until([&] { return !h.world().query<game::GroobleEgg>().empty(); }, 120), 0);
    const Entity egg = h.world().query<game::GroobleEgg>().front();
    // The egg lies slightly to the right of and below the bomber, not at its feet.
    expect_at(h, egg, {at.x + 9, at.y - 1});
    (void)h.world().despawn(bomber);  // out of the hero's way

    const int fuse =
        h.frames_until([&] { return !h.world().query<game::GroobleEggSplat>().empty(); }, 400);
    EXPECT_NEAR(fuse, frames_for(3.0f), 1);
    EXPECT_FALSE(h.world().contains(egg));
    const Entity splatter = h.world().query<game::GroobleEggSplat>().front();

    // The same walk to the right, on the meadow and then in the splatter.
    const Entity walker = h.stage().heroes.front();
    // Frames since the splatter appeared. Both walks use up part of its 6 s, so they are taken off
    // the wait further down.
    int lived = 0;
    const auto walk = [&](lumora::Position from) {
        *h.world().get<lumora::Position>(walker) = from;
        h.step(2);  // the physics takes the new place in
        const float start = position(h, walker).x;
        h.step(20, keys({lumora::Key::Right}));
        lived += 22;
        return position(h, walker).x - start;
    };
    const float free = walk({-80, -60});
    // Starts 6 units left of the centre. At 0.4 of 45 units a second the hero covers about 6 in 20
    // frames and so stays in the splatter for the whole walk.
    const float slowed = walk({position(h, splatter).x - 6, position(h, splatter).y});
    // Comparing two equal walks cancels the hero's own speed and leaves only the factor.
    EXPECT_NEAR(slowed / free, 0.4f, 0.05f);

    // 360 frames less the 44 walked less 2 ends at frame 358, just before the splatter goes; the 4
    // that follow reach 362.
    h.step(frames_for(6.0f) - lived - 2);
    EXPECT_TRUE(h.world().contains(splatter));
    h.step(4);
    EXPECT_FALSE(h.world().contains(splatter));
}

TEST(Enemies, AWaveWhoseLastGroobleIsLayingAnEggIsClearedAndTheGroobleWalksOn) {
    StageHarness h;
    empty_playing_stage(h);
    const Entity bomber = standing_grooble(h, game::GroobleKind::Bomber, {60, 0}, 4.5f);
    h.step();
    EXPECT_EQ(h.world().get<game::Grooble>(bomber)->state, game::GroobleState::LayingEgg);
    // One frame is enough: a grooble busy laying does not hold the wave open, though it is still
    // on the field.
    EXPECT_EQ(h.stage().phase, WavePhase::Intermission);
    EXPECT_EQ(h.stage().wave, 1u);
    h.step(60);
    // The cleared wave must neither remove the grooble nor cut its laying short, so the egg is
    // there as well.
    EXPECT_EQ(h.world().get<game::Grooble>(bomber)->state, game::GroobleState::Walking);
    EXPECT_FALSE(h.world().query<game::GroobleEgg>().empty());
}

TEST(Enemies, AFlameGroobleWarnsIgnitesAndBurnsOnlyWhileItsRingBlazes) {
    StageHarness h;
    empty_playing_stage(h);
    const lumora::Position at = position(h, h.stage().heroes.front());
    // Close enough for the ring of fire to reach the hero, too far for the grooble's body.
    const Entity grooble = standing_grooble(h, game::GroobleKind::Flame, {at.x + 18, at.y});
    // The ring is an entity apart from the grooble with its own state, and both are followed
    // below.
    const Entity ring = h.world().query<game::FlameEffect>().front();
    const auto state = [&] { return h.world().get<game::FlameEffect>(ring)->state; };

    EXPECT_NEAR(h.frames_until([&] { return state() == game::FlameState::Smouldering; }, 200),
                frames_for(1.6f), 1);
    EXPECT_EQ(tag(h, grooble), "warning");
    // Counting starts in the frame in which the smouldering began. The two counts together give
    // 3.0 s, of which the last 0.6 s are the "ignite" tag, so "ignite" begins 2.4 s in.
    const int warning = h.frames_until([&] { return tag(h, grooble) == "ignite"; }, 200);
    EXPECT_EQ(h.hero().hp, 10);  // no harm until the blaze
    const int igniting = h.frames_until([&] { return state() == game::FlameState::Burning; }, 200);
    EXPECT_NEAR(igniting, frames_for(0.6f), 1);  // the "ignite" tag ends as the blaze starts
    EXPECT_NEAR(warning + igniting, frames_for(3.0f), 1);
    EXPECT_EQ(tag(h, grooble), "burn");
    EXPECT_EQ(tag(h, ring), "wave");
    EXPECT_EQ(h.hero().hp, 9);  // burnt in the blaze's first frame

    // The limit of 100 frames also bounds the blaze: it has to die down in under 1.7 s.
    EXPECT_GE(h.frames_until([&] { return state() == game::FlameState::DyingDown; }, 100), 0);
    EXPECT_EQ(tag(h, grooble), "extinguish");
    EXPECT_EQ(tag(h, ring), "idle");
}

TEST(Enemies, AMungusGoesDownOnceRisesCrackedAndTheNextHitKillsIt) {
    StageHarness h;
    empty_playing_stage(h);
    const Entity mungus = h.build([](game::BuildContext& b) {
        return game::build_mungus(b, {80, 40});
    });
    h.step();
    // Looks the component up on each use, so no reference is kept while the stage steps and
    // changes the world.
    const auto m = [&]() -> game::Mungus& { return *h.world().get<game::Mungus>(mungus); };

    EXPECT_TRUE(game::strike_with_blow(h.world(), mungus, 1, 0).registered);
    h.step();
    EXPECT_EQ(m().state, game::MungusState::Downed);
    EXPECT_EQ(tag(h, mungus), "downed");
    EXPECT_FALSE(
        game::strike_with_blow(h.world(), mungus, 1, 0).registered);  // it lies untouchable
    // Taken while it lies, to show that it does not slide before it rises.
    const float downed_x = position(h, mungus).x;
    EXPECT_NEAR(h.frames_until([&] { return m().state == game::MungusState::Rising; }, 200),
                frames_for(2.0f), 1);
    EXPECT_EQ(tag(h, mungus), "rise");
    EXPECT_FLOAT_EQ(position(h, mungus).x, downed_x);
    // The length of the rise is read from the sprite sheet, so a redrawn animation does not break
    // the test.
    const float rise = h.world().get<lumora::Aseprite>(mungus)->animation_duration("rise");
    EXPECT_NEAR(h.frames_until([&] { return m().state == game::MungusState::Walking; }, 200),
                frames_for(rise), 1);
    // The cracked look is a walking tag of its own and marks that one hit point is left.
    EXPECT_EQ(tag(h, mungus), "walk_1hp");

    EXPECT_TRUE(game::strike_with_blow(h.world(), mungus, 1, 0).killed);
    h.step();
    EXPECT_FALSE(h.world().contains(mungus));
    EXPECT_EQ(h.hero().score, 1250u);

    // A double blow at full strength fells it at once.
    const Entity sturdy = h.build([](game::BuildContext& b) {
        return game::build_mungus(b, {80, 0});
    });
    // Damage of 2 takes both hit points at once, so the mungus skips lying down and rising.
    EXPECT_TRUE(game::strike_with_blow(h.world(), sturdy, 2, 0).killed);
    h.step();
    EXPECT_FALSE(h.world().contains(sturdy));
}

TEST(Enemies, ACommanderShakesOutASporeEveryFourSecondsAndAMungusSproutsFromIt) {
    StageHarness h;
    empty_playing_stage(h);
    // A delay of 0 lets the next step bring the commander in through the wave queue, the way a
    // real wave does.
    h.stage().spawn_queue = {
        {.delay = 0.0f, .x = 60, .y = 0, .kind = game::WaveEnemyKind::MungusCommander}};
    h.step();
    const Entity commander = h.world().query<game::MungusCommander>().front();
    EXPECT_EQ(game::active_enemy_count(h.stage()), 1u);

    EXPECT_NEAR(h.frames_until([&] { return tag(h, commander) == "shake"; }, 400), frames_for(4.0f),
                1);
    // Noted as the shaking begins. It serves twice: the commander must not move from it, and the
    // spore must fall close to it.
    const float shaking_x = position(h, commander).x;
    ASSERT_GE(
        h.frames_until([&] { return !h.world().query<game::MungusCommanderSpore>().empty(); }, 120),
        0);
    EXPECT_FLOAT_EQ(position(h, commander).x, shaking_x);  // it stood still to shake
    EXPECT_EQ(tag(h, commander), "walk");
    const Entity spore = h.world().query<game::MungusCommanderSpore>().front();
    const lumora::Position spore_at = position(h, spore);
    // The spore falls up to 8 units to either side, with the left end included and the right end
    // not.
    EXPECT_GE(spore_at.x, shaking_x - 8);
    EXPECT_LT(spore_at.x, shaking_x + 8);

    ASSERT_GE(h.frames_until([&] { return !h.world().query<game::Mungus>().empty(); }, 200), 0);
    const Entity sprout = h.world().query<game::Mungus>().front();
    // The mungus comes up 3 units above the spore at the moment the spore turns to "poof".
    EXPECT_NEAR(position(h, sprout).y, spore_at.y + 3, 0.01f);
    EXPECT_EQ(tag(h, spore), "poof");
    // Commander and sprouted mungus make 2; the spore is not counted as an enemy.
    EXPECT_EQ(game::active_enemy_count(h.stage()), 2u);
    h.step(frames_for(0.5f));
    EXPECT_FALSE(h.world().contains(spore));
}

TEST(Enemies, AMagiBossShrugsOffHitsInItsIntroThenCastsABeamThatFiresAtTwoPointThree) {
    StageHarness h;
    empty_playing_stage(h);
    h.stage().spawn_queue = {
        {.delay = 0.0f, .x = 116, .y = 20, .kind = game::WaveEnemyKind::MagiGrooble}};
    h.step();
    const Entity magi = h.world().query<game::MagiBoss>().front();
    EXPECT_EQ(tag(h, magi), "intro");
    // In its intro the boss takes the blow as registered but keeps its 4 hit points, so registered
    // does not mean hurt.
    EXPECT_TRUE(game::strike_with_blow(h.world(), magi, 1, 0).registered);
    EXPECT_EQ(h.world().get<game::MagiBoss>(magi)->hp, 4);

    ASSERT_GE(h.frames_until([&] { return !h.world().query<game::MagiLaser>().empty(); }, 120), 0);
    EXPECT_EQ(tag(h, magi), "cast");
    const Entity laser = h.world().query<game::MagiLaser>().front();
    // The beam's centre lies 140 units to the left of the boss and 8 above it: 116 - 140 = -24 and
    // 20 + 8 = 28.
    expect_at(h, laser, {116 - 140, 28});
    // The hums are queued together as the beam appears and play one by one while it aims.
    EXPECT_EQ(h.world().query<game::DelayedSoundEffect>().size(), 4u);

    const int aim =
        h.frames_until([&] { return h.world().get<game::MagiLaser>(laser)->firing; }, 300);
    EXPECT_NEAR(aim, frames_for(2.3f), 1);
    EXPECT_FALSE(h.world().query<game::Shaker>().empty());
    EXPECT_TRUE(h.world().query<game::DelayedSoundEffect>().empty());  // every hum has played
    // The firing lasts 0.8 s and the extra frame steps past its end. The beam is then finished but
    // stays until its animation is over.
    h.step(frames_for(0.8f) + 1);
    EXPECT_FALSE(h.world().get<game::MagiLaser>(laser)->firing);
    EXPECT_TRUE(h.world().get<game::MagiLaser>(laser)->finished);
    h.step(frames_for(1.0f));
    EXPECT_FALSE(h.world().contains(laser));  // gone when its sheet ends
    EXPECT_EQ(tag(h, magi), "laughing");
}

TEST(Enemies, AMagiBossIsHurtByAHitAndFallsToTheFourthTakingItsBeamAndHumsAlongFor2500) {
    StageHarness h;
    empty_playing_stage(h);
    const Entity magi = h.build([](game::BuildContext& b) {
        return game::build_magi_boss(b, {116, 0});
    });
    ASSERT_GE(h.frames_until([&] { return !h.world().query<game::MagiLaser>().empty(); }, 120), 0);
    // Half a second into the aiming, well before the shot at 2.3 s, so the beam and some hums are
    // still there.
    h.step(30);

    const game::DamageResult first = game::strike_with_blow(h.world(), magi, 1, 0);
    EXPECT_TRUE(first.registered);
    EXPECT_FALSE(first.killed);
    h.step();
    EXPECT_EQ(tag(h, magi), "hit");
    EXPECT_EQ(h.world().get<game::MagiBoss>(magi)->hp, 3);
    // A hurt boss still counts as an active enemy, so the wave cannot end during its "hit"
    // animation.
    EXPECT_EQ(game::active_enemy_count(h.stage()), 1u);
    // Hurt, it shrugs off blows until it stands again.
    EXPECT_FALSE(game::strike_with_blow(h.world(), magi, 3, 0).killed);
    ASSERT_GE(
        h.frames_until(
            [&] { return h.world().get<game::MagiBoss>(magi)->state == game::MagiState::Waiting; },
            60),
        0);

    // The first hit took 1 of 4, and this takes the remaining 3.
    EXPECT_TRUE(game::strike_with_blow(h.world(), magi, 3, 0).killed);
    h.step();
    EXPECT_EQ(tag(h, magi), "death");
    EXPECT_TRUE(h.world().query<game::MagiLaser>().empty());
    EXPECT_TRUE(h.world().query<game::DelayedSoundEffect>().empty());
    // The body goes as soon as the boss falls, and it stops counting as an enemy, while the entity
    // stays to play "death".
    EXPECT_FALSE(h.world().body_of(magi));
    EXPECT_EQ(game::active_enemy_count(h.stage()), 0u);
    h.step(frames_for(h.world().get<lumora::Aseprite>(magi)->animation_duration("death")));
    EXPECT_FALSE(h.world().contains(magi));
    EXPECT_EQ(h.hero().score, 2500u);
}

TEST(Enemies, AMagiBeamStandsARangeToEitherSideAndIsNeverShiftedSidewaysUpOrDown) {
    StageHarness h;
    const struct {
        game::Facing direction;
        lumora::Position expected;
    } cases[] = {
        {game::Facing::Left, {-40, 28}},
        {game::Facing::Right, {240, 28}},
        {game::Facing::Up, {100, 28}},
        {game::Facing::Down, {100, 28}},
    };
    // From (100, 20) the beam goes 140 to the left, to -40, or to the right, to 240. For up and
    // down x stays at 100, and y is 28 in each case.
    for (const auto& c : cases) {
        const Entity laser = h.build([&](game::BuildContext& b) {
            return game::build_magi_laser(b, c.direction, {100, 20});
        });
        EXPECT_EQ(position(h, laser), c.expected) << static_cast<int>(c.direction);
    }
}

TEST(Enemies, ARockBrokenByAHitScores250AndRollsNoFurther) {
    StageHarness h;
    empty_playing_stage(h);
    const Entity rock = h.build([](game::BuildContext& b) {
        return game::build_rolling_rock(b, {80, 50});
    });
    h.step(10);
    EXPECT_LT(position(h, rock).x, 80.0f);
    // Copied before the blow, because the popup is compared with it after the rock is gone.
    const lumora::Position broken_at = position(h, rock);

    EXPECT_TRUE(game::strike_with_blow(h.world(), rock, 1, 0).killed);
    h.step();
    EXPECT_FALSE(h.world().contains(rock));
    EXPECT_EQ(h.hero().score, 250u);
    bool popped = false;
    h.world().each<game::ScorePopup, lumora::Label, lumora::Position>(
        [&](Entity, const game::ScorePopup&, const lumora::Label& label,
            const lumora::Position& at) {
            // The x must match exactly, which shows that the rock did not roll on in the frame it
            // broke. The height is not compared.
            popped = popped || (label.text == "250" && at.x == broken_at.x);
        });
    EXPECT_TRUE(popped);
}

// Every kind's first level has it among plain groobles only; each story stage's first two
// waves bring enough walkers to fell the village of a player who does nothing.
TEST(Enemies, TheShippedWavesBringEachEnemyAloneBeforeMixingItAndOutnumberAnIdleVillage) {
    StageHarness h;
    std::map<std::uint32_t, std::set<game::WaveEnemyKind>> kinds_at;
    std::map<std::uint32_t, std::size_t> walkers_at;
    // The queues are built directly for levels 0 to 30 and no wave is played; only the kinds and
    // the number of entries are used.
    for (std::uint32_t level = 0; level <= 30; ++level) {
        for (const game::SpawnEntry& entry :
             game::build_wave_queue(level, 1, h.stage().game_data, h.random())) {
            kinds_at[level].insert(entry.kind);
            // Magi bosses stand their ground; everything else walks to the village.
            if (entry.kind != game::WaveEnemyKind::MagiGrooble) ++walkers_at[level];
        }
    }
    std::set<game::WaveEnemyKind> met;
    for (const auto& [level, kinds] : kinds_at) {
        std::set<game::WaveEnemyKind> fresh;
        // set_difference needs sorted ranges, which std::set provides. What remains are the kinds
        // this level has and no earlier one had.
        std::ranges::set_difference(kinds, met, std::inserter(fresh, fresh.end()));
        if (!fresh.empty()) {
            // A level may bring no new kind or one, not two at once.
            EXPECT_EQ(fresh.size(), 1u) << "level " << level;
            std::set<game::WaveEnemyKind> expected = fresh;
            expected.insert(game::WaveEnemyKind::Grooble);
            // Level 0 has nothing before it, so it only has to bring a single kind.
            if (level > 0) {
                EXPECT_EQ(kinds, expected) << "level " << level;
            }
        }
        // Comes after the check; earlier, the level's own kinds would count as met and nothing
        // would ever be new.
        met.insert(kinds.begin(), kinds.end());
    }
    EXPECT_EQ(met.size(), 9u);  // every kind comes
    for (const std::uint32_t first : {0u, 3u, 6u}) {
        // The first two levels of a stage are added up, such as 3 and 4, and must bring at least
        // as many walkers as a whole village has hit points.
        EXPECT_GE(walkers_at[first] + walkers_at[first + 1],
                  std::size_t(game::WaveDefenseState::village_full_hp))
            << "stage from level " << first;
    }
}

}  // namespace
