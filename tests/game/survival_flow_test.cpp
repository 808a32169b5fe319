// Survival as players meet it: the select screen with one or two players, the details
// panel, a lost stage's game-over screen, and the leaderboard in both modes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "components/select_cursor.hpp"
#include "lumora/aseprite.hpp"
#include "lumora/label.hpp"
#include "save/save_data.hpp"
#include "states/game_over.hpp"
#include "states/leaderboard_screen.hpp"
#include "states/survival_select_screen.hpp"
#include "support/scenario.hpp"
#include "widgets/screen_painter.hpp"

namespace {

using game::HeroKind;
using game::PlayerPick;
using game::ScreenState;
using game::SkinKind;
using lumora::Key;
using test_support::Scenario;

// Screenshot tests join a file name onto this folder. Each name is used by one test alone, so no
// picture overwrites another's; keep new names distinct.
const std::filesystem::path screenshots(SRV_SCREENSHOT_DIR);

// Binary mode keeps the save file's bytes as they are. The empty braces stand for the
// end-of-stream iterator, so the vector takes everything up to the end of the file. A file that
// cannot be opened gives an empty vector rather than an error.
std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Sends separate taps, so a cursor moves once per count instead of seeing one long press.
void tap_times(Scenario& s, Key key, int times) {
    for (int i = 0; i < times; ++i) s.tap(key);
}

// Brings a fresh scenario from its start to the select screen. ASSERT macros need a void function
// and end only the function they stand in, so after a failure here the calling test still runs on,
// and its later failures may just echo this one. The same holds for start_run and lose_stage.
void reach_survival_select(Scenario& s) {
    s.run_for(2.05);
    ASSERT_EQ(s.root().state(), ScreenState::MainMenu);
    s.tap(Key::Z);  // the menu's first entry
    ASSERT_EQ(s.root().state(), ScreenState::SurvivalSelect);
}

// Every present player ready, then start: the panels close and the stage begins.
void start_run(Scenario& s) {
    // The players must have been made ready before this call. With anyone still unready this tap
    // would not start the run, and the next check would fail.
    s.tap(Key::Z);
    ASSERT_TRUE(s.root().survival_select().starting);
    // The tap only sets the starting flag while the select screen is still current; the wait
    // covers the closing panels before the stage takes over.
    s.run_for(1.7);
    ASSERT_EQ(s.root().state(), ScreenState::WaveDefense);
}

// The village falls at once; the stage plays its fall and darkens to the game-over screen.
void lose_stage(Scenario& s) {
    // Writing to the live stage skips the fighting, so a run lost right after start_run ends on
    // wave 0 with 0 points. The leaderboard tests count on both numbers.
    s.root().wave_defense().village_hp = 0;
    // The limit of 30 * 60 frames is 30 seconds at 60 frames a second, so a stage that never ends
    // fails the test instead of hanging it. The loop leaves on the very frame the state changes,
    // which the taunt timing test needs for its frame count.
    for (int frame = 0; frame < 30 * 60 && s.root().state() == ScreenState::WaveDefense; ++frame) {
        s.step();
    }
    ASSERT_EQ(s.root().state(), ScreenState::GameOver);
}

// The index is a position in the list of present players, from 0. Asking for a player who is not
// there throws and fails the test. Fetch the slot again after a tap rather than keeping the
// reference, since joining and leaving change the list.
const game::PlayerSlot& slot(Scenario& s, std::size_t i) {
    return s.root().survival_select().players.at(i);
}

// Copies the text of every label in the world without looking at its visible flag, so finding a
// text here shows that the label exists, not that it is in view.
std::vector<std::string> world_texts(const lumora::World& world) {
    std::vector<std::string> texts;
    world.each<lumora::Label>(
        [&](lumora::Entity, const lumora::Label& label) { texts.push_back(label.text); });
    return texts;
}

TEST(SurvivalSelect, PlayerTwoJoinsWithGOnTheNextFreeSkinOfTheSameHero) {
    Scenario s;
    reach_survival_select(s);
    EXPECT_EQ(s.root().survival_select().players.size(), 1u);
    s.write_picture(screenshots / "survival_select.png");

    s.tap(Key::G);
    ASSERT_EQ(s.root().survival_select().players.size(), 2u);
    // Players, heroes and skins are all counted from 0, so this is player 2, on the first hero and
    // the second skin.
    EXPECT_EQ(slot(s, 1).player, 1u);
    EXPECT_EQ(slot(s, 1).hero, 0u);
    EXPECT_EQ(slot(s, 1).skin_cursor, 1u) << "player 1 stands on the first skin";
    // The slot holds just an entity handle; whose cursor it is comes from the component on that
    // entity in the screen's own world.
    const auto* owner = s.root().survival_select().world.get<game::CursorOwner>(slot(s, 1).cursor);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->player, 1u);
    EXPECT_FALSE(slot(s, 1).ready) << "the joining press does not ready the newcomer";

