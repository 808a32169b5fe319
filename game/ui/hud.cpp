#include "ui/hud.hpp"

#include <algorithm>
#include <string>

#include "components/grooble_king.hpp"
#include "components/hero.hpp"
#include "content_loading.hpp"
#include "label_text.hpp"
#include "lumora/label.hpp"
#include "ui/prompt_glyphs.hpp"

namespace game {

namespace {

constexpr lumora::Color black{0, 0, 0, 255};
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
constexpr float score_x = 150.0f;
constexpr float level_x = 178.0f;
constexpr lumora::Position village_icon_at{20, 222};
constexpr lumora::Position village_bar_at{84, 224};
constexpr lumora::Position boss_label_at{232, 228};
constexpr lumora::Position boss_bar_at{128, 224};
// The world's origin is the screen's centre.
constexpr lumora::Vec2 world_to_screen{128.0f, 120.0f};

lumora::Color player_color(std::uint64_t player) {
    return player == 0 ? lumora::Color{0, 112, 236, 255} : lumora::Color{255, 97, 178, 255};
}

float row_y(std::uint64_t player) {
    return player == 0 ? 16.0f : 3.0f;
}

class HudPainter {
public:
    HudPainter(lumora::EngineHandle& handle, const WaveDefenseState& stage)
        : handle_(handle), stage_(stage), graphics_(handle.graphics()) {}

    void image(std::string_view key, lumora::Position at) {
        graphics_.draw_sprite(
            lumora::Sprite{.texture = load_sprite_or_die(handle_, stage_.manifest, key)}, at);
    }

    void text(std::string shown, std::string_view font, std::uint16_t size, lumora::Position at,
              lumora::Color color = lumora::white, std::optional<float> max_width = 300.0f,
              lumora::HorizontalAlign alignment = lumora::HorizontalAlign::Center) {
        lumora::Label label(std::move(shown),
                            load_font_or_die(handle_, stage_.manifest, font, size), size);
        label.color = color;
        label.max_width = max_width;
        label.horizontal_alignment = alignment;
        if (auto drawn = graphics_.draw_label(label, at); !drawn) {
            lumora::fatal("Unable to draw the HUD", drawn.error());
        }
    }

    void rect(std::uint32_t width, std::uint32_t height, lumora::Position at, lumora::Color color,
              bool centered = true) {
        graphics_.draw_color_rect(
            {.width = width, .height = height, .color = color, .centered = centered}, at);
    }

