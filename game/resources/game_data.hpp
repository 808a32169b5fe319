#pragma once
// The tuning data of "data.json": the heroes' attack boxes, the collider lists of the entity
// kinds and the wave table. Read once at start and never written.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lumora/engine.hpp"
#include "lumora/error.hpp"
#include "resources/content_table.hpp"

namespace game {

// An attack area, in pixels, relative to its owner.
struct HitboxRecord {
    float x = 0.0f;  // offset from the owner
    float y = 0.0f;
    float width = 0.0f;  // half-extents of the box collider
    float height = 0.0f;
    std::string targets;  // the kind of entity it can hit
    bool operator==(const HitboxRecord&) const = default;
};

// One box collider of an entity kind, in pixels.
struct CollisionBoxRecord {
    float x = 0.0f;  // translation from the body
    float y = 0.0f;
    float width = 0.0f;  // half-extents
    float height = 0.0f;
    std::optional<bool> sensor;         // absent: the physics default, solid
    std::optional<std::string> groups;  // a collision group's name; absent: collides with all
    bool operator==(const CollisionBoxRecord&) const = default;
};

struct EnemyShare {
    float percentage_of_wave = 0.0f;  // of the wave's count; shares need not add up to 100
    std::string name;                 // the wave enemy kind's name
    bool operator==(const EnemyShare&) const = default;
};

// Describes every level from `start` up to the next record's start.
struct WaveRecord {
    std::uint32_t start = 0;
    std::vector<EnemyShare> enemies;
    std::optional<std::uint64_t> wave_size;
    std::optional<float> default_spawn_delay;  // seconds
    std::optional<float> spawn_speed_multiplier;
    bool operator==(const WaveRecord&) const = default;
};

struct GameData {
    ContentTable<HitboxRecord> hitboxes;
    ContentTable<std::vector<CollisionBoxRecord>> collision_boxes;
    std::vector<WaveRecord> wave_metadata;  // in file order, meant to ascend by start

    // A missing key stops the program with a message naming it.
    HitboxRecord hitbox(std::string_view key) const;
    std::vector<CollisionBoxRecord> collision_boxes_of(std::string_view key) const;
    // Walks the table in file order, keeping the last record whose start is not above the
    // level and stopping at the first one above it. Nothing when the first already is.
    std::optional<WaveRecord> wave_record_for_level(std::uint32_t level) const;

    bool operator==(const GameData&) const = default;
};

// Reads the game data by the content rules; fails with the first broken rule's message, e.g.
// "Key not found start", or with the JSON reader's syntax error naming line and column.
lumora::Result<GameData> parse_game_data(std::string_view json);

// Reads "data.json" through the asset store. The error is the store's or the parser's text
// unchanged; the caller names the file when it reports it.
lumora::Result<GameData> load_game_data(lumora::AssetLoader& loader);

}  // namespace game
