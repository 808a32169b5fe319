/*
 * Turns the stage as it stands into figures and paints them on the screen. hud_figures gathers the
 * numbers and the wave text, and draw_hud paints the bands first, then a row and a charge meter
 * per hero, then either the King's bar or the village, wave, enemy and speed displays. Painting
 * follows call order, so the bands must come before what lies on them. The charge meters read the
 * hero straight from the world instead of going through the figures. draw_end_darkening stands
 * apart and needs only its timer.
 */
#include "ui/hud.hpp"

#include <algorithm>
#include <string>

#include "components/grooble_king.hpp"
#include "components/hero.hpp"
#include "content_loading.hpp"
#include "label_text.hpp"
#include "lumora/label.hpp"
#include "ui/prompt_glyphs.hpp"
#include "widgets/screen_painter.hpp"

namespace game {

namespace {

constexpr lumora::Color black{0, 0, 0, 255};
// Blue fills a single meter or the first half of a double one, red the second half, and gold
// replaces both while a boxer's turn window is open.
constexpr lumora::Color charge_blue{0, 112, 236, 255};
constexpr lumora::Color charge_red{228, 0, 88, 255};
constexpr lumora::Color charge_gold{255, 215, 0, 255};

// Screen positions (from the bottom-left) of the elements. A player's row sits at y 16 for
// P1 and 13 lower for P2.
constexpr float row_x = 128.0f;
constexpr lumora::Position wave_panel_at{166, 226};
constexpr lumora::Position enemy_counter_at{220, 228};
// The speed panel keeps to the band's right end, clear of both players' level texts, which
// start at level_x.
constexpr lumora::Position speed_panel_at{230, 16};
// A player's score, named, reads from just right of the hit-point bar (to x 108) towards the
// level text.
constexpr float score_x = 112.0f;
constexpr float level_x = 178.0f;
constexpr lumora::Position village_icon_at{20, 222};
constexpr lumora::Position village_bar_at{84, 224};
constexpr lumora::Position boss_label_at{232, 228};
constexpr lumora::Position boss_bar_at{128, 224};

// Player indices count from 0 here; each index other than 0 gets the second player's look.
lumora::Color player_color(std::uint64_t player) {
    return player == 0 ? lumora::Color{0, 112, 236, 255} : lumora::Color{255, 97, 178, 255};
}

float row_y(std::uint64_t player) {
    return player == 0 ? 16.0f : 3.0f;
}

// The HUD's small print and its large figures.
constexpr TextStyle small{.font = "pinch", .size = 7};
constexpr TextStyle large{.font = "chocolate_mono", .size = 11};

TextStyle in_color(TextStyle style, lumora::Color color) {
    style.color = color;
    return style;
}

void hero_panel(ScreenPainter& hud, const WaveDefenseState& stage, const HudPlayerRow& row,
                std::uint64_t i) {
    const float y0 = row_y(i);
    hud.text(label_text(stage.manifest, "hud_player", i == 0 ? 0 : 1),
             in_color(small, player_color(i)), {row_x - 118, y0 + 8});
    hud.image(i == 0 ? "smol_p1_hp_bar" : "smol_p2_hp_bar", {row_x - 62, y0 + 6});
    // Ticks stand 8 units apart from x 30, so 3 hit points fill x 30, 38 and 46. Zero or less
    // draws none.
    for (int k = 0; k < row.hp; ++k) {
        hud.image(i == 0 ? "smol_p1_hp_tick" : "smol_p2_hp_tick",
                  {row_x - 98 + 8.0f * static_cast<float>(k), y0 + 6});
    }
    TextStyle style = in_color(small, player_color(i));
    // With no width limit and left alignment, longer numbers grow to the right from a fixed start.
    style.max_width = std::nullopt;
    style.alignment = lumora::HorizontalAlign::Left;
    hud.text(fill_in(label_text(stage.manifest, "hud_score", 0),
                     {{"{score}", std::to_string(row.score)}}),
             style, {score_x, y0 + 8});
    hud.text(fill_in(label_text(stage.manifest, "hud_level", 0),
                     {{"{level}", std::to_string(row.level)}}),
             style, {level_x, y0 + 8});
}

// A black 8 by 3 frame around a bar at most 6 wide, which leaves a one-unit border. The width is
// cut to whole units: 0.5 gives 3, and 0.99 gives 5.
void meter_segment(ScreenPainter& hud, lumora::Position centre, float fraction,
                   lumora::Color fill) {
    hud.rect(8, 3, black, centre);
    const auto width = static_cast<std::uint32_t>(6.0f * std::clamp(fraction, 0.0f, 1.0f));
    hud.rect(width, 1, fill, {centre.x - 3.0f, centre.y}, RectOrigin::BottomLeft);
}

// Draws the meter above a hero's head. A boxer shows it only while charging or attacking, a
// blessed sniper in every state, since its charge fills without a button being held.
void charge_meter(ScreenPainter& hud, const WaveDefenseState& stage, lumora::Entity entity) {
    const lumora::World& world = stage.world;
    const Hero* hero = world.get<Hero>(entity);
    const lumora::Position* at = world.get<lumora::Position>(entity);
    // The listed entity may lack a hero or a position, in which case there is nothing to anchor
    // the meter to.
    if (!hero || !at) return;
    const bool boxer = hero->hero_class == HeroKind::Boxing &&
                       (hero->state == HeroState::Charging || hero->state == HeroState::Attacking);
    const bool sniper = hero->hero_class == HeroKind::Sniper && hero->blessings >= 1;
    if (!boxer && !sniper) return;

    float g = hero->charge_elapsed;
    // During an attack the meter runs down with the time spent: a charge of 0.4 shows as 0.3 after
    // 0.1 s. A sniper's charge is already 0 by then, so its meter stays empty.
    if (hero->state == HeroState::Attacking) g = std::max(g - hero->attack_elapsed, 0.0f);
    const float full = hero->max_charge;
    const bool turning = boxer && hero->turn_window > 0.0f;
    // World positions count from the middle of the screen and HUD positions from the bottom-left
    // corner, hence the added screen_centre.
    const lumora::Position anchor{at->x + screen_centre.x, at->y + 20.0f + screen_centre.y};
    // Snipers and unblessed boxers have one level of charge, so one segment spans it all. A
    // blessed boxer gets two, each covering half.
    if (sniper || hero->blessings < 1) {
        meter_segment(hud, anchor, std::min(g, full) / full, turning ? charge_gold : charge_blue);
        return;
    }
    // With full at 1 and a charge of 0.75, the first segment is full and the second gets 0.25 /
    // 0.5, half of its bar.
    const float half = full / 2.0f;
    const lumora::Position first{anchor.x - 4.0f, anchor.y};
    meter_segment(hud, first, std::min(g, half) / half, turning ? charge_gold : charge_blue);
    // Below the halfway mark this is 0 and not negative, and the second segment still shows its
    // empty frame.
    const float second = g >= half ? std::min(g - half, half) / half : 0.0f;
    // Frames are 8 wide but only 7 apart, so the two share one column of black border.
    meter_segment(hud, {first.x + 7.0f, first.y}, second, turning ? charge_gold : charge_red);
}

void enemy_counter(ScreenPainter& hud, const WaveDefenseState& stage, std::uint64_t enemies) {
    hud.text(fill_in(label_text(stage.manifest, "hud_enemies", 0),
                     {{"{count}", std::to_string(enemies)}}),
             large, enemy_counter_at);
    hud.image("grooble_icon", {enemy_counter_at.x + 24, enemy_counter_at.y - 6});
}

void speed_panel(ScreenPainter& hud, const WaveDefenseState& stage, const Bindings& bindings,
                 std::uint64_t speed) {
    for (std::uint64_t k = 0; k < speed; ++k) {
        hud.image("cursor", {speed_panel_at.x + 4.0f * static_cast<float>(k), speed_panel_at.y});
    }
    // Fast-forward sits on the Leaderboard check of player index 0. Growing leftwards keeps a wide
    // key name off the cursors to its right.
    draw_prompt(hud, bindings, 0, Check::Leaderboard, stage.run.uses_gamepad_prompts,
                {speed_panel_at.x - 14, speed_panel_at.y}, GlyphGrows::Leftwards);
    hud.text(
        fill_in(label_text(stage.manifest, "hud_speed", 0), {{"{speed}", std::to_string(speed)}}),
        small, {speed_panel_at.x + 20, speed_panel_at.y});
}

void village_bar(ScreenPainter& hud, int village_hp) {
    hud.image("village_icon", village_icon_at);
    hud.image("village_hp_bar", village_bar_at);
    for (int k = 0; k < village_hp; ++k) {
        // Ticks start at x 50 and stand 10 apart.
        hud.image("village_hp_tick", {50.0f + 10.0f * static_cast<float>(k), village_bar_at.y});
    }
}

void boss_bar(ScreenPainter& hud, const WaveDefenseState& stage, int king_hp) {
    hud.text(label_text(stage.manifest, "hud_boss", 0), large, boss_label_at);
    hud.image("final_boss_hp_bar", boss_bar_at);
    for (int k = 0; k < king_hp; ++k) {
        hud.image("final_boss_hp_tick",
                  {boss_bar_at.x - 76 + 17.0f * static_cast<float>(k), boss_bar_at.y});
    }
}

}  // namespace

std::string wave_panel_text(const WaveDefenseState& stage) {
    // stage.wave counts from 0.
    const std::uint64_t n = stage.wave + 1;
    // Tested first, so the King's fall outranks both the survival and the story wording.
    if (stage.king_defeated) return label_text(stage.manifest, "hud_wave", 2);
    if (stage.last_wave == WaveDefenseState::survival_last_wave) {
        return fill_in(label_text(stage.manifest, "hud_wave", 0), {{"{wave}", std::to_string(n)}});
    }
    // Held to the last wave: with last_wave 10 and stage.wave at 10, n is 11 but the panel still
    // shows 10.
    return fill_in(label_text(stage.manifest, "hud_wave", 1),
                   {{"{wave}", std::to_string(std::min(n, stage.last_wave))},
                    {"{last}", std::to_string(stage.last_wave)}});
}

HudFigures hud_figures(const WaveDefenseState& stage) {
    HudFigures figures{.wave = wave_panel_text(stage),
                       .enemies_left = active_enemy_count(stage),
                       .village_hp = stage.village_hp,
                       .speed = stage.run.speed_multiplier};
    for (std::size_t i = 0; i < stage.heroes.size(); ++i) {
        HudPlayerRow row;
        // Hit points stay 0 when the listed entity has no Hero.
        if (const Hero* hero = stage.world.get<Hero>(stage.heroes[i])) row.hp = hero->hp;
        // A player's points are those of every hero of theirs but a card's ghost.
        stage.world.each<Hero>([&](lumora::Entity, const Hero& hero) {
            // Matches by player_index, not by entity, so several heroes of one player add to the
            // same score. The level is overwritten, not summed: the last hero visited sets it.
            if (hero.player_index != i || hero.ghost) return;
            row.score += hero.score;
            row.level = hero.blessings;
        });
        figures.players.push_back(row);
    }
    // Without a King in the world king_hp stays empty, which is what draw_hud tests to choose the
    // top display.
    stage.world.each<GroobleFinalBoss>(
        [&](lumora::Entity, const GroobleFinalBoss& king) { figures.king_hp = king.hp; });
    return figures;
}

void draw_hud(lumora::EngineHandle& handle, const WaveDefenseState& stage,
              const Bindings& bindings) {
    const HudFigures figures = hud_figures(stage);
    ScreenPainter hud(handle, stage.manifest, "HUD");
    hud.rect(500, 32, black, {0, 224});
    hud.rect(500, 32, black, {0, 0});
    for (std::size_t i = 0; i < figures.players.size(); ++i) {
        hero_panel(hud, stage, figures.players[i], i);
        // Indexing heroes by i holds because hud_figures pushes exactly one row per entry of
        // stage.heroes.
        charge_meter(hud, stage, stage.heroes[i]);
    }
    if (figures.king_hp) {
        boss_bar(hud, stage, *figures.king_hp);
        // The King's bar takes the place of the wave, enemy, speed and village displays, so none
        // of them may be drawn after it.
        return;
    }
    hud.text(figures.wave, small, wave_panel_at);
    enemy_counter(hud, stage, figures.enemies_left);
    speed_panel(hud, stage, bindings, figures.speed);
    village_bar(hud, figures.village_hp);
}

void draw_end_darkening(lumora::Graphics& graphics, float end_timer) {
    std::uint8_t alpha = 0;
    // Thresholds are tested from the latest down, so the first match is the darkest one reached: a
    // timer of 1.0 gives 200. Before 0.32 the rectangle is drawn fully transparent.
    if (end_timer >= 1.28f) {
        alpha = 255;
    } else if (end_timer >= 0.96f) {
        alpha = 200;
    } else if (end_timer >= 0.64f) {
        alpha = 150;
    } else if (end_timer >= 0.32f) {
        alpha = 100;
    }
    graphics.draw_color_rect({.width = 500, .height = 500, .color = {0, 0, 0, alpha}}, {128, 120});
}

}  // namespace game
