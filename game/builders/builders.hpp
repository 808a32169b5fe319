#pragma once
// The spawn recipes of the stage: every drawable, component, body and collider an entity
// starts with, in one place. Each builder spawns into the context's world and returns the new
// entity. Content the recipe names is part of the game: a missing file, key or collider
// record stops the program with a message naming it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "builders/build_context.hpp"
#include "components/actor.hpp"
#include "components/enemy.hpp"
#include "components/hero.hpp"
#include "components/item.hpp"
#include "kinds.hpp"
#include "lumora/aseprite.hpp"
#include "lumora/engine.hpp"
#include "lumora/physics.hpp"
#include "lumora/world.hpp"
#include "resources/game_data.hpp"
#include "resources/resource_manifest.hpp"

namespace game {

// What a collider is, as one bit of its collision groups (membership, filter): two colliders
// meet when each one's membership is in the other's filter.
namespace collision_bit {
inline constexpr std::uint16_t prop = 1;  // walls, cards, rocks and attack areas
inline constexpr std::uint16_t hero = 2;
inline constexpr std::uint16_t enemy = 4;
inline constexpr std::uint16_t village = 8;  // the line the enemies walk to
}  // namespace collision_bit

// Hero hit boxes and hammer sparks: they meet enemies, rocks and one another.
inline constexpr lumora::CollisionGroups attack_area_groups{
    collision_bit::prop, collision_bit::prop | collision_bit::enemy};

// The collision groups by the names the data files use: (membership, filter) pairs. Nothing
// for a name that is not a group.
std::optional<lumora::CollisionGroups> collision_group(std::string_view name);

// Adds the box colliders listed under `key` in the data's collision boxes to the entity's
// body. Fails with "Unable to build collision boxes for " + key when it has no body.
lumora::Status build_collision_boxes(BuildContext& b, lumora::Entity entity, std::string_view key);

// The class's name in the hit-box and collision-box tables.
std::string_view hero_class_name(HeroKind hero);

// The field: its map, the walls that keep the heroes on it and the village line.
void build_field(BuildContext& b);
lumora::Entity build_stage_camera(BuildContext& b);

// Heroes.
lumora::Entity build_hero(BuildContext& b, std::uint64_t player, std::uint64_t blessings,
                          PlayerPick pick, lumora::Position at);
Hitboxes build_hitboxes(BuildContext& b, lumora::Entity hero, std::string_view class_name);
void build_blessing_effects(BuildContext& b, lumora::Entity hero);
// A card's ghost double of `source` at `at`: its player, blessings, class and skin, one hit
// point, see-through; it scores nothing and goes when it is downed.
lumora::Entity build_ghost_clone(BuildContext& b, lumora::Entity source, lumora::Position at);

// Enemies and hazards.
struct GroobleSpawn {
    GroobleKind kind = GroobleKind::Plain;
    lumora::Position at;
    float walk_elapsed = 0.0f;  // drawn by the caller: bombers lay eggs at different times
};
lumora::Entity build_grooble(BuildContext& b, const GroobleSpawn& spawn);
// The flame grooble's fire: a flame over its head and a ring at its feet, both following it.
// Returns the ring, the one that burns.
lumora::Entity build_flame_effects(BuildContext& b, lumora::Entity grooble);
lumora::Entity build_armor_hat(BuildContext& b, lumora::Entity grooble);
lumora::Entity build_mungus(BuildContext& b, lumora::Position at);
lumora::Entity build_mungus_commander(BuildContext& b, lumora::Position at);
lumora::Entity build_spore(BuildContext& b, lumora::Position at);
lumora::Entity build_magi_boss(BuildContext& b, lumora::Position at);
// The beam of a magi boss standing at `at`: 140 units to its side for left and right, and
// never shifted sideways for up and down.
lumora::Entity build_magi_laser(BuildContext& b, Facing direction, lumora::Position at);
lumora::Entity build_bomber_egg(BuildContext& b, lumora::Position at);
lumora::Entity build_egg_splatter(BuildContext& b, lumora::Position at);
lumora::Entity build_rolling_rock(BuildContext& b, lumora::Position at);
lumora::Entity build_caution(BuildContext& b, lumora::Position at);
// What is left of a felled enemy or a broken rock for a moment: its sheet playing `tag` once.
lumora::Entity build_remains(BuildContext& b, const lumora::Aseprite& sheet, std::string_view tag,
                             lumora::Position at);

// The King's frames are drawn about his middle, with his feet 19 px lower. Lifted by this much,
// his feet and the shadow of his leap fall where a hero on the same spot has its feet, and the
// slash areas around his position lie on the ground around him. His jump and hammer effects
// are lifted as well, so the hammer lands in the hand his frames draw.
inline constexpr lumora::Vec2 king_sheet_offset{0, 15};

// The Grooble King at `at`, walking in to the left, with its four slash hit boxes and four
// slash sensors following it (left, right, up, down).
lumora::Entity build_grooble_king(BuildContext& b, lumora::Position at);
// The dust of the King's leap; `rising` 1 flies up, 0 comes down.
lumora::Entity build_gk_jump_effect(BuildContext& b, lumora::Position at, std::uint8_t rising);
// The King's spinning hammer for `lifetime` seconds; `rising` 1 flies up, 0 comes down.
lumora::Entity build_gk_hammer_spin(BuildContext& b, lumora::Position at, float lifetime,
                                    std::uint8_t rising);

// Effects and texts.
lumora::Entity build_hammer_spark(BuildContext& b, Facing facing, lumora::Position at,
                                  lumora::Vec2 velocity, lumora::Entity hero, SkinKind skin);
lumora::Entity build_score_popup(BuildContext& b, std::uint32_t points, lumora::Position at);
lumora::Entity build_toast(BuildContext& b, std::string text);
lumora::Entity build_kickup_effect(BuildContext& b, lumora::Entity target);
lumora::Entity build_bomb_effect(BuildContext& b, lumora::Position at);
lumora::Entity build_party_pop_effect(BuildContext& b, lumora::Position at);
lumora::Entity build_time_card_effect(BuildContext& b, lumora::Entity hero, float duration);
lumora::Entity build_score_multiplier_effect(BuildContext& b, lumora::Entity hero, float duration);
// The wave's title in the middle of the field, blinking for 3 s.
lumora::Entity build_wave_title(BuildContext& b, std::string text);

// A sniper's shot as it is seen for a tenth of a second: a line along its path, and where it
// struck, an impact just past its far end.
struct ShotTrail {
    lumora::Position centre;
    float length = 0.0f;
    bool charged = false;  // twice as thick
    Facing direction = Facing::Down;
    SkinKind skin = SkinKind::Default;
    bool hit = false;
};
void build_shot_trail(BuildContext& b, const ShotTrail& trail);
// The hums of a magi boss's growing beam: one sound from `at` after each delay, in seconds.
std::vector<lumora::Entity> build_beam_hums(BuildContext& b, lumora::Position at,
                                            std::span<const float> delays);

// Cards and what they leave.
lumora::Entity build_card(BuildContext& b, CardKind kind, float param_a, float param_b,
                          lumora::Position at);
lumora::Entity build_ravenous_trap(BuildContext& b, lumora::Position at, std::uint64_t player);

// Menus. A player's cursor on the survival select screen (player 0 or 1): its sheet idle at the
// origin, with the player it points for. Menus build it without the stage's data.
lumora::Entity build_survival_cursor(lumora::EngineHandle& engine, lumora::World& world,
                                     const ResourceManifest& manifest, std::uint64_t player);

}  // namespace game
