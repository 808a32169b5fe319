// The HUD as players read it: every text in the stage's language, none under another.

#include "ui/hud.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "builders/builders.hpp"
#include "support/stage_harness.hpp"
#include "systems/damage.hpp"

namespace {

using lumora::Key;
using test_support::keys;
using test_support::StageHarness;
using test_support::StageSetup;

constexpr std::uint64_t english = 0;
constexpr std::uint64_t spanish = 1;

const std::filesystem::path screenshots(SRV_SCREENSHOT_DIR);

bool pixel_is(const lumora::Image& image, std::uint32_t x, std::uint32_t y_from_bottom,
              lumora::Color colour) {
    const std::size_t i = ((image.height - 1 - y_from_bottom) * image.width + x) * 4;
    return image.rgba[i] == colour.r && image.rgba[i + 1] == colour.g &&
           image.rgba[i + 2] == colour.b;
}

// The figures the HUD draws follow the play: a kill scores for its player alone, a hit costs a
// tick, the counter counts what is left of the wave, fast-forward shows its speed, and the
// wave panel moves on with the next wave.
TEST(Hud, ItsFiguresFollowThePlayOfBothPlayers) {
    StageHarness h(
        {.players = {game::PlayerPick{}, game::PlayerPick{.hero = game::HeroKind::Boxing}}});
    h.stage().manifest.language_cursor = english;
    ASSERT_TRUE(h.reach_playing());
    h.hold_the_wave();
    game::HudFigures shown = game::hud_figures(h.stage());
    ASSERT_EQ(shown.players.size(), 2u);
    for (const game::HudPlayerRow& row : shown.players) {
        EXPECT_EQ(row, (game::HudPlayerRow{.score = 0, .hp = 10, .level = 0}));
    }
    EXPECT_EQ(shown.wave, "Wave: 1");
    EXPECT_EQ(shown.enemies_left, 1u);  // the entry held back in the queue
    EXPECT_EQ(shown.village_hp, 8);
    EXPECT_EQ(shown.speed, 1u);
    EXPECT_FALSE(shown.king_hp.has_value());

    const lumora::Entity grooble = h.build([](game::BuildContext& b) {
        return game::build_grooble(b, {.at = {100, 60}});
    });
    EXPECT_EQ(game::hud_figures(h.stage()).enemies_left, 2u);
    EXPECT_TRUE(game::strike_with_blow(h.world(), grooble, 1, 1).killed);
    h.step();
    h.hero(0).take_damage(1);
    shown = game::hud_figures(h.stage());
    EXPECT_EQ(shown.players[0], (game::HudPlayerRow{.score = 0, .hp = 9, .level = 0}));
    EXPECT_EQ(shown.players[1], (game::HudPlayerRow{.score = 1000, .hp = 10, .level = 0}));
    EXPECT_EQ(shown.enemies_left, 1u);

    h.step(1, keys({Key::C}, {Key::C}));  // player 1's fast-forward
    EXPECT_EQ(game::hud_figures(h.stage()).speed, 2u);

    h.stage().spawn_queue.clear();
    ASSERT_TRUE(h.step_until([&] { return h.stage().phase == game::WavePhase::Intermission; }, 10));
    shown = game::hud_figures(h.stage());
    EXPECT_EQ(shown.wave, "Wave: 2");
    EXPECT_EQ(shown.enemies_left, 0u);
}

TEST(Hud, TheWavePanelSpeaksTheStagesLanguage) {
    struct Case {
        bool survival;
        std::uint64_t language;
        bool king_defeated;
        std::string shown;
    };
    for (const Case& c :
         {Case{false, english, false, "Wave: 1 of 3"},
          Case{false, spanish, false, "Oleada: 1 de 3"}, Case{true, english, false, "Wave: 1"},
          Case{true, spanish, false, "Oleada: 1"}, Case{false, spanish, true, "???"}}) {
        StageHarness h({.survival = c.survival});
        h.stage().manifest.language_cursor = c.language;
        h.stage().king_defeated = c.king_defeated;
        EXPECT_EQ(game::wave_panel_text(h.stage()), c.shown);
    }
}

// The blue and pink of the players' level texts all lie left of the fast-forward key's face,
// at full speed (three arrows), in both languages.
TEST(Hud, EachPlayersLevelReadsClearOfTheSpeedPanel) {
    constexpr lumora::Color p1{0, 112, 236, 255};
    constexpr lumora::Color p2{255, 97, 178, 255};
    constexpr lumora::Color key_face{244, 239, 230, 255};
    for (const std::uint64_t language : {english, spanish}) {
        StageHarness h({.players = {game::PlayerPick{}, game::PlayerPick{}}});
        h.stage().manifest.language_cursor = language;
        ASSERT_TRUE(h.reach_playing());
        h.stage().run.speed_multiplier = 3;
        for (std::size_t i = 0; i < 2; ++i) h.hero(i).blessings = 2;
        const lumora::Image picture = h.picture();
        h.write_picture(screenshots / (language == english ? "stage_hud.png" : "stage_hud_es.png"));
        int level_end = -1;
        int key_start = 256;
        for (std::uint32_t y = 0; y < 32; ++y) {
            for (std::uint32_t x = 172; x < 256; ++x) {
                const int column = static_cast<int>(x);
                if (pixel_is(picture, x, y, p1) || pixel_is(picture, x, y, p2)) {
                    level_end = std::max(level_end, column);
                }
                if (pixel_is(picture, x, y, key_face)) key_start = std::min(key_start, column);
            }
        }
        EXPECT_GE(level_end, 178) << "the levels are drawn";
        EXPECT_LT(level_end + 1, key_start) << "language " << language;
    }
}

// A toast's text starts inside the screen: its first digit is whole.
TEST(Hud, AToastsTextStartsInsideTheScreen) {
    StageHarness h;
    ASSERT_TRUE(h.reach_playing());
    h.build([](game::BuildContext& b) { return game::build_toast(b, "14/15 party poppers!"); });
    const lumora::Image picture = h.picture();
    int first = 256;
    for (std::uint32_t y = 30; y < 50; ++y) {
        for (std::uint32_t x = 0; x < 120; ++x) {
            if (pixel_is(picture, x, y, lumora::white))
                first = std::min(first, static_cast<int>(x));
        }
    }
    EXPECT_GE(first, 2);
    EXPECT_LT(first, 20) << "the toast is drawn";
}

}  // namespace
