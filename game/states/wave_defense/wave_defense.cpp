#include "states/wave_defense/wave_defense.hpp"

#include <array>

#include "components/effect.hpp"
#include "components/grooble_king.hpp"
#include "content_loading.hpp"
#include "input_checks.hpp"
#include "lumora/aseprite.hpp"
#include "states/wave_defense/frame_table.hpp"
#include "states/wave_defense/pause_menu.hpp"
#include "states/wave_defense/stage_end.hpp"
#include "systems/camera_shake.hpp"
#include "systems/component_rules.hpp"
#include "systems/grooble_king.hpp"
#include "systems/hero_control.hpp"
#include "ui/hud.hpp"
#include "ui/teaching_prompts.hpp"

namespace game {

namespace {

constexpr float end_fade_length = 1.6f;

std::string_view stage_music(const WaveDefenseState& stage) {
    if (stage.survival) return "brave_first_step";
    constexpr std::array<std::string_view, 3> story_music{"brave_first_step", "bestowment_of_power",
                                                          "approach_of_dawn"};
    return story_music[std::min<std::size_t>(stage.stage, story_music.size() - 1)];
}

// The field's bounds: walls that stop heroes and let enemies pass, and the village line.
void build_scenery(BuildContext& b) {
    const auto sprite_at_origin = [&](std::string_view key, float z) {
        b.world.spawn_with(
            lumora::Sprite{.texture = load_sprite_or_die(b.engine, b.manifest, key), .z_index = z},
            lumora::Position{0, 0});
    };
    sprite_at_origin("map_lower", 0.0f);
    sprite_at_origin("map_upper", 9900.0f);

    const lumora::CollisionGroups wall_groups{1, 2};
    struct Bound {
        lumora::Position at;
        lumora::Vec2 half_extents;
        bool drawn;  // a black band under the HUD
    };
    // The left wall stands along the village's palisade, whose stakes end at x = -96: the
    // heroes defend the village from outside it, whole in front of the stakes (a hero's body
    // reaches 5 px and its picture 8 px either side of its middle), never behind its houses.
    for (const Bound& bound :
         {Bound{{0, 120}, {500, 48}, true}, Bound{{0, -120}, {500, 32}, true},
          Bound{{144, 0}, {16, 500}, false}, Bound{{-109, 0}, {16, 500}, false}}) {
        const lumora::Entity wall = b.world.spawn_with(bound.at);
        if (bound.drawn) {
            (void)b.world.insert(
                wall, lumora::ColorRect{
                          .width = 1000, .height = 64, .color = lumora::Color{0, 0, 0, 255}});
        }
        auto body = b.world.build_body(wall, {.kind = lumora::BodyKind::Fixed});
        if (!body) lumora::fatal("Unable to build the field's walls", body.error());
        (void)b.world.build_collider(*body,
                                     {.half_extents = bound.half_extents, .groups = wall_groups});
    }
    const lumora::Entity village = b.world.spawn_with(lumora::Position{-160, 0}, GroobleGoal{});
    auto body = b.world.build_body(village, {.kind = lumora::BodyKind::Fixed});
    if (!body) lumora::fatal("Unable to build the village line", body.error());
    (void)b.world.build_collider(*body,
                                 {.half_extents = {16, 500}, .sensor = true, .groups = {8, 5}});
}

void start_music(lumora::EngineHandle& handle, WaveDefenseState& stage) {
    clear_mixer_or_die(handle, music_mixer);
    stage.music = play_looping_or_die(
        handle, music_mixer, load_sound_or_die(handle, stage.manifest, stage_music(stage)));
}

void advance_animations(WaveDefenseState& stage, float delta) {
    lumora::update_all_aseprites(stage.world, delta);
}

// Scores this high unlock a hero or a skin; the tracker ignores achievements already won.
void check_score_achievements(StageFrame& frame) {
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
    stage.fade.emplace(FadeKind::FromBlack);
}

// True once the fade has run out (and is dropped); false while it runs or when there is none.
bool fade_finished(WaveDefenseState& stage, float delta) {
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
    grooble_king_step(frame);
    body_sync_step(frame);
    advance_animations(stage, frame.delta);
    stage.world.step_physics(frame.delta);
}

ScreenChange update_phase(StageFrame& frame, StageContext context) {
    WaveDefenseState& stage = frame.stage;
    const float delta = frame.delta;
    switch (stage.phase) {
        case WavePhase::Opening:
            // A player may stop before the first wave as well as during it.
            if (pause_pressed(frame)) {
                pause_stage(stage, frame.engine);
            } else if (!stage.fade) {
                stage.fade.emplace(FadeKind::Opening);
            } else if (fade_finished(stage, delta)) {
                stage.phase = WavePhase::Playing;
            }
            break;
        case WavePhase::Playing: playing_frame(frame); break;
        case WavePhase::Intermission: intermission_frame(frame); break;
        case WavePhase::Paused: return update_pause_menu(frame, context.resources);
        case WavePhase::StageCleared:
            stage.phase = WavePhase::StageClearFade;
            advance_animations(stage, delta);
            break;
        case WavePhase::Falling:
            stage.lose_timer += delta;
            if (stage.lose_timer >= 1.0f) stage.phase = WavePhase::GameOverFade;
            hero_control_step(frame);
            advance_animations(stage, delta);
            break;
        case WavePhase::GameOverFade:
            stage.end_timer += delta;
            if (stage.end_timer >= end_fade_length) {
                return screen_change::GameOver{.survival = stage.survival,
                                               .score = total_score(stage),
                                               .stage = stage.stage,
                                               .wave = stage.wave,
                                               .players = stage.players};
            }
            hero_control_step(frame);
            advance_animations(stage, delta);
            break;
        case WavePhase::StageClearFade:
            stage.end_timer += delta;
            if (stage.end_timer >= end_fade_length) {
                if (stage.stage == 0) return screen_change::StoryCard{.chapter = 1};
                if (stage.stage == 1) return screen_change::StoryCard{.chapter = 2};
                return screen_change::MainMenu{.restart_music = true};
            }
            advance_animations(stage, delta);
            run_score_popups(stage.world, delta);
            break;
        case WavePhase::BossFadeOut:
            if (!stage.fade || stage.fade->update(delta)) {
                stage.fade.emplace(FadeKind::Opening);
                boss_arrival(frame);
            }
            break;
        case WavePhase::BossIntro: boss_intro_frame(frame); break;
        case WavePhase::KingFallen:
            // The field stands still under the fade to black and moves again once it ends.
            if (!stage.fade) {
                advance_animations(stage, delta);
            } else if (fade_finished(stage, delta)) {
                after_the_king(stage);
                advance_animations(stage, delta);
            }
            break;
        case WavePhase::HeroesRest:
            advance_animations(stage, delta);
            if (stage.fade && fade_finished(stage, delta)) {
                return screen_change::StoryCard{.chapter = 3, .delayed_music = stage.rest_music};
            }
            break;
    }
    return screen_change::Stay{};
}

}  // namespace

void enter_wave_defense(lumora::EngineHandle& handle, WaveDefenseState& stage,
                        const ResourceManifest& manifest, const GameData& data,
                        const StageStart& start, Random& random) {
    stage.music = start.carried_music;
    stage.world = lumora::World();
    stage.manifest = manifest;
    stage.game_data = data;
    stage.spawn_queue.clear();
    stage.lose_timer = stage.intermission_timer = stage.end_timer = stage.flood_timer = 0.0f;
    stage.phase = WavePhase::Opening;
    stage.stage = start.stage;
    stage.survival = start.survival;
    stage.wave = 0;
    stage.last_wave =
        start.survival ? WaveDefenseState::survival_last_wave : WaveDefenseState::story_last_wave;
    stage.players = start.players;
    stage.unlocked_skins = start.unlocked_skins;
    stage.village_hp = WaveDefenseState::village_full_hp;
    stage.king_defeated = false;
    stage.rest_music.reset();
    stage.options_panel.reset();
    stage.teaching = TeachingPrompts{.active = start.teach_controls};
    stage.fade.emplace(FadeKind::Opening);

    BuildContext b{handle, stage.world, stage.manifest, stage.game_data};
    stage.heroes.clear();
    for (std::size_t i = 0; i < stage.players.size(); ++i) {
        stage.heroes.push_back(
            build_hero(b, i, 0, stage.players[i], {-80.0f, 32.0f * static_cast<float>(i)}));
    }
    stage.hit_stop_enabled = stage.shake_enabled = stage.players.size() < 2;

    const std::uint64_t level = stage.survival ? 0 : 3 * stage.stage;
    const std::uint64_t players = stage.survival ? stage.players.size() : 1;
    stage.spawn_queue =
        build_wave_queue(static_cast<std::uint32_t>(level), players, stage.game_data, random);

    stage.world.spawn_with(lumora::Position{0, 0}, lumora::Camera{.is_active = true});
    if (start.start_music) start_music(handle, stage);
    build_scenery(b);
    if (!stage.survival && stage.stage != 0) bless_heroes(handle, stage, false);
}

ScreenChange run_stage_frame(lumora::EngineHandle& handle, WaveDefenseState& stage,
                             StageContext context, const lumora::InputSnapshot& input,
                             float delta) {
    std::vector<AchievementKind> events;
    const Bindings& bindings = context.settings.controls;
    StageFrame frame{stage,  handle, input,    context.save,    context.random,
                     events, delta,  bindings, context.settings};
    stage.uses_gamepad_prompts = uses_gamepad_prompts(input, bindings, stage.uses_gamepad_prompts);
    // An unplugged pad pauses the stage as the pause button would, hit stop or not, so that
    // nobody loses a life to a loose cable; plugging it back in leaves the menu to the player.
    const bool in_play =
        stage.phase == WavePhase::Playing || stage.phase == WavePhase::Intermission;
    if (in_play) follow_teaching(stage.teaching, input, bindings, stage.players.size(), delta);
    if (in_play && player_gamepad_lost(input, stage.players.size())) {
        pause_stage(stage, handle);
        return screen_change::Stay{};
    }
    if (!stage.hit_stop_enabled) stage.hit_stop_frames = 0;
    if (stage.hit_stop_frames > 0) {
        --stage.hit_stop_frames;
        camera_shake_step(frame);
        return screen_change::Stay{};
    }
    check_score_achievements(frame);
    return update_phase(frame, context);
}

ScreenChange update_wave_defense(lumora::EngineHandle& handle, WaveDefenseState& stage,
                                 StageContext context) {
    const lumora::InputSnapshot input = handle.input();
    return run_stage_frame(handle, stage, context, input, handle.delta());
}

void draw_wave_defense(lumora::EngineHandle& handle, const WaveDefenseState& stage,
                       const SaveData& save, const ResourceManifest& resources,
                       const Settings& settings) {
    lumora::Graphics graphics = handle.graphics();
    if (auto drawn = graphics.draw_world(stage.world); !drawn) {
        lumora::fatal("Unable to draw the stage", drawn.error());
    }
    draw_hud(handle, stage, settings.controls);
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
        draw_pause_menu(handle, stage, save, resources, settings);
    }
}

}  // namespace game
