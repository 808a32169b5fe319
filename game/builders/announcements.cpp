#include "builders/announcements.hpp"

#include <string>

#include "content_loading.hpp"
#include "draw_layers.hpp"
#include "label_text.hpp"
#include "lumora/label.hpp"

namespace game {

namespace {

constexpr float shown_for = 3.0f;  // seconds, as long as the wave's title blinks
constexpr lumora::Color gold{255, 215, 0, 255};
// World positions: the wave's title stands at the field's middle (0, 0); the blessing comes
// under it, a new best high over the field, clear of both.
constexpr lumora::Position blessing_title_at{0, -18};
constexpr float first_level_line_y = -32.0f;
constexpr float level_line_spacing = 10.0f;
constexpr lumora::Position new_best_at{0, 56};
// A see-through black plate under each announcement keeps its letters clear of the grass and
// the path. A label's letters hang below its point: the big font's from 4 to 11 px (13 with
// accents' tails), the small one's from 2 to 8.
constexpr std::uint32_t plate_width = 136;
constexpr lumora::Color plate_color{0, 0, 0, 140};

lumora::Entity spawn_text(BuildContext& b, std::string text, std::string_view font,
                          std::uint16_t size, lumora::Color color, lumora::Position at) {
    lumora::Label label(std::move(text), load_font_or_die(b.engine, b.manifest, font, size), size);
    label.color = color;
    label.z_index = draw_layer::texts;
    return b.world.spawn_with(std::move(label), at, EntityLifetime{.lifetime = shown_for},
                              Announcement{});
}

// A plate from `top` down to `bottom` (world y), behind the texts.
void spawn_plate(BuildContext& b, float top, float bottom) {
    const auto height = static_cast<std::uint32_t>(top - bottom);
    b.world.spawn_with(lumora::ColorRect{.width = plate_width,
                                         .height = height,
                                         .z_index = draw_layer::ribbons,
                                         .color = plate_color},
                       lumora::Position{0, (top + bottom) / 2.0f},
                       EntityLifetime{.lifetime = shown_for}, Announcement{});
}

}  // namespace

void build_blessing_announcement(BuildContext& b, std::span<const lumora::Entity> heroes) {
    spawn_text(b, label_text(b.manifest, "announce_blessing", 0), "chocolate_mono", 11, gold,
               blessing_title_at);
    float y = first_level_line_y;
    float plate_bottom = blessing_title_at.y - 14.0f;
    for (const lumora::Entity entity : heroes) {
        const Hero* hero = b.world.get<Hero>(entity);
        if (!hero) continue;
        spawn_text(b,
                   fill_in(label_text(b.manifest, "announce_blessed_level", 0),
                           {{"{player}", std::to_string(hero->player_index + 1)},
                            {"{level}", std::to_string(hero->blessings)}}),
                   "pinch", 7, lumora::white, {blessing_title_at.x, y});
        plate_bottom = y - 10.0f;
        y -= level_line_spacing;
    }
    spawn_plate(b, blessing_title_at.y - 1.0f, plate_bottom);
}

lumora::Entity build_new_best_announcement(BuildContext& b) {
    const lumora::Entity shown = spawn_text(b, label_text(b.manifest, "announce_new_best", 0),
                                            "chocolate_mono", 11, gold, new_best_at);
    (void)b.world.insert(shown, VisibilityFlasher{.interval = 0.25f, .duration = 2.0f});
    spawn_plate(b, new_best_at.y - 1.0f, new_best_at.y - 15.0f);
    return shown;
}

}  // namespace game
