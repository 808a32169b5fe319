/*
 * Turns the text of data.json into GameData and answers lookups in it. Each JsonValue
 * specialization reads one record type, and they nest: the one for GameData asks for tables and
 * lists whose elements the others read. One FieldReader passes through them all, and
 * parse_game_data finishes it to get the data or the error. A specialization has to be declared
 * before the code that first uses it, so the element types come before the records that hold them.
 */
#include "resources/game_data.hpp"

#include "resources/json_fields.hpp"

namespace game {

template <>
struct JsonValue<HitboxRecord> {
    static HitboxRecord read(FieldReader& fields, const Json& json, std::string_view name) {
        // A value of the wrong type gives an empty record here; the reader keeps the failure, and
        // finish reports it at the end.
        if (!fields.expect_object(json, name)) return {};
        // Braced initializers are evaluated in order, so when both x and y are missing, x is the
        // first rule broken. Reordering the fields changes which message is reported.
        return {.x = fields.required<float>(json, "x"),
                .y = fields.required<float>(json, "y"),
                .width = fields.required<float>(json, "width"),
                .height = fields.required<float>(json, "height"),
                .targets = fields.required<std::string>(json, "targets")};
    }
};

template <>
struct JsonValue<CollisionBoxRecord> {
    static CollisionBoxRecord read(FieldReader& fields, const Json& json, std::string_view name) {
        if (!fields.expect_object(json, name)) return {};
        // sensor and groups stay empty when absent, which keeps a missing sensor distinct from one
        // that is false.
        return {.x = fields.required<float>(json, "x"),
                .y = fields.required<float>(json, "y"),
                .width = fields.required<float>(json, "width"),
                .height = fields.required<float>(json, "height"),
                .sensor = fields.optional<bool>(json, "sensor"),
                .groups = fields.optional<std::string>(json, "groups")};
    }
};

template <>
struct JsonValue<EnemyShare> {
    static EnemyShare read(FieldReader& fields, const Json& json, std::string_view name) {
        if (!fields.expect_object(json, name)) return {};
        return {.percentage_of_wave = fields.required<float>(json, "percentage_of_wave"),
                .name = fields.required<std::string>(json, "name")};
    }
};

template <>
struct JsonValue<WaveRecord> {
    static WaveRecord read(FieldReader& fields, const Json& json, std::string_view name) {
        if (!fields.expect_object(json, name)) return {};
        // A record needs its start and its enemies; the other three may be left out and are then
        // empty optionals, not zeros.
        return {.start = fields.required<std::uint32_t>(json, "start"),
                .enemies = fields.required<std::vector<EnemyShare>>(json, "enemies"),
                .wave_size = fields.optional<std::uint64_t>(json, "wave_size"),
                .default_spawn_delay = fields.optional<float>(json, "default_spawn_delay"),
                .spawn_speed_multiplier = fields.optional<float>(json, "spawn_speed_multiplier")};
    }
};

template <>
struct JsonValue<GameData> {
    static GameData read(FieldReader& fields, const Json& json, std::string_view name) {
        if (!fields.expect_object(json, name)) return {};
        using CollisionBoxes = ContentTable<std::vector<CollisionBoxRecord>>;
        return {.hitboxes = fields.required<ContentTable<HitboxRecord>>(json, "hitboxes"),
                .collision_boxes = fields.required<CollisionBoxes>(json, "collision_boxes"),
                .wave_metadata = fields.required<std::vector<WaveRecord>>(json, "wave_metadata")};
    }
};

HitboxRecord GameData::hitbox(std::string_view key) const {
    // The caller gets its own copy of the entry.
    return content_entry(hitboxes, "hitboxes", key);
}

std::vector<CollisionBoxRecord> GameData::collision_boxes_of(std::string_view key) const {
    return content_entry(collision_boxes, "collision_boxes", key);
}

std::optional<WaveRecord> GameData::wave_record_for_level(std::uint32_t level) const {
    const WaveRecord* chosen = nullptr;
    for (const WaveRecord& record : wave_metadata) {
        // With starts 1, 5 and 10, level 7 keeps 5 and stops at 10. The stop relies on ascending
        // order: with 1, 10, 5 the same level would end at 10 and give the record of 1. Of two
        // records with equal starts the later one wins.
        if (record.start > level) break;
        chosen = &record;
    }
    // No record was kept: the table is empty or its first start is above the level.
    if (chosen == nullptr) return std::nullopt;
    return *chosen;
}

lumora::Result<GameData> parse_game_data(std::string_view json) {
    const lumora::Result<Json> document = parse_json_object(json);
    // A syntax error leaves here, before any field is read.
    if (!document) return std::unexpected(document.error());
    FieldReader fields;
    GameData data = fields.value<GameData>(*document, "data");
    return fields.finish(std::move(data));
}

lumora::Result<GameData> load_game_data(lumora::AssetLoader& loader) {
    const lumora::Result<std::string> text = loader.string("data.json");
    if (!text) return std::unexpected(text.error());
    return parse_game_data(*text);
}

}  // namespace game