    // Player 2 stepping up onto player 1's skin skips past it in the same direction.
    s.tap(Key::W);
    // The hero has three skins, 0 to 2. Player 2 goes up from 1 to 0, finds player 1 there, and
    // keeps going up, which wraps round to 2.
    EXPECT_EQ(slot(s, 1).skin_cursor, 2u);
    s.write_picture(screenshots / "survival_select_two_players.png");
}

TEST(SurvivalSelect, LockedHeroesAndSkinsShowButCannotBeReadied) {
    Scenario s;  // a fresh save: the hammer hero with its default and heroine skins
    reach_survival_select(s);
    // Skin 0 is the default and 1 the heroine, so two steps down reach 2. The cursor may stand on
    // a locked skin; it is Z that gets refused.
    tap_times(s, Key::Down, 2);  // the cat skin, locked
    EXPECT_EQ(slot(s, 0).skin_cursor, 2u);
    s.tap(Key::Z);
    EXPECT_FALSE(slot(s, 0).ready);

    // Left from column 0 wraps to column 2. Changing column also puts the skin cursor back from 2
    // to 0.
    s.tap(Key::Left);  // wraps to the sniper's column, back on its first skin
    EXPECT_EQ(slot(s, 0).hero, 2u);
    EXPECT_EQ(slot(s, 0).skin_cursor, 0u);
    s.tap(Key::Down);  // a locked hero's skins cannot be browsed
    EXPECT_EQ(slot(s, 0).skin_cursor, 0u);
    s.tap(Key::Z);
    EXPECT_FALSE(slot(s, 0).ready);

    // Right from the last column wraps back to the hammer hero in column 0, again on skin 0.
    s.tap(Key::Right);
    s.tap(Key::Up);  // the heroine, unlocked
    EXPECT_EQ(slot(s, 0).skin_cursor, 2u) << "up from the first skin wraps to the last";
    // From the locked skin 2 up to skin 1, the heroine, which this save has unlocked, so the next
    // Z is accepted.
    s.tap(Key::Up);
    s.tap(Key::Z);
    EXPECT_TRUE(slot(s, 0).ready);
}

// The cursor bobs and the chosen hero's banner shines: a tag is played only when it changes,
// not restarted on every frame.
TEST(SurvivalSelect, IdleCursorAndTheChosenBannerAnimate) {
    Scenario s;
    reach_survival_select(s);
    // One second of idling should leave nearly one second on both animations. If a tag were
    // restarted on each frame, the elapsed time would stay near a single frame, about 0.017 s, far
    // below the 0.9 checked here.
    s.run_for(1.0);
    const game::SurvivalSelectState& select = s.root().survival_select();
    const auto* cursor = select.world.get<lumora::Aseprite>(slot(s, 0).cursor);
    const auto* banner = select.world.get<lumora::Aseprite>(select.columns[0].backdrop);
    ASSERT_NE(cursor, nullptr);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(cursor->current_animation, "idle");
    EXPECT_GT(cursor->total_elapsed, 0.9f) << "the cursor's bob is not restarted";
    EXPECT_EQ(banner->current_animation, "selected");
    EXPECT_GT(banner->total_elapsed, 0.9f) << "the banner's shine is not restarted";
}

// Names the picture on a column's big card by its texture, so two looks can be compared as text. A
// card without a sprite sheet gives an empty string instead of a null access.
std::string card_texture(Scenario& s, std::size_t column) {
    const game::SurvivalSelectState& select = s.root().survival_select();
    const auto* sheet = select.world.get<lumora::Aseprite>(select.columns.at(column).hero);
    return sheet ? sheet->sprite.texture.text() : std::string();
}

