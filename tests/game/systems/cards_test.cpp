// Cards on a running stage: what each one does when a hero picks it up, how long one lies,
// the buffs they leave, the ghost clone and the trap.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "builders/builders.hpp"
#include "components/effect.hpp"
#include "components/enemy.hpp"
#include "components/grooble_king.hpp"
#include "components/hero.hpp"
#include "lumora/aseprite.hpp"
#include "lumora/label.hpp"
#include "support/stage_harness.hpp"

namespace {

using game::BuildContext;
using game::CardKind;
using game::Hero;
using game::HeroState;
using game::WavePhase;
using lumora::Key;
using test_support::keys;
using test_support::StageHarness;
using test_support::StageSetup;

// Returns a copy, which stays usable after the entity is gone. The entity must have a Position,
// since the pointer is not checked.
lumora::Position position_of(StageHarness& h, lumora::Entity entity) {
    return *h.world().get<lumora::Position>(entity);
}

// What a and b mean depends on the kind: speed takes a factor and a duration, bonus score and time
// take only a factor in a, and the other kinds are built here with both at 0.
lumora::Entity card_at(StageHarness& h, CardKind kind, lumora::Position at, float a = 0,
                       float b = 0) {
    lumora::Entity card;
    h.with_builder([&](BuildContext& ctx) { card = game::build_card(ctx, kind, a, b, at); });
    return card;
}

// Tells only that the asset store holds the sound under this path. That something was played is
// checked apart, by counting the sounds on the "SFX" channel.
bool sound_loaded(StageHarness& h, const std::string& path) {
    return h.engine().assets().find_sound({path, lumora::SoundFormat::Wav}) != nullptr;
}

template <class T>
std::vector<lumora::Entity> all_with(StageHarness& h) {
    return h.world().query<T>();
}

// Each row runs on its own two-player stage: setup arranges the field, the card is laid under the
// first hero, two frames pass, and then the row's check, sound and total score are compared.
TEST(Cards, EachKindPickedUpDoesWhatItsFacePromisesWithItsSoundAndScore) {
    struct Pickup {
        const char* name;
        CardKind kind;
        float param_a;
        float param_b;
        // Runs before the card is laid, so that the pick-up already meets the changed field.
        std::function<void(StageHarness&)> setup;
        std::function<void(StageHarness&)> check;
        const char* sound;
        std::uint32_t score;  // the stage's total after the pick-up
        // How many more sounds must be playing after the pick-up than before it. One is the card's
        // own effect.
        std::size_t sounds = 1;
    };
    const auto nothing = [](StageHarness&) {};
    // Shared by the setup and check of the bomb and time rows, which capture it by reference. Each
    // of those setups assigns the whole list anew, so no entity from an earlier row's world is
    // left in it.
    std::vector<lumora::Entity> enemies;
    const Pickup pickups[] = {
        {"heart heals the picker's hurt hero", CardKind::Heart, 0, 0,
         [](StageHarness& h) { h.hero().hp = 5; },
         [](StageHarness& h) { EXPECT_EQ(h.hero().hp, 6); }, "sfx/heal.wav", 500},
        {"heart for a player whose heroes are full gets the other's up", CardKind::Heart, 0, 0,
         [](StageHarness& h) { h.hero(1).hp = 0; },
         [](StageHarness& h) {
             EXPECT_EQ(h.hero(1).hp, 1);
             EXPECT_EQ(h.hero(1).state, HeroState::Idle);
             EXPECT_EQ(h.hero().hp, 10);
         },
         "sfx/heal.wav", 500},
        {"speed", CardKind::Speed, 1.3f, 10.0f, nothing,
         [](StageHarness& h) {
             const auto* speed = h.world().get<game::SpeedMultiplier>(h.stage().heroes[0]);
             ASSERT_TRUE(speed);
             EXPECT_FLOAT_EQ(speed->factor, 1.3f);
             EXPECT_FLOAT_EQ(speed->duration, 10.0f);
             // The pick-up also raises one dust effect, tied to the hero by a tracker so that it
             // moves along.
             ASSERT_EQ(all_with<game::KickupEffect>(h).size(), 1u);
             EXPECT_EQ(
                 h.world().get<game::PositionTracker>(all_with<game::KickupEffect>(h)[0])->target,
                 h.stage().heroes[0]);
         },
         "sfx/powerup.wav", 500},
        {"bomb fells walking groobles and every mungus, worth less, but no commander",
         CardKind::Bomb, 0, 0,
         [&](StageHarness& h) {
             // The bomb's total is 500 for the card, 750 for the grooble and 875 for the mungus,
             // against the 1000 and 1250 the latter two bring when felled by a blow.
             enemies = {h.still_grooble({60, 0})};
             h.with_builder([&](BuildContext& b) {
                 enemies.push_back(game::build_mungus(b, {60, 40}));
                 enemies.push_back(game::build_mungus_commander(b, {60, -40}));
             });
         },
         [&](StageHarness& h) {
             EXPECT_FALSE(h.world().contains(enemies[0]));
             EXPECT_FALSE(h.world().contains(enemies[1]));
             EXPECT_EQ(h.world().get<game::MungusCommander>(enemies[2])->hp, 1);
             EXPECT_EQ(all_with<game::BuffCard>(h).size(), 1u);  // the grooble's own drop
         },
         "sfx/bomb_effect.wav", 500 + 750 + 875, 3},  // and a whack each for grooble and mungus
        {"bonus score doubles for 5 s, the card's own points too", CardKind::BonusScore, 2.0f, 0,
         nothing,
         [](StageHarness& h) {
             // The card carries only the factor; param_b is 0 in this row, so the 5 s do not come
             // from the card. The total of 1000 is the card's 500 doubled, which means the
             // multiplier is in place before the card's own points are awarded.
             const auto* bonus = h.world().get<game::ScoreMultiplier>(h.stage().heroes[0]);
             ASSERT_TRUE(bonus);
             EXPECT_FLOAT_EQ(bonus->factor, 2.0f);
             EXPECT_FLOAT_EQ(bonus->duration, 5.0f);
         },
         "sfx/ScoreMultiplierCard.wav", 1000},
        {"time slows every grooble for 4 s", CardKind::Time, 0.5f, 0,
         [&](StageHarness& h) {
             // Two groobles at different places show that the slowing does not depend on where
             // they stand. As with bonus score, the duration of 4 s is not one of the card's
             // parameters.
             enemies = {h.still_grooble({60, 0}), h.still_grooble({90, 9})};
         },
         [&](StageHarness& h) {
             for (lumora::Entity grooble : enemies) {
                 const auto* slow = h.world().get<game::SpeedMultiplier>(grooble);
                 ASSERT_TRUE(slow);
                 EXPECT_FLOAT_EQ(slow->factor, 0.5f);
                 EXPECT_FLOAT_EQ(slow->duration, 4.0f);
             }
         },
         "sfx/time_effect.wav", 500},
        {"party popper counts towards its achievement", CardKind::PartyPopper, 0, 0, nothing,
         [](StageHarness& h) {
             // The progress is read from the save, while the toast shows the same count against
             // the goal of 15.
             EXPECT_EQ(h.save().achievement_progress[game::AchievementKind::PopperCollector], 1u);
             std::vector<std::string> toasts;
             h.world().each<game::ToastNotification, lumora::Label>(
                 [&](lumora::Entity, const game::ToastNotification&, const lumora::Label& l) {
                     toasts.push_back(l.text);
                 });
             EXPECT_EQ(toasts, std::vector<std::string>{"1/15 party poppers!"});
         },
         "sfx/party_popper_effect.wav", 2000},
        {"revive gets the first downed hero up with 3", CardKind::Revive, 0, 0,
         [](StageHarness& h) { h.hero(1).hp = 0; },
         [](StageHarness& h) {
             // Revive gives 3 hit points where a heart gets a downed hero up with 1.
             EXPECT_EQ(h.hero(1).hp, 3);
             EXPECT_EQ(h.hero(1).state, HeroState::Idle);
         },
         "sfx/Revive.wav", 500},
        {"repair village", CardKind::RepairVillage, 0, 0,
         [](StageHarness& h) { h.stage().village_hp = 5; },
         [](StageHarness& h) { EXPECT_EQ(h.stage().village_hp, 6); }, "sfx/Repair.wav", 500},
        {"repair a whole village keeps it at 8", CardKind::RepairVillage, 0, 0, nothing,
         [](StageHarness& h) { EXPECT_EQ(h.stage().village_hp, 8); }, "sfx/Repair.wav", 500},
        {"ghost clone in front of the picker", CardKind::GhostClone, 0, 0, nothing,
         [](StageHarness& h) {
             std::vector<lumora::Entity> ghosts;
             // A clone is an entity with the same Hero component as a player's hero, so only the
             // ghost flag tells them apart.
             h.world().each<Hero>([&](lumora::Entity e, const Hero& hero) {
                 if (hero.ghost) ghosts.push_back(e);
             });
             ASSERT_EQ(ghosts.size(), 1u);
             const Hero& ghost = *h.world().get<Hero>(ghosts[0]);
             EXPECT_EQ(ghost.hp, 1);
             // The clone shares the player index of the hero it was copied from, so an index alone
             // does not identify one hero entity.
             EXPECT_EQ(ghost.player_index, 0u);
             EXPECT_EQ(h.world().get<lumora::Aseprite>(ghosts[0])->color.a, 150);
             const lumora::Position at = position_of(h, ghosts[0]);
             const lumora::Position source = position_of(h, h.stage().heroes[0]);
             EXPECT_NEAR(at.x, source.x, 0.5f);
             // The y axis points up, so 15 units in front of a hero facing down is y - 15.
             EXPECT_NEAR(at.y, source.y - 15.0f, 0.5f);  // facing down
         },
         "sfx/powerup.wav", 500},
        {"ravenous trap where the card lay", CardKind::RavenousTrap, 0, 0, nothing,
         [](StageHarness& h) {
             const auto traps = all_with<game::RavenousTrap>(h);
             ASSERT_EQ(traps.size(), 1u);
             EXPECT_EQ(h.world().get<game::RavenousTrap>(traps[0])->owner, 0u);
             // The card was laid under the first hero, so -80 is that hero's x at the start.
             EXPECT_NEAR(position_of(h, traps[0]).x, -80.0f, 0.5f);
         },
         "sfx/powerup.wav", 500},
        {"two heroes on one card: picked up once", CardKind::RepairVillage, 0, 0,
         [](StageHarness& h) {
             // Both heroes now stand where the card will lie and touch it in the same frame. A
             // village at 6 and not 7, one sound and 500 points show that only one of them gets
             // it.
             h.stage().village_hp = 5;
             *h.world().get<lumora::Position>(h.stage().heroes[1]) =
                 position_of(h, h.stage().heroes[0]);
         },
         [](StageHarness& h) { EXPECT_EQ(h.stage().village_hp, 6); }, "sfx/Repair.wav", 500},
    };
    for (const Pickup& pickup : pickups) {
        SCOPED_TRACE(pickup.name);
        // A new stage for each row keeps buffs, scores and sounds of one card out of the next, so
        // the expected scores can be written as totals from 0.
        StageHarness h({.players = {game::PlayerPick{}, game::PlayerPick{}}});
        ASSERT_TRUE(h.reach_playing());
        h.hold_the_wave();
        pickup.setup(h);
        // Counted after the setup and before the card exists, so sounds that are already playing
        // are not charged to the pick-up.
        const std::size_t sounds = h.playing("SFX").size();
        const lumora::Entity card = card_at(h, pickup.kind, position_of(h, h.stage().heroes[0]),
                                            pickup.param_a, pickup.param_b);
        h.step(2);  // the physics finds the hero on it, then the card step
        EXPECT_FALSE(h.world().contains(card));
        pickup.check(h);
        EXPECT_TRUE(sound_loaded(h, pickup.sound));
        EXPECT_EQ(h.playing("SFX").size(), sounds + pickup.sounds);
        EXPECT_EQ(game::total_score(h.stage()), pickup.score);
    }
}

TEST(Cards, TheTenCardsLieInARowAndAHeroShowsItsBuffs) {
    StageHarness h;
    ASSERT_TRUE(h.reach_playing());
    h.hold_the_wave();
    for (std::uint32_t kind = 0; kind < game::card_kind_count; ++kind) {
        // The row runs from x = -90 in steps of 20 to x = 90 for the tenth kind, at a height the
        // walking hero does not reach.
        card_at(h, CardKind{kind}, {-90.0f + 20.0f * static_cast<float>(kind), 60.0f});
    }
    const lumora::Position at = position_of(h, h.stage().heroes[0]);
    card_at(h, CardKind::Speed, at, 1.3f, 10.0f);
    // Two units below the speed card, close enough for the hero to pick up both, so the two buffs
    // are shown together.
    card_at(h, CardKind::BonusScore, {at.x, at.y - 2}, 2.0f);
    h.step(20, keys({Key::Right}));
    EXPECT_TRUE(h.world().has<game::SpeedMultiplier>(h.stage().heroes[0]));
    EXPECT_TRUE(h.world().has<game::ScoreMultiplier>(h.stage().heroes[0]));
    // The two cards under the hero are gone and the row is still complete: 20 frames are far short
    // of the 6 s a card lies.
    EXPECT_EQ(all_with<game::BuffCard>(h).size(), game::card_kind_count);
    // Writes the picture to be looked at; nothing here compares it.
    h.write_picture(std::filesystem::path(SRV_SCREENSHOT_DIR) / "cards.png");
}

TEST(Cards, ALyingCardBlinksFromThreeSecondsAndIsGoneAtSix) {
    StageHarness h;
    ASSERT_TRUE(h.reach_playing());
    h.hold_the_wave();
    const lumora::Entity card = card_at(h, CardKind::Heart, {60, 60});
    // At 60 frames a second this is just under 3 s. The next 3 frames pass the mark, since 181
    // frames are 3.02 s.
    h.step(178);
    EXPECT_FALSE(h.world().has<game::VisibilityFlasher>(card));
    h.step(3);
    EXPECT_TRUE(h.world().has<game::VisibilityFlasher>(card));
    h.step(30);  // half a second into the blinking: hidden
    EXPECT_FALSE(h.world().get<lumora::Aseprite>(card)->visible);
    h.step(144);  // 5.9 s
    EXPECT_TRUE(h.world().contains(card));
    // Frame 365 is 6.08 s, just past the end of the card's time.
    h.step(10);
    EXPECT_FALSE(h.world().contains(card));
}

TEST(Cards, ASpeedCardMakesTheHeroFasterWithDustUntilItRemovesItselfAtTenSeconds) {
    StageHarness h;
    ASSERT_TRUE(h.reach_playing());
    h.hold_the_wave();
    card_at(h, CardKind::Speed, position_of(h, h.stage().heroes[0]), 1.3f, 10.0f);
    h.step(2);
    const lumora::Entity self = h.stage().heroes[0];
    ASSERT_TRUE(h.world().has<game::SpeedMultiplier>(self));
    // Taken after the pick-up, so the distance covers only frames walked with the buff.
    const float start = position_of(h, self).x;
    h.step(60, keys({Key::Right}));
    // A hero walks 45 units a second, so one second at 1.3 makes 58.5.
    EXPECT_NEAR(position_of(h, self).x - start, 45.0f * 1.3f, 2.0f);
    const lumora::Entity dust = all_with<game::KickupEffect>(h).at(0);
    // The dust plays the animation of the direction in which the hero walks.
    EXPECT_EQ(h.world().get<lumora::Aseprite>(dust)->current_animation, "right");

    int frames = 61;  // since the frame of the pick-up, that one included
    // The limit of 700 ends the loop if the buff never goes; the count then misses 600 and the
    // test fails instead of hanging.
    while (h.world().has<game::SpeedMultiplier>(self) && frames < 700) {
        h.step();
        ++frames;
    }
    EXPECT_NEAR(frames, 600, 1);  // 10 s
    // The dust belongs to the buff and must go with it, or it would trail a hero of normal speed.
    EXPECT_FALSE(h.world().contains(dust));
}

TEST(Cards, AGhostCloneScoresNothingGoesWhenDownedAndKeepsNoLostStageAlive) {
    StageHarness h;
    ASSERT_TRUE(h.reach_playing());
    h.hold_the_wave();
    lumora::Entity clone;
    h.with_builder(
        [&](BuildContext& b) { clone = game::build_ghost_clone(b, h.stage().heroes[0], {}); });
    // Hero and clone both have player index 0, so the award has to pass over the clone. If both
    // were paid, the total would be 2000.
    EXPECT_EQ(game::award_score(h.stage(), 1000, 0), 1000u);
    EXPECT_EQ(h.world().get<Hero>(clone)->score, 0u);
    EXPECT_EQ(game::total_score(h.stage()), 1000u);

    // A downed clone is removed in the next frame, whereas a player's hero stays on the field to
    // be revived.
    h.world().get<Hero>(clone)->hp = 0;
    h.step();
    EXPECT_FALSE(h.world().contains(clone));

    h.with_builder(
        [&](BuildContext& b) { clone = game::build_ghost_clone(b, h.stage().heroes[0], {}); });
    // Now the hero goes down while the clone still stands with 1 hit point. The stage counts as
    // lost all the same, because a ghost is no survivor.
    h.hero().hp = 0;
    h.step();
    EXPECT_EQ(h.world().get<Hero>(clone)->hp, 1);
    EXPECT_EQ(h.stage().phase, WavePhase::Falling);
}

TEST(Cards, ATrapBitesEveryEnemyInItOnceForItsOwnerThenNothing) {
    StageHarness h({.players = {game::PlayerPick{}, game::PlayerPick{}}});
    ASSERT_TRUE(h.reach_playing());
    h.hold_the_wave();
    lumora::Entity trap;
    // The last argument is the owner, here the second player, so that a score going to the first
    // player by default would be noticed.
    h.with_builder([&](BuildContext& b) { trap = game::build_ravenous_trap(b, {40, 0}, 1); });
    const lumora::Entity first = h.still_grooble({40, 0});
    const lumora::Entity second = h.still_grooble({43, 2});
    h.step(2);
    EXPECT_FALSE(h.world().contains(first));
    EXPECT_FALSE(h.world().contains(second));
    // Two groobles at 1000 each. The owner is paid although neither hero came near.
    EXPECT_EQ(h.hero(1).score, 2000u);
    EXPECT_EQ(h.hero(0).score, 0u);
    EXPECT_TRUE(h.world().get<game::RavenousTrap>(trap)->snapped);
    EXPECT_EQ(h.world().get<lumora::Aseprite>(trap)->current_animation, "snap");
    EXPECT_TRUE(sound_loaded(h, "sfx/ravenous_trap_bite.wav"));

    // Laid into the trap after it snapped. Its full hit point shows that the trap is spent, even
    // while it is still on the field.
    const lumora::Entity late = h.still_grooble({40, 0});
    h.step(20);
    EXPECT_EQ(h.world().get<game::Grooble>(late)->hp, 1);
    h.step(12);  // half a second after the bite
    EXPECT_FALSE(h.world().contains(trap));
}

TEST(Cards, FelledGroobleAndBrokenRockLeaveACardWhereTheyFellAHeartUnderTheKing) {
    StageHarness h;
    ASSERT_TRUE(h.reach_playing());
    h.hold_the_wave();
    const auto fell = [&](lumora::Entity enemy) {
        // Copied before the fall, because the enemy and its Position are gone after the step.
        const lumora::Position at = position_of(h, enemy);
        if (auto* grooble = h.world().get<game::Grooble>(enemy)) {
            grooble->hp = 0;
            grooble->state = game::GroobleState::Dead;
        } else {
            // An enemy that is not a Grooble must be a RollingRock here, as the pointer is not
            // checked. A rock has no dead state; two flags mark the break.
            h.world().get<game::RollingRock>(enemy)->destroyed = true;
            h.world().get<game::RollingRock>(enemy)->just_destroyed = true;
        }
        h.step();
        EXPECT_FALSE(h.world().contains(enemy));
        const auto cards = all_with<game::BuffCard>(h);
        EXPECT_EQ(cards.size(), 1u);
        // Copied out because the card is despawned next. It has to go, or the following fall would
        // find two cards where one is expected.
        const game::BuffCard dropped = *h.world().get<game::BuffCard>(cards.at(0));
        EXPECT_NEAR(position_of(h, cards[0]).x, at.x, 0.5f);
        EXPECT_NEAR(position_of(h, cards[0]).y, at.y, 0.5f);
        (void)h.world().despawn(cards[0]);
        return dropped;
    };
    fell(h.still_grooble({40, 0}));
    lumora::Entity rock;
    h.with_builder([&](BuildContext& b) { rock = game::build_rolling_rock(b, {40, 40}); });
    fell(rock);

    // The bare component is enough to count as the king being on the field.
    h.world().spawn_with(game::GroobleFinalBoss{});
    // A full hero keeps the heart out of the ordinary offer, so a heart can only come from the
    // rule for the king. Five falls in a row make a lucky draw no explanation.
    h.hero().hp = 10;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(fell(h.still_grooble({40, 0})).kind, CardKind::Heart);
}

}  // namespace
