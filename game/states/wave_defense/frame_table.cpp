// The order of a play frame. Every system of the stage runs from here, top to bottom, and
// each sees the world as the one above left it: the hit step reads the overlap lists the last
// physics step left, body sync hands this frame's velocities to the bodies, and the depth
// sort runs after everything has moved.

#include "states/wave_defense/frame_table.hpp"

#include <string_view>
#include <vector>

#include "components/effect.hpp"
#include "lumora/aseprite.hpp"
#include "states/wave_defense/stage_end.hpp"
#include "systems/camera_shake.hpp"
#include "systems/cards.hpp"
#include "systems/component_rules.hpp"
#include "systems/contact_damage.hpp"
#include "systems/delayed_sounds.hpp"
#include "systems/enemies.hpp"
#include "systems/grooble_king.hpp"
#include "systems/hero_control.hpp"
#include "systems/hits.hpp"
#include "systems/power_ups.hpp"
#include "systems/wave_spawner.hpp"

namespace game {

namespace {

// Once the King is beaten the stage plays on without him.
void king_step_until_beaten(StageFrame& frame) {
    if (!frame.stage.king_defeated) grooble_king_step(frame);
}

void hand_over_achievements(StageFrame& frame) {
    track_and_toast(frame, frame.events);
    frame.events.clear();
}

struct FrameRow {
    std::string_view name;
    void (*step)(StageFrame&);
    bool playing;
    bool intermission;
};

// clang-format off
constexpr FrameRow frame_table[] = {
    // name                 step                                                        playing intermission
    {"hero control",        hero_control_step,                                          true,   true},
    {"hit",                 hit_step,                                                   true,   true},
    {"rolling rock",        rolling_rock_step,                                          true,   true},
    {"card",                card_step,                                                  true,   true},
    {"grooble king",        king_step_until_beaten,                                     true,   false},
    {"enemy",               enemy_step,                                                 true,   true},
    {"delayed sound",       delayed_sound_step,                                         true,   true},
    {"armour hat",          armour_hat_step,                                            true,   false},
    {"contact damage",      contact_damage_step,                                        true,   true},
    {"speed multiplier",    speed_multiplier_step,                                      true,   true},
    {"achievements",        hand_over_achievements,                                     false,  true},   // Playing hands them over last
    {"body sync",           body_sync_step,                                             true,   true},
    {"physics",             [](StageFrame& f) { f.world().step_physics(f.delta); },     true,   true},
    {"position tracker",    [](StageFrame& f) { run_position_trackers(f.world()); },    true,   true},
    {"score multiplier",    score_multiplier_step,                                      true,   true},
    {"kick-up",             kickup_step,                                                true,   true},
    {"score pop-up",        [](StageFrame& f) { run_score_popups(f.world(), f.delta); }, true,  true},
    {"depth sort",          [](StageFrame& f) { sort_by_depth(f.world()); },            true,   true},
    {"visibility flasher",  [](StageFrame& f) { run_visibility_flashers(f.world(), f.delta); }, true, true},
    {"animation",           [](StageFrame& f) { lumora::update_all_aseprites(f.world(), f.delta); }, true, true},
    {"lifetime",            [](StageFrame& f) { run_lifetimes(f.world(), f.delta); },   true,   true},
    {"camera shake",        camera_shake_step,                                          true,   true},
};
// clang-format on

bool runs_in(const FrameRow& row, FrameColumn column) {
    return column == FrameColumn::Playing ? row.playing : row.intermission;
}

void run_systems(StageFrame& frame, FrameColumn column) {
    for (const FrameRow& row : frame_table) {
        if (runs_in(row, column)) row.step(frame);
    }
}

}  // namespace

std::vector<std::string_view> frame_steps(FrameColumn column) {
    std::vector<std::string_view> names;
    for (const FrameRow& row : frame_table) {
        if (runs_in(row, column)) names.push_back(row.name);
    }
    return names;
}

// A Playing frame runs the tracker before its pause check; an Intermission frame after it.
void playing_frame(StageFrame& frame) {
    run_position_trackers(frame.world());
    if (pause_pressed(frame)) {
        pause_stage(frame.stage, frame.engine);
        return;
    }
    frame.stage.run.rock_timer += frame.delta;
    spawn_step(frame);
    if (frame.stage.king_defeated) grooble_flood_step(frame);
    rock_step(frame);
    run_systems(frame, FrameColumn::Playing);
    lose_check(frame);
    // A lost stage stays lost: the wave its last enemy ended does not clear it as well.
    if (frame.stage.phase == WavePhase::Playing) wave_check(frame);
    hand_over_achievements(frame);
}

void intermission_frame(StageFrame& frame) {
    if (any_player_pressed(frame, Check::Pause)) {
        pause_stage(frame.stage, frame.engine);
        return;
    }
    run_position_trackers(frame.world());
    run_systems(frame, FrameColumn::Intermission);
    WaveDefenseState& stage = frame.stage;
    stage.intermission_timer += frame.delta;
    if (stage.intermission_timer >= 3.0f) {
        stage.intermission_timer = 0.0f;
        stage.spawn_queue = wave_queue_for(stage, frame.random);
        stage.phase = WavePhase::Playing;
    }
}

}  // namespace game