TEST(SurvivalSelect, TheBigCardWearsTheChosenLookAndALockedOneItsHerosOwn) {
    Scenario s;
    reach_survival_select(s);
    // The screen opens on the default skin, so this texture is the hero's own look that the later
    // steps compare with.
    const std::string hammer = card_texture(s, 0);
    s.tap(Key::Down);  // the heroine, unlocked
    EXPECT_NE(card_texture(s, 0).find("sowmire_heroine"), std::string::npos) << card_texture(s, 0);
    EXPECT_FALSE(game::column_shows_padlock(s.root().survival_select(), 0));
    s.tap(Key::Down);  // the cat skin, locked: the hero's own look under a padlock
    EXPECT_EQ(card_texture(s, 0), hammer);
    EXPECT_TRUE(game::column_shows_padlock(s.root().survival_select(), 0));
    s.tap(Key::Right);  // the boxer, locked
    EXPECT_EQ(card_texture(s, 0), hammer) << "an empty column shows its hero's own look";
    EXPECT_TRUE(game::column_shows_padlock(s.root().survival_select(), 1));
    // No cursor has visited column 2: a locked hero wears the padlock even when nobody is choosing
    // it.
    EXPECT_TRUE(game::column_shows_padlock(s.root().survival_select(), 2));
}

TEST(SurvivalSelect, StartOrDetailsOnALockedHeroIsRefusedWithASound) {
    Scenario s;
    reach_survival_select(s);
    s.tap(Key::Right);  // the boxer, locked
    s.run_for(0.5);     // the move's sound ends
    for (const Key key : {Key::Z, Key::V}) {
        // Sounds are told apart by instance id, and a newer sound has a greater one. Taking the
        // newest id just before the press ties the increase to this key and not to an earlier
        // sound.
        const lumora::InstanceId before = s.newest_sound("SFX");
        // Press and a single step, rather than a tap, check that the refusal sounds on the very
        // frame of the press.
        s.press(key);
        s.step();
        EXPECT_GT(s.newest_sound("SFX"), before) << "the refusal sounds";
        s.release(key);
        // Lets this refusal's sound end before the loop tries the other key.
        s.run_for(0.5);
        EXPECT_FALSE(slot(s, 0).ready);
        EXPECT_FALSE(s.root().survival_select().details.has_value());
    }
}

TEST(SurvivalSelect, StartWaitsForEveryPresentPlayerAndTwoPlayersGetATwoPlayerStage) {
    Scenario s;
    reach_survival_select(s);
    s.tap(Key::Z);  // player 1 ready
    s.tap(Key::G);  // player 2 joins
    // Player 1 is already ready, so this press asks for the start, which is held back while player
    // 2 is still choosing.
    s.tap(Key::Z);
    EXPECT_FALSE(s.root().survival_select().starting) << "player 2 is not ready yet";

    // G is player 2's one action key: the first press joined, this one readies. A further press
    // from either player could then start the run.
    s.tap(Key::G);  // player 2 ready on the heroine
    s.write_picture(screenshots / "survival_select_ready.png");
    start_run(s);
    const game::WaveDefenseState& stage = s.root().wave_defense();
    // The picks arrive in player order, and player 2 has the heroine without moving because
    // joining put them on the next free skin.
    EXPECT_EQ(stage.players,
              (std::vector<PlayerPick>{{HeroKind::Sowmire, SkinKind::Default},
                                       {HeroKind::Sowmire, SkinKind::SowmireHeroine}}));
    EXPECT_TRUE(stage.survival);
    EXPECT_EQ(stage.stage, 0u);
    EXPECT_EQ(stage.heroes.size(), 2u);
    EXPECT_EQ(s.sounds_playing("BGM"), 1u) << "the stage starts its own music";
}

TEST(SurvivalSelect, BackUnreadiesThenLetsPlayerTwoLeaveThenReturnsToTheMenu) {
    Scenario s;
    reach_survival_select(s);
    s.tap(Key::G);
    s.tap(Key::G);
    ASSERT_TRUE(slot(s, 1).ready);
    // H is player 2's back key, as X is player 1's. The first press takes back the ready mark and
    // keeps the player in; the second makes them leave.
    s.tap(Key::H);
    EXPECT_FALSE(slot(s, 1).ready);
    EXPECT_EQ(s.root().survival_select().players.size(), 2u);
    // Keep the entity before player 2 leaves: afterwards slot 1 is gone and asking for it would
    // throw. The saved handle then shows that the cursor left the world along with its player.
    const lumora::Entity cursor = slot(s, 1).cursor;
    s.tap(Key::H);
    EXPECT_EQ(s.root().survival_select().players.size(), 1u);
    EXPECT_FALSE(s.root().survival_select().world.contains(cursor));

    // Player 1 is not ready here, so back has nothing to undo and leaves the screen.
    s.tap(Key::X);
    EXPECT_EQ(s.root().state(), ScreenState::MainMenu);
    EXPECT_EQ(s.sounds_playing("BGM"), 1u) << "the menu music plays on";
}

