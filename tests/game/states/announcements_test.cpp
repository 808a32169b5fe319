// What a survival run tells its players beyond the field: the score named, the leaderboard's
// best to chase and "New best!" once it falls, a blessing with each hero's new level.

#include "builders/announcements.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "components/enemy.hpp"
#include "lumora/label.hpp"
#include "stage/score_chase.hpp"
#include "support/stage_harness.hpp"

namespace {

using game::WavePhase;
using lumora::Key;
using test_support::keys;
using test_support::StageHarness;
using test_support::StageSetup;

const std::filesystem::path screenshots(SRV_SCREENSHOT_DIR);

// These are values of the manifest's language_cursor; suffix() treats anything but english as
// Spanish.
constexpr std::uint64_t english = 0;
constexpr std::uint64_t spanish = 1;

std::string suffix(std::uint64_t language) {
    return language == english ? "_en.png" : "_es.png";
}

// Collects the text of the entities that carry both an Announcement and a Label. The result is
// sorted so that the order in which the world visits entities does not matter; expected lists must
// therefore be written in byte order.
std::vector<std::string> announced(StageHarness& h) {
    std::vector<std::string> texts;
    h.world().each<game::Announcement, lumora::Label>(
        [&](lumora::Entity, const game::Announcement&, const lumora::Label& label) {
            texts.push_back(label.text);
        });
    std::sort(texts.begin(), texts.end());
    return texts;
}

// Pixels of a colour inside a screen rectangle (x from the left, y from the bottom).
int pixels_of(const lumora::Image& image, lumora::Color colour, std::uint32_t x0, std::uint32_t x1,
              std::uint32_t y0, std::uint32_t y1) {
    int count = 0;
    for (std::uint32_t y = y0; y < y1; ++y) {
        for (std::uint32_t x = x0; x < x1; ++x) {
            // The picture's rows run from the top, four bytes a pixel, so y is flipped: in a
            // picture 240 high, y = 32 is row 207. The upper bounds are exclusive and must stay
            // within the picture, since nothing here checks them. Alpha is not compared.
            const std::size_t i = ((image.height - 1 - y) * image.width + x) * 4;
            if (image.rgba[i] == colour.r && image.rgba[i + 1] == colour.g &&
                image.rgba[i + 2] == colour.b) {
                ++count;
            }
        }
    }
    return count;
}

constexpr lumora::Color gold{255, 215, 0, 255};
constexpr lumora::Color p1_blue{0, 112, 236, 255};

// The hammer hero faces right and swings at a grooble standing just in front of it until the
// grooble is down.
void whack_a_grooble(StageHarness& h) {
    // One frame of Right turns the hero and may move him, so his position is read after it and the
    // grooble is placed 20 px in front of where he then stands.
    h.step(1, keys({}, {Key::Right}));
    const lumora::Position at = h.hero_at();
    const lumora::Entity grooble = h.still_grooble({at.x + 20, at.y});
    h.step(1, keys({}, {Key::Z}));
    ASSERT_TRUE(h.step_until(
        [&] {
            // A felled grooble may already have left the world or still be there without health;
            // both count as down.
            const auto* g = h.world().get<game::Grooble>(grooble);
            return !g || g->hp <= 0;
        },
        60));
    h.step(30);  // the swing ends
}

TEST(ScoreChase, TheBestScoreShowsUntilTheRunPassesItAndNewBestIsAnnouncedOnce) {
    for (const std::uint64_t language : {english, spanish}) {
        StageSetup setup;
        // The best is a single point, so one felled grooble is enough to pass it.
        setup.save.leaderboard = {{.name = "ACE", .wave = 2, .score = 1, .players = {{}}},
                                  {.name = "BOB", .wave = 1, .score = 0, .players = {{}}}};
        StageHarness h(setup);
        h.stage().manifest.language_cursor = language;
        ASSERT_TRUE(h.reach_playing());
        h.hold_the_wave();
        ASSERT_EQ(game::score_to_beat(h.stage(), h.save()), 1u);

        lumora::Image picture = h.picture();
        h.write_picture(screenshots / ("stage_best" + suffix(language)));
        // Gold text inside this rectangle stands for the best score. The same rectangle is counted
        // again after the best has fallen and must then hold no gold pixel at all.
        EXPECT_GT(pixels_of(picture, gold, 107, 181, 32, 43), 0) << "the best, on its tab";
        EXPECT_GT(pixels_of(picture, p1_blue, 112, 130, 20, 30), 0) << "the score's name";

        whack_a_grooble(h);
        ASSERT_GT(game::total_score(h.stage()), 1u);
        // The Spanish literal is split after \xA9 because a hex escape takes in as many hex digits
        // as follow, and the c of "cord" is one.
        EXPECT_EQ(announced(h),
                  (std::vector<std::string>{language == english ? "New best!"
                                                                : "\xC2\xA1Nuevo r\xC3\xA9"
                                                                  "cord!"}));
        h.step(5);
        picture = h.picture();
        h.write_picture(screenshots / ("stage_new_best" + suffix(language)));
        EXPECT_EQ(pixels_of(picture, gold, 107, 181, 32, 43), 0) << "no best left to chase";

        h.step(200);  // the announcement goes
        EXPECT_TRUE(announced(h).empty());
        // The score rises again, but it was already above the best before this hit, so nothing is
        // crossed a second time.
        whack_a_grooble(h);
        EXPECT_TRUE(announced(h).empty()) << "a best beaten is announced once";
    }
}

TEST(ScoreChase, OnlyASurvivalRunWithALeaderboardHasABestToChase) {
    game::SaveData with_best;
    // The highest score sits in the middle, so taking the first or the last entry would not give
    // 500.
    with_best.leaderboard = {
        {.name = "A", .score = 90}, {.name = "B", .score = 500}, {.name = "C", .score = 70}};
    StageHarness survival;
    StageHarness story({.survival = false});
    EXPECT_EQ(game::score_to_beat(survival.stage(), with_best), 500u);
    EXPECT_EQ(game::score_to_beat(survival.stage(), game::SaveData{}), std::nullopt);
    EXPECT_EQ(game::score_to_beat(story.stage(), with_best), std::nullopt);

    struct Case {
        std::optional<std::uint32_t> best;
        std::uint32_t before, after;
        bool beaten;
    };
    // Beaten means going from at most the best to above it: 500 to 501 counts, while reaching 500
    // exactly, or rising from 501 to 900, does not. Without a best nothing can be beaten, but a
    // best of 0 falls to the first point.
    for (const Case& c :
         {Case{500, 400, 501, true}, Case{500, 500, 501, true}, Case{500, 400, 500, false},
          Case{500, 501, 900, false}, Case{std::nullopt, 0, 900, false}, Case{0, 0, 1, true}}) {
        EXPECT_EQ(game::best_just_beaten(c.best, c.before, c.after), c.beaten)
            << c.before << " to " << c.after;
    }
}

TEST(Blessing, WavesThreeAndEightAnnounceEachHerosNewLevelWithItsSound) {
    for (const std::uint64_t language : {english, spanish}) {
        StageHarness h({.players = {game::PlayerPick{}, game::PlayerPick{}}});
        h.stage().manifest.language_cursor = language;
        ASSERT_TRUE(h.reach_playing());
        for (const std::uint64_t reaching : {3u, 8u}) {
            const std::string level = reaching == 3 ? "1" : "2";
            // Puts the run in the wave before the blessing with nothing left to spawn and no
            // grooble alive, so that a single step finds the wave cleared and moves on to the wave
            // under test.
            h.stage().wave = reaching - 1;
            h.stage().phase = WavePhase::Playing;
            h.stage().spawn_queue.clear();
            for (lumora::Entity g : h.world().query<game::Grooble>()) (void)h.world().despawn(g);
            // Counted just before the step, so that a higher count afterwards means the step
            // itself started a sound.
            const std::size_t sounds = h.playing("SFX").size();
            h.step();
            ASSERT_EQ(h.stage().wave, reaching);
            // Both lists are in the byte order announced() returns. The inverted exclamation mark
            // starts with byte C2, which is above the ASCII letters, so the Spanish title comes
            // last. Its literal is split because the B that follows would be read as part of the
            // hex escape.
            const std::vector<std::string> expected =
                language == english
                    ? std::vector<std::string>{"Blessing!", "P1 reaches Lv. " + level,
                                               "P2 reaches Lv. " + level}
                    : std::vector<std::string>{"J1 sube a Nv. " + level, "J2 sube a Nv. " + level,
                                               "\xC2\xA1"
                                               "Bendici\xC3\xB3n!"};
            EXPECT_EQ(announced(h), expected);
            EXPECT_GT(h.playing("SFX").size(), sounds) << "the blessing's sound";
            if (reaching == 3) {
                h.step(20);
                h.write_picture(screenshots / ("stage_blessing" + suffix(language)));
            }
            h.step(200);  // it goes with the intermission
            EXPECT_TRUE(announced(h).empty());
        }
    }
}

TEST(Blessing, AStoryStagesQuietBlessingIsNotAnnounced) {
    StageHarness h({.survival = false, .stage = 1});
    ASSERT_TRUE(h.reach_playing());
    // The hero of this stage starts with one blessing already counted, yet no label tells the
    // player about it.
    EXPECT_EQ(h.hero().blessings, 1u);
    EXPECT_TRUE(announced(h).empty());
}

}  // namespace
