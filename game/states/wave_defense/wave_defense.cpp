/*
 * Runs a stage from entry to exit as a phase machine. enter_wave_defense must come first: it
 * replaces the whole state, builds the heroes and the field and queues the first wave. After that
 * each frame goes through run_stage_frame, which may stop early for a lost gamepad or a hit stop
 * and otherwise hands the frame to the handler of stage.phase. Handlers move the stage on by
 * setting the phase, often with a fade or a timer that the next phase waits on, and leave it by
 * returning a ScreenChange. Drawing reads the same state and changes nothing in it.
 */
#include "states/wave_defense/wave_defense.hpp"

#include <array>

#include "builders/builders.hpp"
#include "components/effect.hpp"
#include "components/grooble_king.hpp"
#include "content_loading.hpp"
#include "input_checks.hpp"
#include "lumora/aseprite.hpp"
#include "stage/score_chase.hpp"
#include "states/wave_defense/frame_table.hpp"
#include "states/wave_defense/pause_menu.hpp"
#include "states/wave_defense/stage_end.hpp"
#include "systems/camera_shake.hpp"
#include "systems/component_rules.hpp"
#include "systems/grooble_king.hpp"
#include "systems/hero_control.hpp"
#include "ui/best_score_panel.hpp"
#include "ui/hud.hpp"
#include "ui/teaching_prompts.hpp"