TEST(SurvivalSelect, DetailsPanelOpensForUnlockedHeroesAndAButtonButATurnClosesItOnceOpen) {
    Scenario s;
    reach_survival_select(s);
    s.tap(Key::V);
    ASSERT_TRUE(s.root().survival_select().details.has_value());
    // This refers to the panel held inside the optional, so it may be used only while details has
    // a value. After the closing run below, the test asks the optional itself and no longer
    // touches the panel.
    const game::CharacterDetailsWidget& panel = *s.root().survival_select().details;
    EXPECT_EQ(panel.hero(), HeroKind::Sowmire);
    EXPECT_EQ(panel.hero_name(), s.root().resources().label("sowmire_hero_name").front());
    EXPECT_EQ(panel.level_texts()[4],
              s.root().resources().label("sowmire_hero_level_descriptions")[4]);

    // Press and step are used instead of a tap so the phase can be read while the key is still
    // down.
    s.press(Key::Left);  // held through the unfolding: ignored until the panel is open
    s.step();
    EXPECT_EQ(panel.phase(), game::DetailsPanelPhase::Opening);
    s.release(Key::Left);
    s.run_for(1.0);
    ASSERT_EQ(panel.phase(), game::DetailsPanelPhase::Open);
    s.write_picture(screenshots / "character_details.png");
    // Key down would also move the skin cursor on the select screen, which is why the skin is
    // checked once the panel has gone.
    s.press(Key::Down);  // left and right turn it to How to play; the rest close it
    s.step();
    EXPECT_EQ(panel.phase(), game::DetailsPanelPhase::Closing);
    s.release(Key::Down);
    s.run_for(1.0);
    EXPECT_FALSE(s.root().survival_select().details.has_value());
    EXPECT_EQ(slot(s, 0).skin_cursor, 0u) << "the closing press belonged to the panel";

    s.tap(Key::Right);  // the boxing hero, locked: no panel
    s.tap(Key::V);
    EXPECT_FALSE(s.root().survival_select().details.has_value());
}

// Builds a save with the rows in the order given, unsorted. Each row gets stored wave 3, which the
// leaderboard shows as 04, and one player with the default pick.
game::SaveData save_with_scores(std::initializer_list<std::pair<const char*, std::uint32_t>> rows) {
    game::SaveData save;
    for (const auto& [name, score] : rows) {
        save.leaderboard.push_back(
            {.name = name, .wave = 3, .score = score, .players = {PlayerPick{}}});
    }
    return save;
}

