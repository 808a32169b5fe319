// Story mode as a player meets it, start to end, played by the autoplayer on the keyboard:
// the main menu's story entry, chapter 0's cards read line by line, stages 0 and 1 with the
// cards between, stage 2 and the Grooble King's entrance, fight and fall, the flood the
// heroes fall to, chapters 3, 4 and 5, the credits and the main menu again. Once in English
// and once in Spanish, the language picked in the options panel first.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "autoplay/game_run.hpp"
#include "components/grooble_king.hpp"
#include "components/hero.hpp"
#include "lumora/label.hpp"
#include "lumora/render_components.hpp"
#include "support/king_tactics.hpp"

namespace {

using autoplay::cat;
using autoplay::GameRun;
using game::ScreenState;
using game::WavePhase;
using lumora::Key;
using test_support::PlayerControls;
using test_support::Scenario;

constexpr double chapter_limit = 5.0 * 60.0;  // seconds of game time to read a chapter
constexpr double stage_limit = 20.0 * 60.0;   // to play a stage through

// Every line a chapter types, in order, in the manifest's current language.
std::vector<std::string> chapter_lines(const game::ResourceManifest& manifest,
                                       std::uint64_t chapter) {
    std::vector<std::string> lines;
    const game::StoryCardSet set = manifest.story_card_set(game::story_card_set_name(chapter));
    for (const game::StoryCardActor& actor : set.stack) {
        if (!actor.textlines_name) continue;
        for (std::string& line : manifest.label(*actor.textlines_name)) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

// The line in the text box once it is typed out, which the cursor under it tells.
std::optional<std::string> typed_line(const game::StoryCardState& story) {
    const auto* cursor = story.world.get<lumora::Sprite>(story.text_cursor);
    const auto* label = story.world.get<lumora::Label>(story.text_label);
    if (!cursor || !cursor->visible || !label) return std::nullopt;
    return label->text;
}

std::optional<game::GroobleFinalBoss> king_of(const game::WaveDefenseState& stage) {
    std::optional<game::GroobleFinalBoss> king;
    stage.world.each<game::GroobleFinalBoss>(
        [&](lumora::Entity, const game::GroobleFinalBoss& boss) { king = boss; });
    return king;
}

// The hero's hammer on its way down.
bool hero_swinging(const game::WaveDefenseState& stage) {
    bool swinging = false;
    stage.world.each<game::Hero>([&](lumora::Entity, const game::Hero& hero) {
        swinging = swinging || hero.state == game::HeroState::Attacking;
    });
    return swinging;
}

class StoryRun {
public:
    StoryRun(GameRun& run, std::string_view language) : run_(run), language_(language) {}

    // From the main menu: the options panel's language row set to the run's language, then
    // the story entry.
    void start() {
        run_.reach_main_menu();
        const game::MainMenuState& menu = run_.root().main_menu();
        if (run_.root().resources().current_language() != language_) {
            run_.tap(Key::Down, 2);  // options
            run_.tap(Key::Z);
            run_.run_until(
                [&] {
                    return menu.options_panel &&
                           menu.options_panel->phase() == game::OptionsPanelPhase::Open;
                },
                2.0, "the options panel to unfold");
            while (menu.options_panel->row_cursor() !=
                   static_cast<std::uint8_t>(game::OptionsRow::Language)) {
                run_.tap(Key::Down);
            }
            for (std::size_t n = 0; run_.root().resources().current_language() != language_; ++n) {
                if (n > run_.root().resources().languages().size()) {
                    run_.fail(cat("no language \"", language_, "\" in the options"));
                }
                run_.tap(Key::Right);
            }
            run_.screenshot("options");
            run_.tap(Key::X);
            run_.run_until([&] { return !menu.options_panel; }, 2.0, "the options panel to close");
            run_.note(cat("language ", language_));
        }
        while (menu.cursor_index > 1) run_.tap(Key::Up);
        while (menu.cursor_index < 1) run_.tap(Key::Down);
        run_.tap(Key::Z);  // story
        run_.run_until([&] { return run_.root().state() == ScreenState::StoryCard; }, 5.0,
                       "the first story card");
    }

    // A chapter's cards read as a player reads them: confirm once each line is typed out.
    // Every line the chapter holds must show, in order and in the run's language.
    void read_chapter(std::uint64_t chapter, bool shot) {
        run_.expect(ScreenState::StoryCard, cat("before chapter ", chapter));
        const game::StoryCardState& story = run_.root().story_card();
        run_.expect(story.chapter == chapter, cat("chapter ", chapter, " on the cards"));
        const std::vector<std::string> expected = chapter_lines(run_.root().resources(), chapter);
        std::vector<std::string> shown;
        const auto limit = static_cast<std::uint64_t>(chapter_limit / GameRun::frame);
        for (std::uint64_t i = 0;
             run_.root().state() == ScreenState::StoryCard && story.chapter == chapter &&
             story.phase != game::StoryPhase::Credits;
             ++i) {
            if (i == limit) run_.fail(cat("chapter ", chapter, " did not end"));
            if (const std::optional<std::string> line = typed_line(story)) {
                shown.push_back(*line);
                if (shot && shown.size() == 1) run_.screenshot(cat("chapter_", chapter, "_card"));
                run_.tap(Key::Z);
            } else {
                run_.step();
            }
        }
        run_.note(cat("chapter ", chapter, ": ", shown.size(), " lines read"));
        game::ResourceManifest english = run_.root().resources();
        english.language_cursor = 0;  // the first language of the file
        if (language_ != english.current_language() && shown == chapter_lines(english, chapter)) {
            run_.fail(cat("chapter ", chapter, " to show other lines than in ",
                          english.current_language()));
        }
        if (shown != expected) {
            run_.fail(cat("chapter ", chapter, " to show its ", expected.size(), " lines in ",
                          language_, ", first \"", expected.empty() ? "" : expected.front(),
                          "\"; it showed ", shown.size(), ", first \"",
                          shown.empty() ? "" : shown.front(), "\""));
        }
    }

    // A story stage played through by the autoplayer until it hands over.
    void play_stage(std::uint64_t stage_index) {
        run_.expect(ScreenState::WaveDefense, cat("before stage ", stage_index));
        const game::WaveDefenseState& stage = run_.root().wave_defense();
        run_.expect(stage.stage == stage_index && !stage.survival,
                    cat("story stage ", stage_index));
        bool shot = false;
        const auto limit = static_cast<std::uint64_t>(stage_limit / GameRun::frame);
        for (std::uint64_t i = 0; run_.root().state() == ScreenState::WaveDefense; ++i) {
            if (i == limit) run_.fail(cat("stage ", stage_index, " did not end"));
            if (!shot && stage.wave >= 1 &&
                game::active_enemy_count(stage) > stage.spawn_queue.size() + 2) {
                run_.screenshot(cat("stage_", stage_index));
                shot = true;
            }
            if (stage_index == 2) watch_the_king(stage);
            run_.play_frame();
        }
        run_.player().release_all();
        run_.note(cat("stage ", stage_index, " over: score ", run_.trace().score, ", hits taken ",
                      run_.player().hits_taken()));
    }

    // The credits roll after chapter 5's cards, and the main menu after them.
    void watch_credits() {
        const game::StoryCardState& story = run_.root().story_card();
        run_.expect(story.phase == game::StoryPhase::Credits, "the credits rolling");
        run_.step(static_cast<int>(8.0 / GameRun::frame));
        run_.screenshot("credits");
        run_.run_until([&] { return run_.root().state() == ScreenState::MainMenu; }, 40.0,
                       "the main menu after the credits");
    }

    // Seconds of game time the King fought, from his first chase to his fall.
    double fight_seconds() const { return static_cast<double>(fight_frames_) * GameRun::frame; }
    int king_hp() const { return king_hp_; }

private:
    // The King's road through the last stage: his entrance, his hit points through the
    // fight, his fall, the flood and the heroes' rest.
    void watch_the_king(const game::WaveDefenseState& stage) {
        const std::optional<game::GroobleFinalBoss> king = king_of(stage);
        if (king && !king_seen_) {
            king_seen_ = true;
            run_.player().use_tactic(test_support::face_the_king);
            run_.note("the King walks in");
        }
        if (king && king->state == game::KingState::Gaining && king->hp == 5 && !entrance_shot_) {
            run_.screenshot("king_entrance");
            entrance_shot_ = true;
        }
        const bool fighting = king && king->state != game::KingState::WalkingIn &&
                              king->state != game::KingState::Gaining &&
                              king->state != game::KingState::IntroScream;
        if (fighting && !stage.king_defeated) ++fight_frames_;
        if (king && fighting && king->hp != king_hp_) {
            king_hp_ = king->hp;
            run_.note(cat("King hp ", king_hp_, " at ", fight_seconds(),
                          " s into the fight, hits taken ", run_.player().hits_taken()));
        }
        if (king && king->state == game::KingState::Swinging && king->hp <= 8 &&
            hero_swinging(stage) && !fight_shot_) {
            run_.screenshot("king_fight");
            fight_shot_ = true;
        }
        if (king && king->state == game::KingState::Hurt && king->hurt_elapsed >= 0.25f &&
            !hurt_shot_) {
            run_.screenshot("king_hurt");
            hurt_shot_ = true;
        }
        if (stage.phase == WavePhase::KingFallen && !fallen_) {
            fallen_ = true;
            run_.note(cat("the King falls after ", fight_seconds(), " s"));
        }
        if (stage.king_defeated && stage.phase == WavePhase::Playing && !flood_) {
            flood_ = true;
            run_.note("the flood");
        }
        if (stage.phase == WavePhase::HeroesRest && !rest_) {
            rest_ = true;
            run_.note("the heroes rest");
        }
    }

    GameRun& run_;
    std::string language_;
    int king_hp_ = -1;
    std::uint64_t fight_frames_ = 0;
    bool king_seen_ = false, entrance_shot_ = false, fight_shot_ = false, hurt_shot_ = false;
    bool fallen_ = false, flood_ = false, rest_ = false;
};

void play_story(std::string_view name, std::string_view language) {
    Scenario scenario;
    GameRun run(std::string(name), scenario, {PlayerControls::keyboard(0)});
    StoryRun story(run, language);
    story.start();
    for (std::uint64_t chapter = 0; chapter < 3; ++chapter) {
        story.read_chapter(chapter, chapter == 0);
        run.run_until([&] { return run.root().state() != ScreenState::StoryCard; }, 3.0,
                      cat("the stage after chapter ", chapter));
        story.play_stage(chapter);
    }
    run.expect(run.root().wave_defense().king_defeated, "the King defeated");
    for (std::uint64_t chapter = 3; chapter < 6; ++chapter) {
        story.read_chapter(chapter, chapter == 5);
        if (chapter < 5) {
            run.run_until([&] { return run.root().story_card().chapter != chapter; }, 3.0,
                          cat("chapter ", chapter + 1));
        }
    }
    story.watch_credits();
    run.expect(ScreenState::MainMenu, "the end of the story");
    run.note(cat("King fight ", story.fight_seconds(), " s"));
    run.finish();
}

TEST(StoryRun, InEnglishFromTheMenuThroughEveryChapterAndTheKingToTheCreditsAndBack) {
    play_story("story_en", "English");
}

TEST(StoryRun, InSpanishPickedInTheOptionsThroughEveryChapterAndTheKingToTheCredits) {
    play_story("story_es", "Español");
}

}  // namespace
