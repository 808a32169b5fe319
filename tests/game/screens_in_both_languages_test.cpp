// The menu screens and the HUD as a player meets them in each language, with a leaderboard
// that holds the awkward rows a hand-edited save can carry: written to the screenshots
// folder, where the README's pictures (docs/screenshots) come from.

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

#include "save/save_data.hpp"
#include "support/scenario.hpp"

namespace {

using game::PlayerPick;
using game::ScreenState;
using lumora::Key;
using test_support::Scenario;

const std::filesystem::path screenshots(SRV_SCREENSHOT_DIR);

game::SaveData awkward_leaderboard() {
    game::SaveData save;
    save.leaderboard = {
        {.name = "ACE!!", .wave = 11, .score = 98765, .players = {PlayerPick{}}},
        {.name = "AVERYLONGNAME", .wave = 4, .score = 5400, .players = {PlayerPick{}}},
        {.name = "\xE5\x90\x8D\xE5\x89\x8D\xF0\x9F\x98\x80",  // CJK and an emoji
         .wave = std::numeric_limits<std::uint64_t>::max(),
         .score = 4100,
         .players = {PlayerPick{}}},
        {.name = "\xC3\x91U\xC3\x91O", .wave = 2, .score = 90, .players = {PlayerPick{}}},
    };
    return save;
}

void tap_times(Scenario& s, Key key, int times) {
    for (int i = 0; i < times; ++i) s.tap(key);
}

TEST(Screens, EveryMendedScreenInEachLanguage) {
    for (const std::string language : {"English", "Espa\xC3\xB1ol"}) {
        const std::string suffix = language == "English" ? "_en.png" : "_es.png";
        Scenario s({.save_file = game::encode_save_data(awkward_leaderboard()),
                    .settings_file = R"({"language": ")" + language + "\"}"});
        s.run_for(2.05);
        ASSERT_EQ(s.root().state(), ScreenState::MainMenu);
        ASSERT_EQ(s.root().resources().current_language(), language);

        tap_times(s, Key::Down, 2);
        s.tap(Key::Z);
        s.run_for(0.5);
        s.write_picture(screenshots / ("options" + suffix));
        s.tap(Key::X);
        s.run_for(0.5);

        tap_times(s, Key::Up, 2);
        s.tap(Key::Z);
        ASSERT_EQ(s.root().state(), ScreenState::SurvivalSelect);
        s.tap(Key::G);  // player 2 joins
        s.tap(Key::D);  // and walks to the boxer, locked
        s.run_for(0.4);
        s.write_picture(screenshots / ("survival_select" + suffix));

        s.tap(Key::C);
        ASSERT_EQ(s.root().state(), ScreenState::Leaderboard);
        s.write_picture(screenshots / ("leaderboard" + suffix));
        s.tap(Key::X);

        s.tap(Key::A);  // player 2 back on the hammer hero
        s.tap(Key::Z);
        s.tap(Key::G);
        s.tap(Key::Z);
        s.run_for(1.7);
        ASSERT_EQ(s.root().state(), ScreenState::WaveDefense);
        s.run_for(3.0);
        s.write_picture(screenshots / ("stage" + suffix));

        s.root().wave_defense().village_hp = 0;
        for (int frame = 0; frame < 30 * 60 && s.root().state() == ScreenState::WaveDefense;
             ++frame) {
            s.step();
        }
        ASSERT_EQ(s.root().state(), ScreenState::GameOver);
        s.run_for(6.0);  // the first taunt drifts up
        s.write_picture(screenshots / ("game_over" + suffix));

        s.tap(Key::Z);
        ASSERT_EQ(s.root().state(), ScreenState::Leaderboard);
        tap_times(s, Key::Up, 3);
        s.write_picture(screenshots / ("leaderboard_entry" + suffix));
        tap_times(s, Key::Z, 5);
        s.write_picture(screenshots / ("leaderboard_ranked" + suffix));
    }
}

}  // namespace