// The whole road: a Spanish name typed after a lost run lands on disk after the older
// entry of the same score, and shows on the leaderboard after a restart.
TEST(Leaderboard, NameTypedAfterALostRunIsSavedInOrderAndShownAfterARestart) {
    // The rows go in with the lower score first, so the order read back at the end also shows that
    // the list is sorted by score.
    Scenario s(game::encode_save_data(save_with_scores({{"OLDER", 0}, {"TOPS!", 900}})));
    s.run_for(2.05);
    tap_times(s, Key::Down, 2);
    s.tap(Key::Z);  // options
    s.run_for(0.5);
    tap_times(s, Key::Down, 4);  // the language row
    // Spanish is chosen for its on-screen keyboard, which has the letter Ñ that the name needs.
    s.tap(Key::Right);
    ASSERT_EQ(s.root().resources().current_language(), "Español");
    s.tap(Key::X);
    s.run_for(0.5);
    // The menu comes back with its cursor still on options, the third entry, so two steps up reach
    // the first one again.
    tap_times(s, Key::Up, 2);
    s.tap(Key::Z);
    ASSERT_EQ(s.root().state(), ScreenState::SurvivalSelect);
    // This tap readies player 1; start_run sends the second one that starts.
    s.tap(Key::Z);
    start_run(s);
    lose_stage(s);
    EXPECT_EQ(s.sounds_playing("BGM"), 1u);
    s.write_picture(screenshots / "game_over.png");

    s.tap(Key::Z);  // save score
    ASSERT_EQ(s.root().state(), ScreenState::Leaderboard);
    const game::LeaderboardState& board = s.root().leaderboard();
    EXPECT_EQ(board.name, "AAAAA");
    tap_times(s, Key::Up, 14);  // from the first key on to the 15th
    // The keyboard index goes from 0 to 14, the 15th letter of the Spanish alphabet, Ñ. It is two
    // bytes in UTF-8, C3 91. The literal is split because A is a hex digit and would otherwise be
    // read as part of the escape.
    EXPECT_EQ(board.name,
              "\xC3\x91"
              "AAAA");
    // On the second character the keyboard stands on that character's own A, index 0, so one step
    // down wraps to the last key. Going left again must bring back index 14.
    s.tap(Key::Right);
    s.tap(Key::Down);  // below the first key: the last, a space
    s.tap(Key::Left);
    EXPECT_EQ(board.keyboard_index, 14u) << "the cursor's key follows the character under it";
    // Z accepts a character and moves on: four taps go from position 0 to 4, the last of the five,
    // and the next Z enters the name.
    tap_times(s, Key::Z, 4);
    EXPECT_EQ(board.name_cursor, 4u);
    s.write_picture(screenshots / "leaderboard_entry.png");
    s.tap(Key::Z);
    EXPECT_EQ(board.mode, game::LeaderboardMode::Ranked) << "the run's rank shows first";
    // A press during the rank display ends it early instead of waiting for it to time out.
    s.tap(Key::Z);
    EXPECT_EQ(s.root().state(), ScreenState::SurvivalSelect);

    // No split is needed here, as the space ends the hex escape.
    const std::string typed = "\xC3\x91 AAA";
    auto saved = game::decode_save_data(read_bytes(s.save_path()));
    ASSERT_TRUE(saved) << saved.error().message;
    ASSERT_EQ(saved->leaderboard.size(), 3u);
    EXPECT_EQ(saved->leaderboard[0].name, "TOPS!");
    EXPECT_EQ(saved->leaderboard[1].name, "OLDER");
    // The lost run scored 0, the same as OLDER. Equal scores keep the earlier entry first, so the
    // new one lands third.
    EXPECT_EQ(saved->leaderboard[2].name, typed);
    EXPECT_EQ(saved->leaderboard[2].players, std::vector<PlayerPick>{PlayerPick{}});
    EXPECT_EQ(saved->leaderboard[2].extra, 0u);

    // A second game started from the bytes on disk shares no memory with the first, so what it
    // shows must have come through the save file.
    Scenario restarted(read_bytes(s.save_path()));
    reach_survival_select(restarted);
    restarted.tap(Key::C);
    ASSERT_EQ(restarted.root().state(), ScreenState::Leaderboard);
    const std::vector<std::string> shown = world_texts(restarted.root().leaderboard().world);
    EXPECT_NE(std::find(shown.begin(), shown.end(), typed), shown.end());
}

// Players 1 and 2 ready on the hammer hero's first two looks, and the stage begins.
void start_two_player_run(Scenario& s) {
    reach_survival_select(s);
    // The order matters: G joins, Z readies player 1 and the second G readies player 2. Both must
    // be ready before start_run sends its Z.
    s.tap(Key::G);
    s.tap(Key::Z);
    s.tap(Key::G);
    start_run(s);
}

TEST(GameOver, TwoFallenHeroesTauntsAfterFiveSecondsAndTryAgainReplaysTheSamePicks) {
    Scenario s;
    start_two_player_run(s);
    // A copy, not a reference, because it is compared after the lost stage has been replaced by a
    // new one.
    const std::vector<PlayerPick> picks = s.root().wave_defense().players;
    lose_stage(s);

    std::vector<float> hero_x;
    // Visits only entities that have both a sprite and a position. The exact two-element result
    // also shows that nothing else on this screen is drawn from a sprite sheet with a position.
    s.root().game_over().world.each<lumora::Aseprite, lumora::Position>(
        [&](lumora::Entity, const lumora::Aseprite& sheet, const lumora::Position& at) {
            EXPECT_EQ(sheet.current_animation, "game_over_hover");
            hero_x.push_back(at.x);
        });
    EXPECT_EQ(hero_x, (std::vector<float>{-24.0f, 24.0f}));

    int frames = 1;  // the entering frame's update was the stage's
    // The world has no labels until the first taunt, so the first text to appear marks the moment.
    // The limit of 600 frames, 10 seconds, stops the wait if none comes.
    while (world_texts(s.root().game_over().world).empty() && frames < 600) {
        s.step();
        ++frames;
    }
    // Five seconds are 300 frames; the margin of 2.5 frames accepts 298 to 302.
    EXPECT_NEAR(frames / 60.0, 5.0, 2.5 / 60.0) << "the first taunt comes 5 s in";

    // One step down from the first entry, save score, to the second, try again, which player 2
    // also confirms with their own action key.
    s.tap(Key::S);  // player 2 moves the cursor too
    s.tap(Key::G);
    ASSERT_EQ(s.root().state(), ScreenState::WaveDefense);
    EXPECT_EQ(s.root().wave_defense().players, picks);
    EXPECT_TRUE(s.root().wave_defense().survival);
    EXPECT_EQ(s.root().wave_defense().stage, 0u);
}

