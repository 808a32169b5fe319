// Sparks, score pop-ups, toasts and the short effects of the field.

#include <algorithm>
#include <vector>

#include "builders/builders.hpp"
#include "builders/recipe_parts.hpp"
#include "components/effect.hpp"
#include "components/grooble_king.hpp"
#include "draw_layers.hpp"
#include "lumora/label.hpp"

namespace game {

namespace {

// Spawns the brief pictures, labels and sounds that accompany play. Each builder prepares what is
// to be shown or heard, then hands it to the world in one spawn, together with components that say
// how it lives: EntityLifetime for an end, PositionTracker to stay with a target, YSortKey for
// depth sorting. Building a toast also moves the toasts already up, and building a hammer spark
// adds a body with a sensor collider. Where an animation's length sets the lifetime, it is read
// before the sheet is moved into the world, since the local sheet is spent after that.
constexpr std::uint16_t small_font_size = 7;
// A toast's text is centred on its 96 px ribbon at screen x 45: its 82 px run from x 4 to
// the ribbon's cut tail at x 86, and the ribbon's left end still runs off the screen.
constexpr float toast_x = -83.0f;

// Toasts stack at the lower left, youngest lowest, 14 units apart.
void restack_toasts(lumora::World& world) {
    struct Toast {
        lumora::Entity entity;
        float age;
    };
    std::vector<Toast> toasts;
    // Ages are copied out first because a toast's new height depends on its rank among them all,
    // which is known only once the visit is over.
    world.each<ToastNotification, EntityLifetime>(
        [&](lumora::Entity entity, const ToastNotification&, const EntityLifetime& life) {
            toasts.push_back({entity, life.elapsed});
        });
    // Ages rise along the vector, so the youngest gets index 0 and the lowest slot. Stable sorting
    // keeps toasts of equal age in the order they were visited.
    std::stable_sort(toasts.begin(), toasts.end(),
                     [](const Toast& a, const Toast& b) { return a.age < b.age; });
    for (std::size_t i = 0; i < toasts.size(); ++i) {
        // A toast without a Position is passed over but still uses up its slot.
        if (auto* at = world.get<lumora::Position>(toasts[i].entity)) {
            // Ages 2.0, 0.5 and 1.2 sort to 0.5, 1.2 and 2.0 and land at y -80, -66 and -52.
            at->y = -80.0f + 14.0f * static_cast<float>(i);
        }
    }
}

}  // namespace

lumora::Entity build_hammer_spark(BuildContext& b, Facing facing, lumora::Position at,
                                  lumora::Vec2 velocity, lumora::Entity hero, SkinKind skin) {
    const std::string_view key =
        skin == SkinKind::CatsMcbats ? "hammer_spark_crazy" : "hammer_spark";
    // The facing's word doubles as the tag, so both sheets need a tag for each facing that can be
    // passed in.
    lumora::Aseprite sheet = started(sheet_by_key(b, key),
                                     {.tag = facing_word(facing), .loop = true, .offset = {-1, 0}});
    const lumora::Entity spark = b.world.spawn_with(
        std::move(sheet), at, Velocity{velocity.x, velocity.y},
        HammerSpark{.owner = hero, .facing = facing}, EntityLifetime{.lifetime = 1.0f}, YSortKey{});
    // Both skins share this one record. Its width and height go in as half extents, so a width of
    // 6 makes a box 12 across; its x and y are not used.
    const HitboxRecord record = b.data.hitbox("hammer_spark");
    collider_or_die(b, body_or_die(b, spark),
                    {.half_extents = {record.width, record.height},
                     .sensor = true,
                     .groups = attack_area_groups});
    return spark;
}

lumora::Entity build_score_popup(BuildContext& b, std::uint32_t points, lumora::Position at) {
    lumora::Label label(std::to_string(points), load_font_or_die(b.engine, b.manifest, "pinch", 7),
                        small_font_size);
    label.offset = {0, 8};
    return b.world.spawn_with(std::move(label), at, YSortKey{}, ScorePopup{},
                              EntityLifetime{.lifetime = 0.8f});
}

lumora::Entity build_toast(BuildContext& b, std::string text) {
    lumora::Label label(std::move(text), load_font_or_die(b.engine, b.manifest, "pinch", 7),
                        small_font_size);
    label.offset = {0, 2};
    label.z_index = draw_layer::texts;
    const lumora::Sprite banner{
        .texture = load_sprite_or_die(b.engine, b.manifest, "toast_notification_bg"),
        .offset = {0, 2},
        .z_index = draw_layer::ribbons,
    };
    const lumora::Entity toast =
        b.world.spawn_with(std::move(label), banner, lumora::Position{toast_x, -80},
                           ToastNotification{}, EntityLifetime{.lifetime = 3.0f});
    // Runs after the spawn so that the new toast is counted; called earlier, it would leave the
    // newcomer and the previous youngest both at -80. Toasts built here all live 3.0, so the
    // oldest and highest expires first and no gap opens in the stack.
    restack_toasts(b.world);
    return toast;
}

// Follows the target by PositionTracker and starts at the origin, since the target's own position
// is not read here. The sheet goes in with no tag started and the entity with no EntityLifetime,
// so this builder arranges neither its playback nor its end.
lumora::Entity build_kickup_effect(BuildContext& b, lumora::Entity target) {
    lumora::Aseprite sheet = sheet_by_key(b, "kickup_effect");
    // Set by hand because this sheet does not pass through started, which would give it the same
    // layer by default.
    sheet.z_index = draw_layer::actors;
    return b.world.spawn_with(std::move(sheet), PositionTracker{.target = target}, YSortKey{},
                              KickupEffect{}, lumora::Position{0, 0});
}

lumora::Entity build_bomb_effect(BuildContext& b, lumora::Position at) {
    lumora::Aseprite sheet =
        load_aseprite_files_or_die(b.engine, "bomb_effect.png", "bomb_effect.json");
    // The lifetime is a fixed 1.0, not the measured length of the tag, so it does not follow a
    // change to the animation in the sheet.
    return b.world.spawn_with(started(std::move(sheet), {.tag = "explode"}), at,
                              EntityLifetime{.lifetime = 1.0f}, YSortKey{});
}

lumora::Entity build_party_pop_effect(BuildContext& b, lumora::Position at) {
    lumora::Aseprite sheet = started(sheet_by_key(b, "party_pop_effect"), {.tag = "pop"});
    // Read before the move below empties the sheet. Used as the lifetime, it lets pop play through
    // once and then ends the entity.
    const float length = sheet.animation_duration("pop");
    return b.world.spawn_with(std::move(sheet), at, YSortKey{}, EntityLifetime{.lifetime = length});
}

lumora::Entity build_gk_jump_effect(BuildContext& b, lumora::Position at, std::uint8_t rising) {
    // The King himself in the sky: it leaves the field with him and brings him back down.
    lumora::Aseprite sheet =
        started(sheet_by_path(b, "enemies/final_boss"),
                {.tag = "air", .offset = king_sheet_offset, .z = draw_layer::airborne});
    // There is no YSortKey, so the airborne layer set on the sheet is not handed over to the depth
    // sort.
    return b.world.spawn_with(std::move(sheet), at, EntityLifetime{.lifetime = 1.0f},
                              GKJumpEffect{.rising = rising});
}

lumora::Entity build_gk_hammer_spin(BuildContext& b, lumora::Position at, float lifetime,
                                    std::uint8_t rising) {
    // Over everything, the upper map too: it flies out of the field and back.
    lumora::Aseprite sheet =
        started(sheet_by_path(b, "enemies/gk_hammer_spin"), {.tag = "spin",
                                                             .loop = true,
                                                             .offset = king_sheet_offset,
                                                             .z = draw_layer::falling_hammer});
    // A looping tag has no end of its own, so the caller's lifetime decides how long the hammer
    // stays.
    return b.world.spawn_with(std::move(sheet), at, EntityLifetime{.lifetime = lifetime},
                              GKHammerSpin{.rising = rising});
}

lumora::Entity build_time_card_effect(BuildContext& b, lumora::Entity hero, float duration) {
    lumora::Aseprite sheet =
        started(sheet_by_key(b, "time_card_effect"), {.tag = "loop", .offset = {0, 14}});
    // The origin is only a starting value, as the tracker ties the effect to the hero. The
    // caller's duration ends it, whatever the length of the tag.
    return b.world.spawn_with(std::move(sheet), PositionTracker{.target = hero}, YSortKey{},
                              lumora::Position{0, 0}, EntityLifetime{.lifetime = duration});
}

lumora::Entity build_score_multiplier_effect(BuildContext& b, lumora::Entity hero, float duration) {
    const lumora::Sprite badge{
        .texture = load_texture_file_or_die(b.engine, "score_multiplier_effect.png"),
        .offset = {0, 24},
        .z_index = draw_layer::actors,
    };
    return b.world.spawn_with(badge, PositionTracker{.target = hero}, YSortKey{},
                              lumora::Position{0, 0}, EntityLifetime{.lifetime = duration});
}

lumora::Entity build_wave_title(BuildContext& b, std::string text) {
    lumora::Label title(std::move(text),
                        load_font_or_die(b.engine, b.manifest, "chocolate_mono", 11), 11);
    title.z_index = draw_layer::texts;
    // Flasher and lifetime both run 3.0, six intervals of 0.5. Change one without the other and
    // the title outlasts its flashing or is cut off during it.
    return b.world.spawn_with(std::move(title), lumora::Position{0, 0},
                              VisibilityFlasher{.interval = 0.5f, .duration = 3.0f},
                              EntityLifetime{.lifetime = 3.0f}, WaveLabel{});
}

namespace {

// Gives the step from the trail's centre to a point just past its far end: half the length plus a
// small gap, 3 downward and 4 the other ways. A shot 60 long gives {34, 0} to the right and {0,
// -33} downward.
lumora::Vec2 impact_offset(const ShotTrail& trail) {
    const float half = trail.length / 2.0f;
    switch (trail.direction) {
        case Facing::Up: return {0.0f, half + 4.0f};
        case Facing::Down: return {0.0f, -half - 3.0f};
        case Facing::Left: return {-half - 4.0f, 0.0f};
        case Facing::Right: return {half + 4.0f, 0.0f};
    }
    // Reached only by a value outside the four facings; it then adds no offset.
    return {};
}

}  // namespace

void build_shot_trail(BuildContext& b, const ShotTrail& trail) {
    const auto thickness = static_cast<std::uint32_t>(trail.charged ? 8 : 4);
    // Fractions are dropped, so 57.8 is drawn 57 long, while impact_offset works from the full
    // value. The length must not be -1 or less, as converting such a float to an unsigned integer
    // is undefined.
    const auto length = static_cast<std::uint32_t>(trail.length);
    // Direction only swaps the sides of the rectangle: a charged shot 50 long is 8 wide and 50
    // high going up, 50 wide and 8 high going right.
    const bool vertical = trail.direction == Facing::Up || trail.direction == Facing::Down;
    const lumora::Color colour = trail.skin == SkinKind::WeasellyPunk
                                     ? lumora::Color{252, 116, 180, 255}
                                     : lumora::Color{255, 255, 255, 255};
    b.world.spawn_with(trail.centre,
                       lumora::ColorRect{.width = vertical ? thickness : length,
                                         .height = vertical ? length : thickness,
                                         .z_index = draw_layer::actors,
                                         .color = colour},
                       Direction{trail.direction}, SniperHeroShot{},
                       EntityLifetime{.lifetime = 0.1f}, YSortKey{});
    if (!trail.hit) return;
    lumora::Aseprite impact = sheet_by_path(b, "heroes/magic_sniper/hit_enemy");
    impact.play("hit_from_" + std::string(facing_word(trail.direction)));
    impact.z_index = draw_layer::actors;
    const lumora::Vec2 past = impact_offset(trail);
    // Shares the streak's lifetime of 0.1, so the two vanish together.
    b.world.spawn_with(std::move(impact),
                       lumora::Position{trail.centre.x + past.x, trail.centre.y + past.y},
                       EntityLifetime{.lifetime = 0.1f}, YSortKey{});
}

// Makes one entity per delay and returns them in the order of the delays; no delays give an empty
// vector. None has an EntityLifetime, so nothing set here ends them.
std::vector<lumora::Entity> build_beam_hums(BuildContext& b, lumora::Position at,
                                            std::span<const float> delays) {
    std::vector<lumora::Entity> hums;
    for (const float delay : delays) {
        hums.push_back(b.world.spawn_with(
            at, DelayedSoundEffect{.sound = "sfx/magi_laser_grow.wav", .delay = delay}));
    }
    return hums;
}

}  // namespace game
