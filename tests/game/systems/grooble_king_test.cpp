// The Grooble King as he fights on the final story stage: his entrance, how hits reach him,
// his slashes, the leap, and the sinking with its hammer and rocks.

#include "systems/grooble_king.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <vector>

#include "components/enemy.hpp"
#include "components/hero.hpp"
#include "lumora/aseprite.hpp"
#include "support/stage_harness.hpp"
#include "systems/damage.hpp"
#include "systems/hits.hpp"

namespace {

using game::GroobleFinalBoss;
using game::KingReaction;
using game::KingState;
using game::WavePhase;
using lumora::Entity;
using lumora::Key;
using test_support::keys;
using test_support::StageHarness;
using test_support::StageSetup;

constexpr float frame = StageHarness::frame;

void picture(StageHarness& h, const char* name) {
    h.write_picture(std::filesystem::path(SRV_SCREENSHOT_DIR) / name);
}

StageSetup final_stage() {
    return {.survival = false, .stage = 2};
}

Entity the_king(StageHarness& h) {
    return h.world().query<GroobleFinalBoss>().at(0);
}

GroobleFinalBoss& king(StageHarness& h) {
    return *h.world().get<GroobleFinalBoss>(the_king(h));
}

lumora::Aseprite& king_sheet(StageHarness& h) {
    return *h.world().get<lumora::Aseprite>(the_king(h));
}

lumora::Position& king_at(StageHarness& h) {
    return *h.world().get<lumora::Position>(the_king(h));
}

// The King as the fight leaves him after a step, put into `state` with its tag.
void put_king(StageHarness& h, KingState state, const std::string& tag) {
    king(h).state = state;
    king_sheet(h).play(tag);
    *h.world().get<game::Velocity>(the_king(h)) = {};
}

float seconds(int frames) {
    return static_cast<float>(frames) * frame;
}

TEST(GroobleKing, TheEntranceFillsHisHitPointsOneByOneWithTheirSoundAndHandsOverToPlay) {
    StageHarness h(final_stage());
    ASSERT_TRUE(h.reach_playing());
    h.clear_last_wave();
    ASSERT_TRUE(h.step_until([&] { return h.stage().phase == WavePhase::BossIntro; }, 400));
    ASSERT_TRUE(h.step_until([&] { return !h.stage().fade; }, 400)) << "the field opens first";
    const float hero_x = h.hero_at().x;

    const lumora::SoundKey gain_sound{"sfx/final_boss_hp_gain.wav", lumora::SoundFormat::Wav};
    EXPECT_EQ(h.engine().assets().find_sound(gain_sound), nullptr);
    std::vector<std::int8_t> seen;
    std::vector<int> gaps;  // frames between two gains
    int since_gain = 0;
    for (int i = 0; i < 2000 && h.stage().phase == WavePhase::BossIntro; ++i) {
        const std::int8_t hp = king(h).hp;
        h.step(1, keys({Key::Right}));  // the heroes wait, whatever the players press
        ++since_gain;
        if (king(h).hp == hp) continue;
        if (!seen.empty()) gaps.push_back(since_gain);
        since_gain = 0;
        seen.push_back(king(h).hp);
        EXPECT_NE(h.engine().assets().find_sound(gain_sound), nullptr) << "each gain sounds";
        if (king(h).hp == 6) picture(h, "king_intro.png");
    }
    EXPECT_EQ(seen, (std::vector<std::int8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    for (int gap : gaps) EXPECT_NEAR(seconds(gap), 0.2f, 1.5f * frame);
    EXPECT_FLOAT_EQ(h.hero_at().x, hero_x);

    EXPECT_EQ(h.stage().phase, WavePhase::Playing);
    EXPECT_EQ(king(h).state, KingState::Chasing);
    EXPECT_TRUE(king(h).screamed);
    EXPECT_FALSE(h.stage().run.rocks_enabled) << "no timed rocks during the fight";
    EXPECT_TRUE(h.stage().spawn_queue.empty());
    EXPECT_NEAR(king_at(h).x, 100.0f, 2.0f) << "four seconds at 24 units a second from x 196";
}

TEST(GroobleKing, OnlyASwingingKingIsHurtOnePointPerHitWithItsReaction) {
    struct Case {
        const char* name;
        KingState state;
        std::int8_t hp;
        KingReaction pending;
        bool registered;
        bool hurt;
        std::int8_t hp_after;
        KingReaction reaction;
    };
    using enum KingState;
    using R = KingReaction;
    const Case cases[] = {
        {"a full King takes no reaction", Swinging, 10, R::None, true, true, 9, R::None},
        {"at 8 still none", Swinging, 9, R::None, true, true, 8, R::None},
        {"down to 7 he leaps", Swinging, 8, R::None, true, true, 7, R::Hurt},
        {"down to 4 still leaps", Swinging, 5, R::None, true, true, 4, R::Hurt},
        {"down to 3 he sinks", Swinging, 4, R::None, true, true, 3, R::Sink},
        {"down to 0 he dies", Swinging, 1, R::None, true, true, 0, R::Death},
        {"a pending reaction costs nothing", Swinging, 7, R::Hurt, true, true, 7, R::Hurt},
        {"tracking: passes through", Tracking, 5, R::None, false, false, 5, R::None},
        {"sinking: passes through", Sinking, 5, R::None, false, false, 5, R::None},
        {"rising: passes through", Rising, 5, R::None, false, false, 5, R::None},
        {"chasing: glances off", Chasing, 5, R::None, true, false, 5, R::None},
        {"winding up: glances off", WindingUp, 5, R::None, true, false, 5, R::None},
        {"jumping: glances off", Jumping, 5, R::None, true, false, 5, R::None},
        {"walking in: glances off", WalkingIn, 0, R::None, true, false, 0, R::None},
    };
    for (const Case& c : cases) {
        GroobleFinalBoss boss{.hp = c.hp, .state = c.state, .damage_phase = c.pending};
        const game::DamageResult result = game::hit_grooble_king(boss);
        EXPECT_EQ(result.registered, c.registered) << c.name;
        EXPECT_EQ(result.hurt_king, c.hurt) << c.name;
        EXPECT_FALSE(result.killed) << c.name;
        EXPECT_EQ(boss.hp, c.hp_after) << c.name;
        EXPECT_EQ(boss.damage_phase, c.reaction) << c.name;
    }

    // Two hits in one frame: from 8 the first asks for a reaction and the second finds it
    // pending; from 10 the first asks for none, so both cost a point.
    for (const auto& [from, to] : {std::pair{8, 7}, std::pair{10, 8}}) {
        GroobleFinalBoss boss{.hp = static_cast<std::int8_t>(from), .state = Swinging};
        game::hit_grooble_king(boss);
        game::hit_grooble_king(boss);
        EXPECT_EQ(boss.hp, to) << "two hits from " << from;
    }
}

TEST(GroobleKing, TheThirdDamagingHitStartsTheLeapAndHitsReachHimThroughTheHitRules) {
    StageHarness h(final_stage());
    ASSERT_TRUE(h.reach_king_fight());
    h.hero_at() = {-100, 60};  // out of his reach
    for (int hit = 1; hit <= 3; ++hit) {
        put_king(h, KingState::Swinging, "attack_left");
        king(h).swing_elapsed = 0.0f;
        const game::DamageResult result = game::strike_with_blow(h.world(), the_king(h), 2, 0);
        EXPECT_TRUE(result.hurt_king);
        h.step();
        EXPECT_EQ(king(h).hp, 10 - hit) << "one point per hit, whatever the damage";
        EXPECT_EQ(king(h).state, hit < 3 ? KingState::Swinging : KingState::Hurt) << hit;
    }
    EXPECT_EQ(king_sheet(h).current_animation, "hurt");
    const float hurt = king_sheet(h).animation_duration("hurt");
    const int frames = h.frames_until([&] { return king(h).state == KingState::Jumping; }, 200);
    EXPECT_NEAR(seconds(frames), hurt, 2 * frame);
    h.step();
    EXPECT_EQ(h.world().query<game::GKJumpEffect>().size(), 1u) << "dust as he takes off";
}

TEST(GroobleKing, ASniperShotPassesThroughHimEvenMidSwing) {
    StageHarness h({.players = {{game::HeroKind::Sniper, game::SkinKind::Default}},
                    .survival = false,
                    .stage = 2});
    ASSERT_TRUE(h.reach_king_fight());
    h.hero_at() = {-100, 0};
    h.step(1, keys({}, {Key::Right}));
    const lumora::Position at = h.hero_at();
    king_at(h) = {at.x + 50, at.y + 3};
    put_king(h, KingState::Swinging, "attack_left");
    king(h).swing_elapsed = 0.0f;
    const Entity behind = h.still_grooble({at.x + 100, at.y + 3}, 2);
    h.step(1);  // the physics places them
    h.step(1, keys({}, {Key::Z}));
    EXPECT_EQ(king(h).hp, 10);
    EXPECT_EQ(king(h).state, KingState::Swinging);
    EXPECT_EQ(h.world().get<game::Grooble>(behind)->hp, 1) << "the shot goes on to the grooble";
}

// Where a hero stands, from the King's middle, and the slash area the swing arms for it.
struct SlashCase {
    const char* name;
    game::Facing facing;
    lumora::Position offset;
    const char* armed;  // "left", "right", "up", "down"
};

Entity slash_named(const game::GKSlashHitBoxes& boxes, std::string_view side) {
    if (side == "left") return boxes.left;
    if (side == "right") return boxes.right;
    if (side == "up") return boxes.up;
    return boxes.down;
}

TEST(GroobleKing, ASwingArmsOneSlashAreaForItsOneFrameTheLastInOrderThatTouchesAHero) {
    StageHarness h(final_stage());
    ASSERT_TRUE(h.reach_king_fight());
    const SlashCase cases[] = {
        {"a hero to his left", game::Facing::Left, {-24, 4}, "left"},
        {"to his right", game::Facing::Right, {24, 4}, "right"},
        {"above", game::Facing::Up, {0, 24}, "up"},
        {"below", game::Facing::Down, {0, -18}, "down"},
        {"in the right and the lower area: the lower, last in order",
         game::Facing::Right,
         {20, -14},
         "down"},
    };
    const game::GKSlashHitBoxes boxes = *h.world().get<game::GKSlashHitBoxes>(the_king(h));
    const Entity all[] = {boxes.left, boxes.right, boxes.up, boxes.down};
    for (const SlashCase& c : cases) {
        put_king(h, KingState::WindingUp, "attack_left_windup");
        king(h).facing = c.facing;
        king(h).windup_elapsed = 0.0f;
        const lumora::Position at = king_at(h);
        h.hero_at() = {at.x + c.offset.x, at.y + c.offset.y};
        h.hero().invulnerable_left = 0.0f;
        h.hero().hp = 10;
        h.step(2);  // the physics finds the hero in the areas
        EXPECT_EQ(king(h).state, KingState::WindingUp) << c.name;
        for (Entity box : all) EXPECT_EQ(h.world().get<game::GKHitbox>(box)->armed_frames, 0);

        king(h).windup_elapsed = king(h).windup_time;
        h.step();
        EXPECT_EQ(king(h).state, KingState::Swinging) << c.name;
        EXPECT_EQ(king_sheet(h).current_animation,
                  "attack_" + std::string(game::facing_word(c.facing)))
            << c.name;
        for (Entity box : all) {
            const bool armed = box == slash_named(boxes, c.armed);
            EXPECT_EQ(h.world().get<game::GKHitbox>(box)->armed_frames, armed ? 1 : 0) << c.name;
        }
        EXPECT_EQ(h.hero().hp, 9) << c.name << ": one point, however many areas";
        if (c.facing == game::Facing::Down) picture(h, "king_swing.png");
        h.step();
        for (Entity box : all) EXPECT_EQ(h.world().get<game::GKHitbox>(box)->armed_frames, 0);
    }
}

TEST(GroobleKing, ASwingWithNoHeroInAnyAreaArmsNothing) {
    StageHarness h(final_stage());
    ASSERT_TRUE(h.reach_king_fight());
    h.hero_at() = {-100, 60};
    put_king(h, KingState::WindingUp, "attack_left_windup");
    king(h).windup_elapsed = king(h).windup_time;
    h.step();
    EXPECT_EQ(king(h).state, KingState::Swinging);
    for (Entity box : h.world().query<game::GKHitbox>()) {
        EXPECT_EQ(h.world().get<game::GKHitbox>(box)->armed_frames, 0);
    }
}

TEST(GroobleKing, BelowSixHitPointsHeTracksFasterForLessTimeAndFallsTwiceAsFast) {
    struct Case {
        std::int8_t hp;
        float speed;
        float longest_track;
        float fall_share;  // of the "fall" tag's length
    };
    for (const Case& c : {Case{6, 35.0f, 3.0f, 1.0f}, Case{5, 52.5f, 2.0f, 0.5f}}) {
        StageHarness h(final_stage());
        ASSERT_TRUE(h.reach_king_fight());
        h.hero_at() = {-110, 60};
        king_at(h) = {110, -80};  // too far to come over the hero in time
        king(h).hp = c.hp;
        put_king(h, KingState::Tracking, "tracking");
        h.step();
        const game::Velocity v = *h.world().get<game::Velocity>(the_king(h));
        EXPECT_NEAR(std::hypot(v.x, v.y), c.speed, 0.01f) << int{c.hp};
        const int tracked =
            h.frames_until([&] { return king(h).state == KingState::Falling; }, 400);
        EXPECT_NEAR(seconds(tracked + 1), c.longest_track, 2 * frame) << int{c.hp};

        const float fall = king_sheet(h).animation_duration("fall");
        const int fell = h.frames_until([&] { return king(h).state == KingState::Landing; }, 400);
        EXPECT_NEAR(seconds(fell), fall * c.fall_share, 2 * frame) << int{c.hp};
        EXPECT_EQ(king_sheet(h).current_animation, "land");
    }
}

TEST(GroobleKing, TrackingEndsEarlyOnceHeHasBeenOverAHeroForHalfAMoment) {
    StageHarness h(final_stage());
    ASSERT_TRUE(h.reach_king_fight());
    put_king(h, KingState::Tracking, "tracking");
    king_at(h) = h.hero_at();
    h.step(20);
    picture(h, "king_leap.png");
    const int tracked = h.frames_until([&] { return king(h).state == KingState::Falling; }, 400);
    EXPECT_NEAR(seconds(tracked + 20), 1.5f, 2 * frame);
    ASSERT_EQ(h.world().query<game::GKJumpEffect>().size(), 1u);
    const Entity dust = h.world().query<game::GKJumpEffect>().front();
    EXPECT_EQ(h.world().get<game::GKJumpEffect>(dust)->rising, 0);
    EXPECT_GT(h.world().get<lumora::Position>(dust)->y, 240.0f) << "it comes from above the field";
}

TEST(GroobleKing, HeSinksRisesAtHisSpotUnderAFallingHammerAndSummonsFiveRowsOfRocks) {
    StageHarness h(final_stage());
    ASSERT_TRUE(h.reach_king_fight());
    h.hero_at() = {-110, 60};
    king(h).hp = 3;
    put_king(h, KingState::Sinking, "pre_sink");
    king(h).sink_elapsed = 0.0f;
    const lumora::Position sank_at = king_at(h);
    ASSERT_TRUE(h.step_until([&] { return king_sheet(h).current_animation == "sink"; }, 200));
    ASSERT_EQ(h.world().query<game::GKHammerSpin>().size(), 1u) << "thrown up as he goes under";
    const Entity thrown = h.world().query<game::GKHammerSpin>().front();
    EXPECT_EQ(h.world().get<game::GKHammerSpin>(thrown)->rising, 1);
    EXPECT_NEAR(h.world().get<lumora::Position>(thrown)->x, sank_at.x - 27.0f, 0.5f);

    ASSERT_TRUE(h.step_until([&] { return king(h).state == KingState::Rising; }, 400));
    EXPECT_EQ(king_at(h), (lumora::Position{110, 0}));
    const float rise = king_sheet(h).animation_duration("rise");
    Entity falling;
    for (Entity spin : h.world().query<game::GKHammerSpin>()) {
        if (h.world().get<game::GKHammerSpin>(spin)->rising == 0) falling = spin;
    }
    ASSERT_TRUE(h.world().contains(falling));
    // Built at 300 x rise + 25, it has come down one frame's worth already.
    const lumora::Position start = *h.world().get<lumora::Position>(falling);
    EXPECT_NEAR(start.x, 83.0f, 0.01f);
    EXPECT_NEAR(start.y, 300.0f * rise + 25.0f - 300.0f * frame, 0.01f);
    float last_y = start.y;
    while (h.world().contains(falling)) {
        last_y = h.world().get<lumora::Position>(falling)->y;
        h.step();
    }
    EXPECT_NEAR(last_y, 25.0f, 300.0f * frame + 0.01f) << "it lands in his hand as it goes";

    ASSERT_TRUE(h.step_until([&] { return king(h).state == KingState::Summoning; }, 200));
    std::multiset<float> rows;
    for (Entity rock : h.world().query<game::RollingRock>()) {
        rows.insert(h.world().get<lumora::Position>(rock)->y);
    }
    EXPECT_EQ(rows, (std::multiset<float>{60, 40, 0, -40, -80}));
    int signs = 0;
    h.world().each<lumora::Sprite, game::VisibilityFlasher, lumora::Position>(
        [&](Entity, const lumora::Sprite&, const game::VisibilityFlasher&,
            const lumora::Position& at) { signs += at.x == 120.0f ? 1 : 0; });
    EXPECT_EQ(signs, 5) << "a caution sign at the right edge of each row";
    h.step(145);  // the rows roll into the field
    picture(h, "king_rocks.png");
    EXPECT_NE(king(h).state, KingState::Summoning) << "he leaps again once they are called";
}

TEST(GroobleKing, TheTargetIsTheLastNonGhostHeroAndHeFacesItWhileHeChases) {
    StageHarness h({.players = {{}, {}}, .survival = false, .stage = 2});
    ASSERT_TRUE(h.reach_king_fight());
    king_at(h) = {0, 0};
    h.hero_at(0) = {-60, 0};
    h.hero_at(1) = {60, 0};
    h.step(2);  // he turns in the first, and his run follows in the second
    const lumora::Vec2 d = game::king_target_direction(h.world());
    const std::vector<Entity> heroes = h.world().query<game::Hero>();
    const lumora::Position last = *h.world().get<lumora::Position>(heroes.back());
    const lumora::Position at = king_at(h);
    EXPECT_GT(d.x * (last.x - at.x), 0.0f) << "towards the last hero met, not the nearer";
    EXPECT_NEAR(std::hypot(d.x, d.y), 1.0f, 1e-5f);
    EXPECT_EQ(king(h).facing, last.x > at.x ? game::Facing::Right : game::Facing::Left);
    EXPECT_EQ(king_sheet(h).current_animation,
              "run_" + std::string(game::facing_word(king(h).facing)));
}

}  // namespace