TEST(GameOver, QuitAsksOnceBeforeClosingTheGame) {
    Scenario s;
    reach_survival_select(s);
    s.tap(Key::Z);  // ready
    start_run(s);
    lose_stage(s);
    tap_times(s, Key::Down, 3);
    ASSERT_EQ(s.root().game_over().cursor_index, 3u);
    s.tap(Key::Z);
    // step returns true while the game goes on and false once it is to close.
    EXPECT_TRUE(s.step()) << "the first press only asks";
    EXPECT_TRUE(s.root().game_over().quit_asked);
    s.write_picture(screenshots / "game_over_quit.png");
    s.tap(Key::Up);  // changing one's mind withdraws the question
    EXPECT_FALSE(s.root().game_over().quit_asked);
    // Back on quit, the question has to be asked afresh: the next tap asks, and the press after it
    // confirms. That last one is a press and a step, so the test can read the return value of the
    // very frame that closes the game.
    s.tap(Key::Down);
    s.tap(Key::Z);
    s.press(Key::Z);
    EXPECT_FALSE(s.step()) << "the second press closes the game";
}

TEST(GameOver, TauntsRiseBetweenTheHeroesHeadsAndTheWaveLine) {
    Scenario s;
    reach_survival_select(s);
    s.tap(Key::Z);  // ready
    start_run(s);
    lose_stage(s);
    std::vector<float> tops;
    // Twenty seconds are enough for the first taunt, due after five, and leave time for more.
    // Positions are taken on every frame, so the whole rise is checked and not just where a taunt
    // starts.
    for (int frame = 0; frame < 20 * 60; ++frame) {
        s.step();
        s.root().game_over().world.each<lumora::Label, lumora::Position>(
            [&](lumora::Entity, const lumora::Label&, const lumora::Position& at) {
                tops.push_back(at.y);
            });
    }
    // This must stop the test when no taunt came, since the smallest and largest of an empty list
    // cannot be read.
    ASSERT_FALSE(tops.empty());
    // Heights grow upwards here, so the lowest height found must clear the stars and the highest
    // must stay below the wave line.
    EXPECT_GE(*std::min_element(tops.begin(), tops.end()), 20.0f) << "over the stars (y 8)";
    EXPECT_LE(*std::max_element(tops.begin(), tops.end()), 52.0f) << "under the wave line";
}

TEST(Leaderboard, ViewOfAThousandEntriesLoadsAndScrollsWithinTheList) {
    game::SaveData save;
    // Adding 1000 and dropping the first digit pads the number to three places: 7 becomes 1007,
    // then R007. The scores are scrambled, 0, 7919, 15838 and so on, wrapping at 100000, so the
    // saved list is out of order, and no two are equal.
    for (std::uint32_t i = 0; i < 1000; ++i) {
        save.leaderboard.push_back({.name = "R" + std::to_string(1000 + i).substr(1),
                                    .wave = i % 40,
                                    .score = (i * 7919u) % 100000u,
                                    .players = {PlayerPick{}}});
    }
    Scenario s(game::encode_save_data(save));
    reach_survival_select(s);
    ASSERT_EQ(s.root().save_data().leaderboard.size(), 1000u);
    s.tap(Key::C);
    ASSERT_EQ(s.root().state(), ScreenState::Leaderboard);
    const game::LeaderboardState& board = s.root().leaderboard();
    ASSERT_EQ(board.entries.size(), 1000u);
    EXPECT_TRUE(std::is_sorted(board.entries.begin(), board.entries.end(),
                               [](const auto& a, const auto& b) { return a.score > b.score; }));
    // Labels are made for the whole list, not just for the rows in view.
    EXPECT_EQ(world_texts(board.world).size(), 4u * 1000u) << "rank, name, wave and score";

    s.tap(Key::Up);
    EXPECT_EQ(game::leaderboard_scroll(board), 0.0f) << "the top of the list is the limit";
    tap_times(s, Key::Down, 3);
    // Each step down moves the list by 25, and scrolling down is negative: three steps give -75.
    EXPECT_EQ(game::leaderboard_scroll(board), -75.0f);
    s.write_picture(screenshots / "leaderboard.png");
    // Three steps return to 0 and the fourth must be stopped by the top of the list.
    tap_times(s, Key::Up, 4);
    EXPECT_EQ(game::leaderboard_scroll(board), 0.0f);

    s.tap(Key::X);
    EXPECT_EQ(s.root().state(), ScreenState::SurvivalSelect);
}