    const WaveDefenseState& stage() const { return stage_; }

private:
    lumora::EngineHandle& handle_;
    const WaveDefenseState& stage_;
    lumora::Graphics graphics_;
};

void hero_panel(HudPainter& hud, lumora::Entity entity, std::uint64_t i) {
    const float y0 = row_y(i);
    hud.text(label_text(hud.stage().manifest, "hud_player", i == 0 ? 0 : 1), "pinch", 7,
             {row_x - 118, y0 + 8}, player_color(i));
    hud.image(i == 0 ? "smol_p1_hp_bar" : "smol_p2_hp_bar", {row_x - 62, y0 + 6});
    const Hero* hero = hud.stage().world.get<Hero>(entity);
    const int hp = hero ? hero->hp : 0;
    for (int k = 0; k < hp; ++k) {
        hud.image(i == 0 ? "smol_p1_hp_tick" : "smol_p2_hp_tick",
                  {row_x - 98 + 8.0f * static_cast<float>(k), y0 + 6});
    }
}

void score_and_level(HudPainter& hud, std::uint64_t i) {
    std::uint32_t score = 0;
    std::uint64_t level = 0;
    hud.stage().world.each<Hero>([&](lumora::Entity, const Hero& hero) {
        if (hero.player_index != i || hero.ghost) return;
        score += hero.score;
        level = hero.blessings;
    });
    const float y0 = row_y(i);
    hud.text(std::to_string(score), "pinch", 7, {score_x, y0 + 8}, player_color(i), 100.0f);
    hud.text(fill_in(label_text(hud.stage().manifest, "hud_level", 0),
                     {{"{level}", std::to_string(level)}}),
             "pinch", 7, {level_x, y0 + 8}, player_color(i), std::nullopt,
             lumora::HorizontalAlign::Left);
}

void meter_segment(HudPainter& hud, lumora::Position centre, float fraction, lumora::Color fill) {
    hud.rect(8, 3, centre, black);
    const auto width = static_cast<std::uint32_t>(6.0f * std::clamp(fraction, 0.0f, 1.0f));
    hud.rect(width, 1, {centre.x - 3.0f, centre.y}, fill, false);
}

void charge_meter(HudPainter& hud, lumora::Entity entity) {
    const lumora::World& world = hud.stage().world;
    const Hero* hero = world.get<Hero>(entity);
    const lumora::Position* at = world.get<lumora::Position>(entity);
    if (!hero || !at) return;
    const bool boxer = hero->hero_class == HeroKind::Boxing &&
                       (hero->state == HeroState::Charging || hero->state == HeroState::Attacking);
    const bool sniper = hero->hero_class == HeroKind::Sniper && hero->blessings >= 1;
    if (!boxer && !sniper) return;

    float g = hero->charge_elapsed;
    if (hero->state == HeroState::Attacking) g = std::max(g - hero->attack_elapsed, 0.0f);
    const float full = hero->max_charge;
    const bool turning = boxer && hero->turn_window > 0.0f;
    const lumora::Position anchor{at->x + world_to_screen.x, at->y + 20.0f + world_to_screen.y};
    if (sniper || hero->blessings < 1) {
        meter_segment(hud, anchor, std::min(g, full) / full, turning ? charge_gold : charge_blue);
        return;
    }
    const float half = full / 2.0f;
    const lumora::Position first{anchor.x - 4.0f, anchor.y};
    meter_segment(hud, first, std::min(g, half) / half, turning ? charge_gold : charge_blue);
    const float second = g >= half ? std::min(g - half, half) / half : 0.0f;
    meter_segment(hud, {first.x + 7.0f, first.y}, second, turning ? charge_gold : charge_red);
}

void wave_panel(HudPainter& hud) {
    hud.text(wave_panel_text(hud.stage()), "pinch", 7, wave_panel_at);
}

void enemy_counter(HudPainter& hud) {
    hud.text(fill_in(label_text(hud.stage().manifest, "hud_enemies", 0),
                     {{"{count}", std::to_string(active_enemy_count(hud.stage()))}}),
             "chocolate_mono", 11, enemy_counter_at);
    hud.image("grooble_icon", {enemy_counter_at.x + 24, enemy_counter_at.y - 6});
}

void speed_panel(HudPainter& hud, lumora::EngineHandle& handle, const Bindings& bindings) {
    const std::uint64_t m = hud.stage().speed_multiplier;
    for (std::uint64_t k = 0; k < m; ++k) {
        hud.image("cursor", {speed_panel_at.x + 4.0f * static_cast<float>(k), speed_panel_at.y});
    }
    ScreenPainter prompt(handle, hud.stage().manifest, "HUD");
    draw_prompt(prompt, bindings, 0, Check::Leaderboard, hud.stage().uses_gamepad_prompts,
                {speed_panel_at.x - 14, speed_panel_at.y}, GlyphGrows::Leftwards);
    hud.text(
        fill_in(label_text(hud.stage().manifest, "hud_speed", 0), {{"{speed}", std::to_string(m)}}),
        "pinch", 7, {speed_panel_at.x + 20, speed_panel_at.y});
}

void village_bar(HudPainter& hud) {
    hud.image("village_icon", village_icon_at);
    hud.image("village_hp_bar", village_bar_at);
    for (int k = 0; k < hud.stage().village_hp; ++k) {
        hud.image("village_hp_tick", {50.0f + 10.0f * static_cast<float>(k), village_bar_at.y});
    }
}

void boss_bar(HudPainter& hud) {
    std::int8_t hp = 0;
    hud.stage().world.each<GroobleFinalBoss>(
        [&](lumora::Entity, const GroobleFinalBoss& king) { hp = king.hp; });
    hud.text(label_text(hud.stage().manifest, "hud_boss", 0), "chocolate_mono", 11, boss_label_at);
    hud.image("final_boss_hp_bar", boss_bar_at);
    for (int k = 0; k < hp; ++k) {
        hud.image("final_boss_hp_tick",
                  {boss_bar_at.x - 76 + 17.0f * static_cast<float>(k), boss_bar_at.y});
    }
}

}  // namespace

std::string wave_panel_text(const WaveDefenseState& stage) {
    const std::uint64_t n = stage.wave + 1;
    if (stage.king_defeated) return label_text(stage.manifest, "hud_wave", 2);
    if (stage.last_wave == WaveDefenseState::survival_last_wave) {
        return fill_in(label_text(stage.manifest, "hud_wave", 0), {{"{wave}", std::to_string(n)}});
    }
    return fill_in(label_text(stage.manifest, "hud_wave", 1),
                   {{"{wave}", std::to_string(std::min(n, stage.last_wave))},
                    {"{last}", std::to_string(stage.last_wave)}});
}

void draw_hud(lumora::EngineHandle& handle, const WaveDefenseState& stage,
              const Bindings& bindings) {
    HudPainter hud(handle, stage);
    hud.rect(500, 32, {0, 224}, black);
    hud.rect(500, 32, {0, 0}, black);
    for (std::size_t i = 0; i < stage.heroes.size(); ++i) {
        hero_panel(hud, stage.heroes[i], i);
        score_and_level(hud, i);
        charge_meter(hud, stage.heroes[i]);
    }
    if (grooble_king_present(stage)) {
        boss_bar(hud);
        return;
    }
    wave_panel(hud);
    enemy_counter(hud);
    speed_panel(hud, handle, bindings);
    village_bar(hud);
}

void draw_end_darkening(lumora::Graphics& graphics, float end_timer) {
    std::uint8_t alpha = 0;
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