namespace game {

namespace {

// In seconds, for both end fades. A lost stage spends 1.0 s in Falling first, so the game over
// screen comes after about 2.6 s.
constexpr float end_fade_length = 1.6f;

std::string_view stage_music(const WaveDefenseState& stage) {
    if (stage.survival) return "brave_first_step";
    constexpr std::array<std::string_view, 3> story_music{"brave_first_step", "bestowment_of_power",
                                                          "approach_of_dawn"};
    return story_music[std::min<std::size_t>(stage.stage, story_music.size() - 1)];
}

void start_music(lumora::EngineHandle& handle, WaveDefenseState& stage) {
    clear_mixer_or_die(handle, music_mixer);
    stage.music = play_looping_or_die(
        handle, music_mixer, load_sound_or_die(handle, stage.manifest, stage_music(stage)));
}

// For the phases that do not run the frame table. Playing and Intermission frames advance the
// animations as a table row, and calling this there as well would play them at double speed.
void advance_animations(WaveDefenseState& stage, float delta) {
    lumora::update_all_aseprites(stage.world, delta);
}

// Scores this high unlock a hero or a skin; the tracker ignores achievements already won.
void check_score_achievements(StageFrame& frame) {
    // The score is read before the phase runs, so points won in this frame count from the next one
    // on. The limits are whole numbers: 777777 is the first score to pass the first test, 1000000
    // the second.
    const std::uint32_t score = total_score(frame.stage);
    if (score > 777776) {
        const AchievementKind event = AchievementKind::LuckySevens;
        track_and_toast(frame, {&event, 1});
    }
    bool sniper = false;
    frame.world().each<Hero>([&](lumora::Entity, const Hero& hero) {
        sniper = sniper || hero.hero_class == HeroKind::Sniper;
    });
    if (score > 999999 && sniper) {
        const AchievementKind event = AchievementKind::SniperMillion;
        track_and_toast(frame, {&event, 1});
    }
}

// After the King falls: the King goes, ghost clones go, the heroes stand in the middle, and
// the field opens again on the flood.
void after_the_king(WaveDefenseState& stage) {
    for (lumora::Entity king : stage.world.query<GroobleFinalBoss>()) {
        (void)stage.world.despawn(king);
    }
    // Ghosts are only noted inside the walk and despawned after it, so the callback never removes
    // an entity from the world being walked.
    std::vector<lumora::Entity> ghosts;
    stage.world.each<Hero, lumora::Position>(
        [&](lumora::Entity entity, const Hero& hero, lumora::Position& at) {
            if (hero.ghost) {
                ghosts.push_back(entity);
            } else {
                at = {0, 0};
            }
        });
    for (lumora::Entity ghost : ghosts) (void)stage.world.despawn(ghost);
    stage.phase = WavePhase::Opening;
    // With this fade in place opening_frame does not start its own; it runs this one out and then
    // sets Playing.
    stage.fade.emplace(FadeKind::FromBlack);
}

// True once the fade has run out (and is dropped); false while it runs or when there is none.
bool fade_finished(WaveDefenseState& stage, float delta) {
    // Once the fade is dropped the next call returns false, so a handler sees the end of a fade
    // only once.
    if (!stage.fade || !stage.fade->update(delta)) return false;
    stage.fade.reset();
    return true;
}

// The field opens on the King; once it is open, he walks in while the heroes wait.
void boss_intro_frame(StageFrame& frame) {
    WaveDefenseState& stage = frame.stage;
    if (stage.fade) {
        if (!stage.fade->update(frame.delta)) return;
        stage.fade.reset();
    }
    // King first, then body sync, then physics: the velocities of this frame reach the bodies
    // before they move. Hero control is left out, which is why the heroes wait.
    grooble_king_step(frame);
    body_sync_step(frame);
    advance_animations(stage, frame.delta);
    stage.world.step_physics(frame.delta);
}

// A player may stop before the first wave as well as during it.
void opening_frame(StageFrame& frame) {
    WaveDefenseState& stage = frame.stage;
    // The pause test comes first, so a paused opening keeps its fade where it was and runs on from
    // there after resuming.
    if (pause_pressed(frame)) {
        pause_stage(stage, frame.engine);
    } else if (!stage.fade) {
        stage.fade.emplace(FadeKind::Opening);
    } else if (fade_finished(stage, frame.delta)) {
        stage.phase = WavePhase::Playing;
    }
}

void stage_cleared_frame(StageFrame& frame) {
    // StageCleared lasts one frame; the timed wait is in StageClearFade.
    frame.stage.phase = WavePhase::StageClearFade;
    advance_animations(frame.stage, frame.delta);
}

// The heroes collapse; the heroes' own step plays their fall.
void falling_frame(StageFrame& frame) {
    WaveDefenseState& stage = frame.stage;
    stage.lose_timer += frame.delta;
    // The heroes' step still runs in this frame and through GameOverFade, so a fall that takes
    // longer than one second is not cut off here.
    if (stage.lose_timer >= 1.0f) stage.phase = WavePhase::GameOverFade;
    hero_control_step(frame);
    advance_animations(stage, frame.delta);
}

ScreenChange game_over_fade_frame(StageFrame& frame) {
    WaveDefenseState& stage = frame.stage;
    stage.end_timer += frame.delta;
    if (stage.end_timer >= end_fade_length) {
        return screen_change::GameOver{.survival = stage.survival,
                                       .score = total_score(stage),
                                       .stage = stage.stage,
                                       .wave = stage.wave,
                                       .players = stage.players};
    }
    hero_control_step(frame);
    advance_animations(stage, frame.delta);
    return screen_change::Stay{};
}

// The first two story stages lead to their chapters; survival goes back to the menu.
ScreenChange stage_clear_fade_frame(StageFrame& frame) {
    WaveDefenseState& stage = frame.stage;
    stage.end_timer += frame.delta;
    if (stage.end_timer >= end_fade_length) {
        if (stage.stage == 0) return screen_change::StoryCard{.chapter = 1};
        if (stage.stage == 1) return screen_change::StoryCard{.chapter = 2};
        return screen_change::MainMenu{.restart_music = true};
    }
    advance_animations(stage, frame.delta);
    // Pop-ups still on the field keep running from here, since no table row runs in this phase.
    run_score_popups(stage.world, frame.delta);
    return screen_change::Stay{};
}

void boss_fade_out_frame(StageFrame& frame) {
    WaveDefenseState& stage = frame.stage;
    // A missing fade counts as finished here, unlike in fade_finished, so the phase cannot wait on
    // a fade that does not exist. The new fade is in place before boss_arrival rebuilds the field,
    // and boss_intro_frame runs it out.
    if (!stage.fade || stage.fade->update(frame.delta)) {
        stage.fade.emplace(FadeKind::Opening);
        boss_arrival(frame);
    }
}

// The field stands still under the fade to black and moves again once it ends.
void king_fallen_frame(StageFrame& frame) {
    WaveDefenseState& stage = frame.stage;
    if (!stage.fade) {
        advance_animations(stage, frame.delta);
    } else if (fade_finished(stage, frame.delta)) {
        after_the_king(stage);
        advance_animations(stage, frame.delta);
    }
}

ScreenChange heroes_rest_frame(StageFrame& frame) {
    WaveDefenseState& stage = frame.stage;
    advance_animations(stage, frame.delta);
    if (stage.fade && fade_finished(stage, frame.delta)) {
        return screen_change::StoryCard{.chapter = 3, .delayed_music = stage.rest_music};
    }
    return screen_change::Stay{};
}

ScreenChange update_phase(StageFrame& frame, StageContext context) {
    // The phase is read once, so a phase set by a handler gets its first frame on the next call.
    // Without a default case the compiler can warn when a new phase has no handler.
    switch (frame.stage.phase) {
        case WavePhase::Opening: opening_frame(frame); break;
        case WavePhase::Playing: playing_frame(frame); break;
        case WavePhase::Intermission: intermission_frame(frame); break;
        case WavePhase::Paused:
            return update_pause_menu(frame, context.resources, context.options_panel);
        case WavePhase::StageCleared: stage_cleared_frame(frame); break;
        case WavePhase::Falling: falling_frame(frame); break;
        case WavePhase::GameOverFade: return game_over_fade_frame(frame);
        case WavePhase::StageClearFade: return stage_clear_fade_frame(frame);
        case WavePhase::BossFadeOut: boss_fade_out_frame(frame); break;
        case WavePhase::BossIntro: boss_intro_frame(frame); break;
        case WavePhase::KingFallen: king_fallen_frame(frame); break;
        case WavePhase::HeroesRest: return heroes_rest_frame(frame);
    }
    return screen_change::Stay{};
}

}  // namespace

void enter_wave_defense(lumora::EngineHandle& handle, WaveDefenseState& stage,
                        const ResourceManifest& manifest, const GameData& data,
                        const StageStart& start, Random& random) {
    // Copied out before the assignment below replaces the stage and its run with it. A run that is
    // not carried keeps only the choice of prompts.
    const RunCarry run = start.carries_run
                             ? stage.run
                             : RunCarry{.uses_gamepad_prompts = stage.run.uses_gamepad_prompts};
    stage = WaveDefenseState{
        .run = run,
        .manifest = manifest,
        .game_data = data,
        .players = start.players,
        .stage = start.stage,
        .last_wave = start.survival ? WaveDefenseState::survival_last_wave
                                    : WaveDefenseState::story_last_wave,
        .unlocked_skins = start.unlocked_skins,
        .fade = ScreenFade(FadeKind::Opening),
        .music = start.carried_music,
        .survival = start.survival,
    };
    stage.teaching.active = start.teach_controls;

    BuildContext b{handle, stage.world, stage.manifest, stage.game_data};
    for (std::size_t i = 0; i < stage.players.size(); ++i) {
        // Heroes line up 32 apart: player 1 at (-80, 0), player 2 at (-80, 32).
        stage.heroes.push_back(
            build_hero(b, i, 0, stage.players[i], {-80.0f, 32.0f * static_cast<float>(i)}));
    }
    // Both effects are for a single player. With two, run_stage_frame also zeroes any hit stop
    // frames that were asked for.
    stage.hit_stop_enabled = stage.shake_enabled = stage.players.size() < 2;

    stage.spawn_queue = wave_queue_for(stage, random);

    build_stage_camera(b);
    // Without a fresh start the stage keeps the carried id set above, so the pause menu can still
    // resume the loop that came along with it.
    if (start.start_music) start_music(handle, stage);
    build_field(b);
    // Story stages 1 and 2 start blessed, stage 0 does not; survival gets its blessings from
    // wave_check after 3 and 8 finished waves.
    if (!stage.survival && stage.stage != 0) bless_heroes(handle, stage, false);
}

ScreenChange run_stage_frame(lumora::EngineHandle& handle, WaveDefenseState& stage,
                             StageContext context, const lumora::InputSnapshot& input,
                             float delta) {
    std::vector<AchievementKind> events;
    const Bindings& bindings = context.settings.controls;
    StageFrame frame{stage,  handle, input,    context.save,    context.random,
                     events, delta,  bindings, context.settings};
    stage.run.uses_gamepad_prompts =
        uses_gamepad_prompts(input, bindings, stage.run.uses_gamepad_prompts);
    // An unplugged pad pauses the stage as the pause button would, hit stop or not, so that
    // nobody loses a life to a loose cable; plugging it back in leaves the menu to the player.
    const bool in_play =
        stage.phase == WavePhase::Playing || stage.phase == WavePhase::Intermission;
    // Comes before the hit stop test, so the teaching sees the input of frozen frames too.
    if (in_play) follow_teaching(stage.teaching, input, bindings, stage.players.size(), delta);
    if (in_play && player_gamepad_lost(input, stage.players.size())) {
        pause_stage(stage, handle);
        return screen_change::Stay{};
    }
    if (!stage.hit_stop_enabled) stage.run.hit_stop_frames = 0;
    // A count of 3 holds the stage for three calls, and the phase runs again on the fourth. Only
    // the camera shake moves meanwhile, and a pause menu waits as well.
    if (stage.run.hit_stop_frames > 0) {
        --stage.run.hit_stop_frames;
        camera_shake_step(frame);
        return screen_change::Stay{};
    }
    check_score_achievements(frame);
    const std::uint32_t score_before = total_score(stage);
    ScreenChange change = update_phase(frame, context);
    announce_new_best(frame, score_before);
    return change;
}

ScreenChange update_wave_defense(lumora::EngineHandle& handle, WaveDefenseState& stage,
                                 StageContext context) {
    const lumora::InputSnapshot input = handle.input();
    return run_stage_frame(handle, stage, context, input, handle.delta());
}

void draw_wave_defense(lumora::EngineHandle& handle, const WaveDefenseState& stage,
                       const SaveData& save, const ResourceManifest& resources,
                       const std::optional<OptionsWidget>& options_panel,
                       const Settings& settings) {
    lumora::Graphics graphics = handle.graphics();
    if (auto drawn = graphics.draw_world(stage.world); !drawn) {
        lumora::fatal("Unable to draw the stage", drawn.error());
    }
    // The HUD goes on before the end darkening and the fade, so both are drawn over it as well as
    // over the field.
    draw_hud(handle, stage, settings.controls);
    if (const auto best = score_to_beat(stage, save)) draw_best_score(handle, stage, *best);
    if (stage.phase == WavePhase::Playing || stage.phase == WavePhase::Intermission) {
        draw_teaching_prompts(handle, stage, settings.controls);
    }
    if (stage.phase == WavePhase::GameOverFade || stage.phase == WavePhase::StageClearFade) {
        draw_end_darkening(graphics, stage.end_timer);
    }
    if (stage.fade) {
        if (auto drawn = stage.fade->draw(graphics); !drawn) {
            lumora::fatal("Unable to draw the screen fade", drawn.error());
        }
    }
    // Over the fade: a stage paused while it opens shows its menu whole.
    if (stage.phase == WavePhase::Paused) {
        draw_pause_menu(handle, stage, save, resources, options_panel, settings);
    }
}

}  // namespace game