// The stored wave counts from 0; players read it from 1, as the HUD shows it in the stage.
TEST(GameOver, WaveReachedReadsAsTheHudCountedItAndSoDoesTheLeaderboard) {
    Scenario s;
    reach_survival_select(s);
    s.tap(Key::Z);  // ready
    start_run(s);
    ASSERT_EQ(s.root().wave_defense().wave, 0u);
    lose_stage(s);
    EXPECT_EQ(game::game_over_wave_line(s.root().game_over()), "Wave 01");

    game::SaveData save = save_with_scores({{"FIRST", 10}});
    // The largest 64-bit value is the hard case: adding 1 for display in the same type would wrap
    // round to 0.
    save.leaderboard.push_back({.name = "HUGE!",
                                .wave = std::numeric_limits<std::uint64_t>::max(),
                                .score = 5,
                                .players = {PlayerPick{}}});
    Scenario viewing(game::encode_save_data(save));
    reach_survival_select(viewing);
    viewing.tap(Key::C);
    const std::vector<std::string> shown = world_texts(viewing.root().leaderboard().world);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "04"), shown.end()) << "stored wave 3";
    // 03 would mean that the stored wave was shown without adding 1.
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "03"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "99999+"), shown.end())
        << "the largest stored wave keeps to its column, and does not wrap to 00";
    // This is the stored maximum plus 1, a number that no longer fits in 64 bits, so the text
    // cannot come from a plain 64-bit addition.
    EXPECT_EQ(game::shown_wave(std::numeric_limits<std::uint64_t>::max(), 2),
              "18446744073709551616");
}

// Name entry starts on the letter it shows; up moves on to the next one.
TEST(Leaderboard, NameEntryStartsOnTheLetterShownAndBackLeavesWithoutSaving) {
    Scenario s(game::encode_save_data(save_with_scores({{"OLDER", 50}})));
    reach_survival_select(s);
    s.tap(Key::Z);  // ready
    start_run(s);
    lose_stage(s);
    s.tap(Key::Z);  // save score
    ASSERT_EQ(s.root().state(), ScreenState::Leaderboard);
    const game::LeaderboardState& board = s.root().leaderboard();
    EXPECT_EQ(board.name, "AAAAA");
    EXPECT_EQ(board.keyboard_index, 0u);
    s.tap(Key::Up);
    EXPECT_EQ(board.name, "BAAAA");
    // Moving to the second character first shows that back leaves the screen from there as well,
    // instead of stepping to the previous character.
    s.tap(Key::Right);
    s.tap(Key::X);
    EXPECT_EQ(s.root().state(), ScreenState::SurvivalSelect);
    ASSERT_EQ(s.root().save_data().leaderboard.size(), 1u) << "nothing was saved";
    // The file is read as well as the list in memory, so an entry written to disk alone would also
    // be caught.
    auto saved = game::decode_save_data(read_bytes(s.save_path()));
    ASSERT_TRUE(saved) << saved.error().message;
    EXPECT_EQ(saved->leaderboard.size(), 1u);
}

// A label counts as lit when its colour is anything but white. The texts keep the order in which
// the world visits them, and the ranked test expects rank, name, wave, score.
std::vector<std::string> lit_texts(const lumora::World& world) {
    std::vector<std::string> texts;
    world.each<lumora::Label>([&](lumora::Entity, const lumora::Label& label) {
        if (label.color != lumora::white) texts.push_back(label.text);
    });
    return texts;
}

