/*
 * Carries out the stage's side effects that need the engine: sounds, toasts, saving an unlock and
 * pausing the music. Most work on the StageFrame of the current frame, while blessing and pausing
 * take the stage and engine directly and so can run without one. A sound that cannot be loaded or
 * played, or music that cannot be paused, is treated as fatal.
 */
#include "stage/stage_frame.hpp"

#include <string>

#include "achievements.hpp"
#include "builders/builders.hpp"
#include "content_loading.hpp"
#include "label_text.hpp"

namespace game {

void play_sound(StageFrame& frame, std::string_view key) {
    play_or_die(frame.engine, effects_mixer,
                load_sound_or_die(frame.engine, frame.stage.manifest, key));
}

void play_sound_file(StageFrame& frame, std::string_view path) {
    play_or_die(frame.engine, effects_mixer, load_sound_file_or_die(frame.engine, path));
}

void hurt_hero(StageFrame& frame, Hero& hero, std::int8_t amount) {
    if (hero.take_damage(amount)) play_sound(frame, "hero_damaged");
}

// An amount of 0 or less makes no sound. The health is not held at 0 here, so it can go below it.
void damage_village(StageFrame& frame, std::int8_t amount) {
    if (grooble_king_present(frame.stage)) return;
    frame.stage.village_hp = static_cast<std::int8_t>(frame.stage.village_hp - amount);
    if (amount > 0) play_sound(frame, "hero_damaged");
}

void bless_heroes(lumora::EngineHandle& engine, WaveDefenseState& stage, bool visible) {
    std::vector<std::string> toasts;
    BuildContext b{engine, stage.world, stage.manifest, stage.game_data};
    for (std::size_t k = 0; k < stage.heroes.size(); ++k) {
        const lumora::Entity entity = stage.heroes[k];
        Hero* hero = stage.world.get<Hero>(entity);
        // A hero gone from the world is skipped, but the numbering follows the list: entry 1 is
        // still "P2" when entry 0 is missing.
        if (!hero) continue;
        hero->bless();
        toasts.push_back(fill_in(label_text(stage.manifest, "toast_blessed", 0),
                                 {{"{player}", std::to_string(k + 1)}}));
        if (visible) build_blessing_effects(b, entity);
    }
    // The sound plays once for all heroes, and also when nothing is to be shown.
    play_or_die(engine, effects_mixer, load_sound_file_or_die(engine, "sfx/blessing.wav"));
    if (!visible) return;
    for (std::string& text : toasts) build_toast(b, std::move(text));
}

void track_and_toast(StageFrame& frame, std::span<const AchievementKind> events) {
    if (events.empty()) return;
    // Counted before tracking, which adds completed achievements to the record. The file is
    // written when this count has changed, not whenever a toast is shown.
    const std::size_t completed = frame.save.achievements.size();
    BuildContext b = frame.builder();
    for (std::string& text : track_achievements(frame.save, frame.stage.manifest, events)) {
        build_toast(b, std::move(text));
    }
    // An unlock is kept at once: the run may end before the next write moment.
    if (frame.save.achievements.size() != completed) write_save_at_moment(frame.engine, frame.save);
}

void report_king_defeated(StageFrame& frame) {
    const AchievementKind event = AchievementKind::KingDefeated;
    track_and_toast(frame, {&event, 1});
}

// Call it only from a phase to resume: called while already paused, it would store Paused as the
// phase to go back to.
void pause_stage(WaveDefenseState& stage, lumora::EngineHandle& engine) {
    stage.paused_from = stage.phase;
    stage.phase = WavePhase::Paused;
    if (!stage.music) return;
    if (auto paused = mixer_or_die(engine, music_mixer).pause(*stage.music); !paused) {
        lumora::fatal("Unable to pause the stage music", paused.error());
    }
}

bool pause_pressed(const StageFrame& frame) {
    return frame.player(0).pressed(Check::Pause) || frame.player(1).pressed(Check::Pause);
}

// Asks only for players in the stage, unlike pause_pressed, which reads the first two regardless.
bool any_player_pressed(const StageFrame& frame, Check check) {
    for (std::size_t i = 0; i < frame.stage.players.size(); ++i) {
        if (frame.player(i).pressed(check)) return true;
    }
    return false;
}

}  // namespace game
