// The story cards as a player meets them: pictures fading in, pans, lines typed out and
// skipped, the resting music taking over, and each chapter handing over to what follows.

#include "states/story_card_screen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "content_loading.hpp"
#include "lumora/aseprite.hpp"
#include "lumora/label.hpp"
#include "support/scenario.hpp"
#include "support/stage_harness.hpp"  // keys()
#include "support/story_harness.hpp"

namespace {

using game::AnimatedActor;
using game::CameraScroll;
using game::ScreenChange;
using game::StaticActor;
using game::StoryCardActor;
using game::StoryCardSet;
using game::StoryPhase;
using game::TextOnlyActor;
using lumora::Key;
using test_support::StoryHarness;

namespace screen_change = game::screen_change;

const std::filesystem::path screenshots(SRV_SCREENSHOT_DIR);

// A frame in which Z goes down. Steps without it stand for the key being up again.
const lumora::InputSnapshot confirm = test_support::keys({}, {Key::Z});

const StaticActor village{"story/village_dawn.png"};
// The last value asks for the animation to loop, which the first test reads back from the sheet.
const AnimatedActor running_hero{"heroes/sowmire_hero.png", "heroes/sowmire_hero.json", "run_right",
                                 true};

// The chapter's set replaced by the test's own actors, with lines of its own under "test_".
void set_chapter(StoryHarness& h, std::string_view set_name, std::vector<StoryCardActor> stack,
                 std::optional<std::string> bgm = std::nullopt) {
    // Replaces the set if the name is already there. It has to run before h.enter(), which starts
    // the chapter from the set; chapter 0 is the one that plays "brave_first_step".
    h.resources().story_card_scenes.insert_or_assign(
        std::string(set_name), StoryCardSet{.bgm = std::move(bgm), .stack = std::move(stack)});
}

void add_lines(StoryHarness& h, const std::string& key, std::vector<std::string> lines) {
    for (game::LanguageLabels& language : h.resources().labels) {
        // Every language gets the same lines, so the tests do not depend on the one chosen. The
        // lines are copied rather than moved, or the second language would be left with none.
        language.texts.insert_or_assign(key, lines);
    }
}

// Null stands for a text box that is not open. Tests that follow the pointer without a check rely
// on having brought the story to a line first.
const lumora::Label* text_label(StoryHarness& h) {
    return h.world().get<lumora::Label>(h.story().text_label);
}

const lumora::Sprite* text_cursor(StoryHarness& h) {
    return h.world().get<lumora::Sprite>(h.story().text_cursor);
}

// Empty as long as the world has no camera, which is how the pan test sees that the pan has not
// begun.
std::optional<lumora::Position> camera_at(StoryHarness& h) {
    std::optional<lumora::Position> found;
    h.world().each<lumora::Camera, lumora::Position>(
        [&](lumora::Entity, const lumora::Camera&, const lumora::Position& at) { found = at; });
    return found;
}

// Runs frames until the clock has moved by `seconds` (within one frame), pressing nothing.
void run_for(StoryHarness& h, double seconds) {
    // The small subtraction keeps rounding noise from adding a frame: 0.3 s is 18 frames at 60 a
    // second, and a quotient a hair above 18 would otherwise be rounded up to 19.
    const int frames = static_cast<int>(std::ceil(seconds / StoryHarness::frame - 1e-6));
    for (int i = 0; i < frames; ++i) h.step();
}

TEST(StoryCards, EachActorTypeShowsItsOwnKindOfPicture) {
    struct Case {
        const char* what;
        game::ActorType type;
        bool sprite;
        bool sheet;
        StoryPhase phase_at_entry;
    };
    const std::vector<Case> cases = {
        {"a still picture, fading in from nothing", village, true, false, StoryPhase::Showing},
        {"an animation, playing its tag", running_hero, false, true, StoryPhase::Showing},
        {"text only: no picture, typing at once", TextOnlyActor{}, false, false, StoryPhase::Text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoryHarness h;
        add_lines(h, "test_lines", {"Hello"});
        // A position off the middle, so that a picture left at the default place would be noticed.
        set_chapter(h, "brave_first_step",
                    {{.actor_type = c.type, .position = {12, -8}, .textlines_name = "test_lines"}});
        h.enter(0);
        EXPECT_EQ(h.story().phase, c.phase_at_entry);
        // A picture entity is expected exactly when the case names a sprite or a sheet; text alone
        // leaves the optional empty.
        EXPECT_EQ(h.story().current_picture.has_value(), c.sprite || c.sheet);
        if (h.story().current_picture) {
            const lumora::Entity picture = *h.story().current_picture;
            EXPECT_EQ(*h.world().get<lumora::Position>(picture), (lumora::Position{12, -8}));
            const lumora::Sprite* sprite = h.world().get<lumora::Sprite>(picture);
            const lumora::Aseprite* sheet = h.world().get<lumora::Aseprite>(picture);
            // These two stop the test on a mismatch, so the pointers can be followed below.
            ASSERT_EQ(sprite != nullptr, c.sprite);
            ASSERT_EQ(sheet != nullptr, c.sheet);
            if (sprite) {
                EXPECT_EQ(sprite->color.a, 0);
            }
            if (sheet) {
                EXPECT_EQ(sheet->current_animation, "run_right");
                EXPECT_TRUE(sheet->looping);
            }
        } else {
            ASSERT_NE(text_label(h), nullptr) << "the text box opens at once";
            EXPECT_EQ(text_label(h)->text, "Hello");
            EXPECT_EQ(text_label(h)->visible_characters, 0);
        }
    }
}

TEST(StoryCards, PicturesFadeInByStepsAndLayerOverTheOnesBefore) {
    StoryHarness h;
    set_chapter(h, "brave_first_step",
                {{.actor_type = village, .position = {0, 0}},
                 {.actor_type = running_hero, .position = {0, 0}},
                 {.actor_type = village, .position = {0, 0}}});
    h.enter(0);
    const lumora::Entity first = *h.story().current_picture;
    const auto alpha = [&] { return h.world().get<lumora::Sprite>(first)->color.a; };
    // (clock after entry, alpha): each step holds for 0.32 s.
    const std::vector<std::pair<float, int>> steps = {{0.31f, 0},   {0.33f, 75},  {0.63f, 75},
                                                      {0.65f, 150}, {0.97f, 200}, {1.29f, 255}};
    float at = 0.0f;
    for (const auto& [t, expected] : steps) {
        // The table holds times since entry while a step takes a duration, hence the difference
        // from the last time reached. From 0.33 to 0.63, for example, the step is 0.30 s.
        h.step({}, t - at);
        at = t;
        EXPECT_EQ(alpha(), expected) << "at " << t << " s";
    }
    // Brings the clock to 2.09 s, just short of the card's 2.1 s. The 0.02 s that follow carry it
    // past.
    h.step({}, 2.09f - at);
    EXPECT_EQ(h.story().current_picture, first) << "a card stays 2.1 s";
    h.step({}, 0.02f);
    const lumora::Entity second = *h.story().current_picture;
    ASSERT_NE(second, first);
    EXPECT_TRUE(h.world().contains(first)) << "the earlier picture stays under the new one";
    const lumora::Aseprite* sheet = h.world().get<lumora::Aseprite>(second);
    EXPECT_EQ(sheet->color.a, 255) << "a sheet is never faded";
    EXPECT_GT(sheet->z_index, h.world().get<lumora::Sprite>(first)->z_index);
    // Longer than one card's stay, so the third picture is up and must in turn lie above the
    // sheet.
    h.step({}, 2.2f);
    EXPECT_GT(h.world().get<lumora::Sprite>(*h.story().current_picture)->z_index, sheet->z_index);
}

// The pan waits for its delay, starts a camera at its start and stops on its end the first
// frame it comes within 3 px; the next actor's text box then sits under the camera.
TEST(StoryCards, PanWaitsForItsDelayAndEndsOnItsEndWithin3Pixels) {
    StoryHarness h;
    add_lines(h, "test_lines", {"There"});
    // At 60 px a second and 60 frames a second the 100 px take about a hundred frames, well within
    // the loop's limit of 200.
    const CameraScroll pan{.delay = 0.5f,
                           .start_pos = lumora::Vec2{0, 0},
                           .end_pos = lumora::Vec2{100, 0},
                           .scroll_speed = 60.0f};  // a pixel a frame
    set_chapter(
        h, "brave_first_step",
        {{.actor_type = village, .position = {100, 0}, .camera_scroll = pan},
         {.actor_type = TextOnlyActor{}, .position = {0, 0}, .textlines_name = "test_lines"}});
    h.enter(0);
    // 2.12 s is rounded up to 128 frames, just past the card's 2.1 s. The 0.45 s after it stay
    // below the pan's delay of 0.5 s, even with the frames already spent beyond the card.
    run_for(h, 2.12);
    ASSERT_EQ(h.story().phase, StoryPhase::Text);
    run_for(h, 0.45);
    EXPECT_FALSE(camera_at(h)) << "no camera before the delay is over";

    float last_x = 0.0f;
    for (int frame = 0; frame < 200 && h.story().scroll; ++frame) {
        h.step();
        // The delay counts down, and as long as it is above zero there must be no camera.
        if (h.story().scroll && h.story().scroll->delay > 0.0f) {
            EXPECT_FALSE(camera_at(h));
            continue;
        }
        ASSERT_TRUE(camera_at(h));
        if (h.story().scroll) {
            // pan_position keeps the exact place while the camera shows it rounded. At 96 there
            // are 4 px to go and the pan continues; at 97 the distance is 3, so the camera jumps
            // to 100 and the scroll is dropped.
            EXPECT_GT(100.0f - h.story().pan_position->x, 3.0f) << "still panning within 3 px";
            EXPECT_EQ(camera_at(h)->x, std::round(camera_at(h)->x)) << "on whole pixels";
            last_x = camera_at(h)->x;
        }
    }
    EXPECT_FALSE(h.story().scroll);
    EXPECT_EQ(*camera_at(h), (lumora::Position{100, 0}));
    EXPECT_GE(last_x, 96.0f) << "a pixel a frame up to 4 px short, then the snap";

    // No lines of its own: the pan's actor gives way to the text-only one.
    ASSERT_NE(text_label(h), nullptr);
    EXPECT_EQ(text_label(h)->text, "There");
    // The three places are offsets from the camera at (100, 0): the box at (0, -114), the label at
    // (-16, -74) and the cursor at (96, -104). Placed without the camera, they would sit 100 px
    // too far left.
    EXPECT_EQ(*h.world().get<lumora::Position>(h.story().text_box), (lumora::Position{100, -114}));
    EXPECT_EQ(*h.world().get<lumora::Position>(h.story().text_label), (lumora::Position{84, -74}));
    EXPECT_EQ(*h.world().get<lumora::Position>(h.story().text_cursor),
              (lumora::Position{196, -104}));
}

// A line of 12 characters types one a tenth of a second; the first press shows it whole
// with one accept sound, the second moves on, and the cursor shows only in between.
TEST(StoryCards, LinesTypeOutAndTwoPressesShowThenMoveOn) {
    StoryHarness h;
    // The second line has 5 characters but 6 bytes in UTF-8, so it tells counting by characters
    // from counting by bytes.
    add_lines(h, "test_lines", {"Twelve chars", "Señor"});
    set_chapter(
        h, "brave_first_step",
        {{.actor_type = TextOnlyActor{}, .position = {0, 0}, .textlines_name = "test_lines"}});
    h.enter(0);
    run_for(h, 0.3);
    EXPECT_EQ(text_label(h)->visible_characters, 3);
    EXPECT_FALSE(text_cursor(h)->visible);

    h.step(confirm);
    EXPECT_EQ(text_label(h)->visible_characters, 12) << "the first press shows the line whole";
    EXPECT_FALSE(text_cursor(h)->visible) << "and does nothing else that frame";
    // The cursor appears a frame after the line is complete, so a step without a press is needed
    // before looking at it.
    h.step();
    EXPECT_TRUE(text_cursor(h)->visible);
    EXPECT_EQ(text_label(h)->text, "Twelve chars") << "the line waits for the second press";

    h.step(confirm);
    EXPECT_EQ(text_label(h)->text, "Señor");
    EXPECT_EQ(text_label(h)->visible_characters, 0);
    EXPECT_FALSE(text_cursor(h)->visible);
    // 0.45 s lets four characters out at one each tenth of a second. The 0.05 s that follow bring
    // the fifth, and with it the cursor.
    run_for(h, 0.45);
    EXPECT_EQ(text_label(h)->visible_characters, 4) << "characters, not bytes";
    EXPECT_FALSE(text_cursor(h)->visible);
    run_for(h, 0.05);
    EXPECT_EQ(text_label(h)->visible_characters, 5);
    EXPECT_TRUE(text_cursor(h)->visible);

    // Enter and the pad's start button advance too.
    h.step(test_support::keys({}, {Key::Enter}));
    // Nothing is left in the stack, so moving on from this line starts the fade and takes the box
    // and its label out of the world.
    EXPECT_EQ(h.story().phase, StoryPhase::FadingOut) << "the last line of the last actor";
    EXPECT_FALSE(h.world().contains(h.story().text_box));
    EXPECT_FALSE(h.world().contains(h.story().text_label));
}

TEST(StoryCards, OtherKeysDoNotAdvance) {
    StoryHarness h;
    add_lines(h, "test_lines", {"Hi"});
    set_chapter(
        h, "brave_first_step",
        {{.actor_type = TextOnlyActor{}, .position = {0, 0}, .textlines_name = "test_lines"}});
    h.enter(0);
    const std::vector<Key> others = {Key::X, Key::Escape, Key::G, Key::Up, Key::C};
    // Five keys take five frames, about 0.08 s, which is less than the tenth of a second for the
    // first character. Anything visible now would have come from a key.
    for (Key key : others) h.step(test_support::keys({}, {key}));
    EXPECT_EQ(text_label(h)->visible_characters, 0) << "not shown whole";
    // Enough for both characters, so the line is complete and in the state where a confirming
    // press would move on.
    run_for(h, 0.3);
    for (Key key : others) h.step(test_support::keys({}, {key}));
    EXPECT_EQ(text_label(h)->text, "Hi") << "not moved on";
    EXPECT_EQ(h.story().phase, StoryPhase::Text);
}

// The heroes' resting music began 5 s before the chapter; its loop takes over in the first
// frame that is 7.27274 s past that start, not one frame earlier.
TEST(StoryCards, RestingMusicTakesOverOnTheEngineClock) {
    StoryHarness h;
    lumora::InstanceId handed = 0;
    h.with_engine([&](lumora::EngineHandle& handle) {
        // Any looping sound can stand in for the resting music here, since the takeover is
        // recognised by the instance and not by what it plays.
        handed = game::play_looping_or_die(
            handle, "BGM", game::load_sound_or_die(handle, h.resources(), "brave_first_step"));
    });
    // Five of the 7.27274 s have already gone by on the engine's clock, which leaves 2.27274 s for
    // the card.
    const double started = h.now() - 5.0;
    h.enter(3, std::pair{handed, started});
    const lumora::SoundKey rest{.path = "heroes_rest.ogg", .format = lumora::SoundFormat::Ogg};

    int frames = 0;
    while (h.story().delayed_music && frames < 600) {
        // Catches a late switch: at the start of a round that still waits, the delay must not have
        // run out. The check after the loop catches an early one, so together they fix the frame.
        ASSERT_LT(h.now() - started, game::rest_music_delay) << "switched late";
        // The loop's sound is loaded when it takes over and not ahead of time, so its presence
        // among the assets marks the switch.
        EXPECT_EQ(h.engine().assets().find_sound(rest), nullptr);
        EXPECT_EQ(h.playing("BGM"), std::vector<lumora::InstanceId>{handed});
        h.step();
        ++frames;
    }
    EXPECT_GE(h.now() - started, game::rest_music_delay);
    EXPECT_NE(h.engine().assets().find_sound(rest), nullptr);
    const std::vector<lumora::InstanceId> now_playing = h.playing("BGM");
    ASSERT_EQ(now_playing.size(), 1u);
    // One instance and a different one: the music handed over has stopped rather than playing on
    // below the new loop.
    EXPECT_NE(now_playing.front(), handed);
    // 2.27274 * 60 is 136.36, so the first whole frame at or past the delay is the 137th.
    EXPECT_EQ(frames, static_cast<int>(std::ceil(2.27274 * 60.0)));
}

// Every set emptied, so each chapter ends as it is entered: what the fade hands over to.
TEST(StoryCards, EachChapterHandsOverToWhatFollowsIt) {
    struct Case {
        std::uint64_t chapter;
        ScreenChange change;
    };
    // carried_music is left empty here because the instance is not known until the chapter has
    // been entered; it is filled in below.
    const auto stage = [](std::uint64_t n) {
        return screen_change::WaveDefense{.start_music = false,
                                          .survival = false,
                                          .stage = n,
                                          .players = {game::PlayerPick{}},
                                          .carried_music = std::nullopt,
                                          .carries_run = true};
    };
    // Chapters 0 to 2 lead to the stage of the same number and the later ones listed here to the
    // next card. Chapter 7 tells the first set again, yet it goes on to 8 and not to a stage: what
    // follows depends on the number, not on the set. Chapter 5 ends in the credits and has a test
    // of its own.
    const std::vector<Case> cases = {
        {0, stage(0)},
        {1, stage(1)},
        {2, stage(2)},
        {3, screen_change::StoryCard{.chapter = 4}},
        {4, screen_change::StoryCard{.chapter = 5}},
        {7, screen_change::StoryCard{.chapter = 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("chapter " + std::to_string(c.chapter));
        StoryHarness h;
        const std::string set(game::story_card_set_name(c.chapter));
        // The set's own music is kept while its actors are removed, because the stages have to
        // receive it.
        const std::optional<std::string> bgm = h.resources().story_card_set(set).bgm;
        set_chapter(h, set, {}, bgm);
        h.enter(c.chapter);
        EXPECT_EQ(h.story().phase, StoryPhase::FadingOut) << "an empty set ends at once";
        run_for(h, 1.59);
        EXPECT_EQ(h.story().phase, StoryPhase::FadingOut);
        const ScreenChange change = h.step({}, 0.02f);
        ScreenChange expected = c.change;
        if (auto* next = std::get_if<screen_change::WaveDefense>(&expected)) {
            next->carried_music = h.story().set_music;
            ASSERT_TRUE(bgm && h.story().set_music) << "the stages carry their chapter's music";
            // The music must still be playing when the change is handed over, or the stage would
            // be given an instance that has ended.
            EXPECT_EQ(h.playing("BGM"), std::vector<lumora::InstanceId>{*h.story().set_music});
        }
        EXPECT_EQ(change.index(), expected.index());
        if (auto* next = std::get_if<screen_change::WaveDefense>(&change)) {
            const auto& want = std::get<screen_change::WaveDefense>(expected);
            EXPECT_EQ(next->stage, want.stage);
            EXPECT_FALSE(next->start_music);
            EXPECT_FALSE(next->survival);
            EXPECT_EQ(next->players, want.players);
            EXPECT_EQ(next->carried_music, want.carried_music);
        } else if (auto* card = std::get_if<screen_change::StoryCard>(&change)) {
            EXPECT_EQ(card->chapter, std::get<screen_change::StoryCard>(expected).chapter);
            EXPECT_FALSE(card->delayed_music);
        }
    }
}

TEST(StoryCards, AChaptersMusicReplacesTheStageStingStillPlaying) {
    StoryHarness h;
    h.with_engine([&](lumora::EngineHandle& handle) {
        // Leaves a sound on the music mixer, as the end of a stage would, before the chapter
        // starts its own.
        game::play_or_die(handle, game::music_mixer,
                          game::load_sound_or_die(handle, h.resources(), "victory_sting"));
    });
    h.enter(1);
    ASSERT_TRUE(h.story().set_music);
    EXPECT_EQ(h.playing("BGM"), std::vector<lumora::InstanceId>{*h.story().set_music});
}

TEST(StoryCards, ChaptersPastTheLastTellTheFirstSetAgain) {
    EXPECT_EQ(game::story_card_set_name(0), "brave_first_step");
    EXPECT_EQ(game::story_card_set_name(5), "reincarnation_of_the_hero");
    // With chapters 0 to 5, a remainder would turn 7 into 1 and tell the second set. The expected
    // name shows that a number past the end falls back to the first.
    EXPECT_EQ(game::story_card_set_name(7), "brave_first_step");

    StoryHarness h;
    h.enter(7);
    const std::vector<StoryCardActor> first =
        h.resources().story_card_set("brave_first_step").stack;
    const auto* shown = std::get_if<StaticActor>(&first.front().actor_type);
    ASSERT_NE(shown, nullptr);
    const lumora::Sprite* picture = h.world().get<lumora::Sprite>(*h.story().current_picture);
    EXPECT_EQ(picture->texture.text(), shown->image_path);
    // The first actor has already been taken off the queue to be shown, so one fewer is waiting.
    EXPECT_EQ(h.story().queue.size(), first.size() - 1);
}

// The last chapter's cards, pressed through as a player would, roll the credits for 25 s and
// fade out to the main menu.
TEST(StoryCards, LastChapterRollsTheCreditsThenReturnsToTheMenu) {
    StoryHarness h;
    h.enter(5);
    bool press = false;
    // Presses in every other frame, so that each one counts as new and the line completed by one
    // press can be left by the next. The limit of 3600 frames, a minute of play, ends the loop if
    // the credits are not reached.
    for (int frame = 0; frame < 60 * 60 && h.story().phase != StoryPhase::Credits; ++frame) {
        h.step(press ? confirm : lumora::InputSnapshot{});
        press = !press;
    }
    ASSERT_EQ(h.story().phase, StoryPhase::Credits);
    ASSERT_TRUE(h.story().credits);
    EXPECT_FALSE(h.world().contains(h.story().text_box));
    // The credits have a world and a camera of their own, so h.world() would be the wrong place to
    // look.
    const auto camera_y = [&] {
        return h.story().credits->world.get<lumora::Position>(h.story().credits->camera)->y;
    };
    EXPECT_EQ(camera_y(), 130.0f);
    run_for(h, 24.9);
    EXPECT_EQ(h.story().phase, StoryPhase::Credits);
    // Thirty px a second for 24.9 s is 747 px, which takes the camera from 130 down to -617. The
    // tolerance of half a pixel is one frame's movement.
    EXPECT_NEAR(camera_y(), 130.0f - 30.0f * 24.9f, 0.5f);
    // Takes the credits from 24.9 to 25.1 s, past their end at 25.
    run_for(h, 0.2);
    ASSERT_EQ(h.story().phase, StoryPhase::FadingOut);
    // Starts as Stay so that the loop runs at all; it stops at the first frame that asks for
    // another screen.
    ScreenChange change = screen_change::Stay{};
    for (int frame = 0; frame < 200 && game::is_stay(change); ++frame) change = h.step();
    ASSERT_TRUE(std::holds_alternative<screen_change::MainMenu>(change));
    EXPECT_TRUE(std::get<screen_change::MainMenu>(change).restart_music);
}

// The whole of chapter 0 in the game, from the menu's story entry to the first stage, with
// the chapter's music carried into it.
TEST(StoryCards, ChapterZeroLeadsFromTheMenuIntoTheFirstStageWithItsMusic) {
    test_support::Scenario s;
    s.run_for(2.05);
    s.tap(Key::Down);  // the story entry
    s.tap(Key::Z);
    s.run_for(1.7);
    ASSERT_EQ(s.root().state(), game::ScreenState::StoryCard);
    EXPECT_EQ(s.root().story_card().chapter, 0u);
    // The loop looks at the screen before each tap, so Z is no longer pressed once the stage has
    // been seen. The limit of 200 rounds keeps a story that never ends from hanging the test.
    for (int i = 0; i < 200 && s.root().state() == game::ScreenState::StoryCard; ++i) {
        s.tap(Key::Z);
        s.run_for(0.1);
    }
    ASSERT_EQ(s.root().state(), game::ScreenState::WaveDefense);
    const game::WaveDefenseState& stage = s.root().wave_defense();
    EXPECT_EQ(stage.stage, 0u);
    EXPECT_FALSE(stage.survival);
    EXPECT_EQ(stage.players, std::vector<game::PlayerPick>{game::PlayerPick{}});
    ASSERT_TRUE(stage.music);
    // The same instance on both sides, and below it the only one on the mixer: the music was
    // neither started again nor doubled by the change of screen.
    EXPECT_EQ(stage.music, s.root().story_card().set_music);
    const auto bgm = s.engine().audio().mixer("BGM", s.engine().assets())->instances();
    EXPECT_EQ(bgm, std::vector<lumora::InstanceId>{*stage.music}) << "still the chapter's music";
}

// Pictures of every chapter to look at: the first card in, its text box with the first line
// shown, a pan halfway, the credits. The box must cover the bottom rows of the screen.
TEST(StoryCards, EveryChapterOnScreen) {
    const std::filesystem::path folder = screenshots / "story";
    for (std::uint64_t chapter = 0; chapter <= 5; ++chapter) {
        SCOPED_TRACE("chapter " + std::to_string(chapter));
        StoryHarness h;
        h.enter(chapter);
        const std::string name = "chapter_" + std::to_string(chapter);
        int shot = 0;
        const auto take = [&](const std::string& what) {
            // The counter goes up with each picture, so the files of a chapter are numbered in the
            // order they were taken, for example chapter_3_0_card.png.
            h.write_picture(folder / (name + "_" + std::to_string(shot++) + "_" + what + ".png"));
        };
        bool press = false;
        bool panned = false;
        // One more than the queue holds, because the first actor has already left it. With 3
        // waiting this starts at 4, so the first card counts as new and is pictured too.
        std::size_t actors_left = h.story().queue.size() + 1;
        for (int frame = 0; frame < 120 * 60 && h.story().phase != StoryPhase::FadingOut; ++frame) {
            const std::size_t left = h.story().queue.size();
            const bool typing = h.story().phase == StoryPhase::Text && !h.story().scroll;
            const lumora::Label* label = text_label(h);
            // At 2.0 s the picture has finished its fade, which ends at 1.28 s, and the card has
            // not yet given way at 2.1 s. Storing the new count keeps a card from being taken
            // twice.
            if (left < actors_left && h.story().card_timer >= 2.0f) {
                actors_left = left;
                take("card");
            }
            // The delay goes on counting below zero once the camera moves, so -1.5 is a second and
            // a half into the pan. One such picture is taken per chapter.
            if (h.story().scroll && h.story().scroll->delay < -1.5f && !panned) {
                take("pan");
                panned = true;
            }
            // No character visible yet means a line has just begun, which is the moment to
            // complete it with one press and take its picture.
            if (typing && label && label->visible_characters == 0) {
                h.step(confirm);  // the whole line at once
                h.step();         // and the cursor that asks for the next press
                take("text");
                const lumora::Image image = h.picture();
                // The start of the last row in the byte array. The check then reads the red byte
                // of column 128 in that row.
                const std::size_t bottom_row = (image.height - 1) * image.width * 4;
                EXPECT_EQ(image.rgba[bottom_row + 4 * 128], 0) << "the box covers the bottom";
                continue;
            }
            if (h.story().phase == StoryPhase::Credits) {
                run_for(h, 12.0);
                take("credits");
                // 12 s and 14 s make 26, more than the 25 s the credits last, so the next round
                // finds the fade and the loop ends.
                run_for(h, 14.0);
                continue;
            }
            // Presses are made in alternate frames and only while a line is open without a pan, so
            // cards and pans run their full time and can be pictured.
            h.step(typing && press ? confirm : lumora::InputSnapshot{});
            press = !press;
        }
        // Tells a chapter that ran to its end from one that merely used up the loop's 7200 rounds.
        EXPECT_EQ(h.story().phase, StoryPhase::FadingOut);
    }
}

}  // namespace