// Entered, the run's row is shown lit at its rank, scrolled into view, before the select.
TEST(Leaderboard, TheEnteredRunShowsItsRankLitBeforeTheSelectScreenComes) {
    game::SaveData save;
    // Twelve entries score 100 to 111, all above the run's 0 points, so the run must come 13th.
    for (std::uint32_t i = 0; i < 12; ++i) {
        save.leaderboard.push_back({.name = "TOP" + std::to_string(10 + i),
                                    .wave = 2,
                                    .score = 100 + i,
                                    .players = {PlayerPick{}}});
    }
    Scenario s(game::encode_save_data(save));
    reach_survival_select(s);
    s.tap(Key::Z);  // ready
    start_run(s);
    lose_stage(s);
    s.tap(Key::Z);  // save score, 0 points: the last of 13
    // One press for each of the five letters; the fifth enters the name and switches to the ranked
    // view.
    tap_times(s, Key::Z, 5);
    ASSERT_EQ(s.root().state(), ScreenState::Leaderboard);
    const game::LeaderboardState& board = s.root().leaderboard();
    EXPECT_EQ(board.mode, game::LeaderboardMode::Ranked);
    // The row counts from 0 and the label from 1, so row 12 reads "13.".
    ASSERT_EQ(board.ranked_row, std::optional<std::size_t>{12});
    EXPECT_EQ(lit_texts(board.world),
              (std::vector<std::string>{"13.", "AAAAA", "01", "0000000000"}));
    EXPECT_LT(game::leaderboard_scroll(board), -150.0f) << "scrolled down to the 13th row";
    // Being lit is not enough, so the labels of the run's row must also be marked visible after
    // the scroll.
    board.world.each<lumora::Label>([&](lumora::Entity, const lumora::Label& label) {
        if (label.color != lumora::white) {
            EXPECT_TRUE(label.visible) << label.text;
        }
    });
    s.write_picture(screenshots / "leaderboard_ranked.png");
    // The two waits stand on either side of the time limit: half a second before it the rank is
    // still up, and a tenth of a second past it the select screen has come.
    s.run_for(game::rank_showing_time - 0.5);
    EXPECT_EQ(s.root().state(), ScreenState::Leaderboard);
    s.run_for(0.6);
    EXPECT_EQ(s.root().state(), ScreenState::SurvivalSelect);
}

TEST(Leaderboard, LongNamesAndHugeWavesKeepToTheirColumns) {
    EXPECT_EQ(game::name_column_text("SHORT"), "SHORT");
    EXPECT_EQ(game::name_column_text("\xC3\x91"
                                     "AME"),
              "\xC3\x91"
              "AME");
    // A name that is too long keeps four letters and gets an ellipsis, one character of three
    // bytes, so it fills five places.
    EXPECT_EQ(game::name_column_text("AVERYLONGNAME"), "AVER\xE2\x80\xA6");
    EXPECT_EQ(game::wave_column_text(0), "01");
    EXPECT_EQ(game::wave_column_text(99997), "99998");
    // Stored 99999 would read as 100000, one digit too many, so the column shows its cap with a
    // plus sign.
    EXPECT_EQ(game::wave_column_text(99999), "99999+");
    EXPECT_EQ(game::wave_column_text(std::numeric_limits<std::uint64_t>::max()), "99999+");
}

TEST(Leaderboard, TwoHeroesOfTheRunStandOnTheScreenDuringTheNameEntry) {
    Scenario s;
    start_two_player_run(s);
    lose_stage(s);
    s.tap(Key::Z);
    ASSERT_EQ(s.root().state(), ScreenState::Leaderboard);
    std::vector<float> hero_x;
    // During name entry the heroes are the only entities with both a sprite and a position,
    // standing 24 apart.
    s.root().leaderboard().world.each<lumora::Aseprite, lumora::Position>(
        [&](lumora::Entity, const lumora::Aseprite&, const lumora::Position& at) {
            hero_x.push_back(at.x);
        });
    EXPECT_EQ(hero_x, (std::vector<float>{80.0f, 104.0f}));
    s.write_picture(screenshots / "leaderboard_entry_two_players.png");
}

TEST(Leaderboard, AOneRowListDoesNotScroll) {
    // One row fits without scrolling, so the usual step of 25 must be refused and the list must
    // stay at 0.
    Scenario s(game::encode_save_data(save_with_scores({{"SOLO ", 10}})));
    reach_survival_select(s);
    s.tap(Key::C);
    s.tap(Key::Down);  // -25 lies below the row at y 16 and the origin
    EXPECT_EQ(game::leaderboard_scroll(s.root().leaderboard()), 0.0f);
}

}  // namespace
