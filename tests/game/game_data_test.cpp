/*
 * Checks how the text of data.json becomes a GameData and how the game then looks things up in it.
 * Several tests start from one sample document, change it or leave it alone, and pass its text to
 * the parser; the result is either a filled GameData or an error whose message is compared word
 * for word. Lookups by name stop the program when the name is missing, while the lookup of a wave
 * by level may come back empty. The last test takes the same sample through a real asset folder
 * and a running engine.
 */
#include "resources/game_data.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "support/headless.hpp"

namespace {

using game::CollisionBoxRecord;
using game::EnemyShare;
using game::GameData;
using game::HitboxRecord;
using game::WaveRecord;
using Json = nlohmann::ordered_json;

// Builds a new document on each call, so a test may edit its copy freely. It mixes whole numbers
// with fractions, and optional fields that are given, null or left out, because the tests expect
// null and left out to read the same. The ordered type keeps the keys as written when dumped, with
// the hit boxes ahead of the waves.
Json sample_data() {
    return Json::parse(R"({
        "hitboxes": {
            "sowmire_hero_left": {"x": -3, "y": 2.5, "width": 6, "height": 8, "targets": "enemy"}
        },
        "collision_boxes": {
            "grooble": [
                {"x": 0, "y": -4, "width": 5, "height": 3, "groups": "grooble"},
                {"x": 0, "y": 0, "width": 7, "height": 7, "sensor": true, "groups": null}
            ],
            "rock": [{"x": 1, "y": 0, "width": 9, "height": 6, "sensor": null}]
        },
        "wave_metadata": [
            {"start": 0, "enemies": [{"percentage_of_wave": 100, "name": "grooble"}]},
            {"start": 5, "wave_size": 18446744073709551615, "default_spawn_delay": 1.5,
             "spawn_speed_multiplier": 2,
             "enemies": [{"percentage_of_wave": 62.5, "name": "armored_grooble"},
                         {"percentage_of_wave": 50, "name": "magi_grooble"}]}
        ]
    })");
}

// For text that should parse. A failure is recorded and an empty GameData returned, so the test
// goes on without reading a value that is not there. The error is only looked at when the check
// fails.
GameData parsed(const std::string& text) {
    auto data = game::parse_game_data(text);
    EXPECT_TRUE(data) << data.error().message;
    return data ? *data : GameData{};
}

TEST(GameData, ParsesBoxesAndWavesWithIntegersAsFloatsAndOptionalsEmpty) {
    const GameData data = parsed(sample_data().dump());
    EXPECT_EQ(data.hitbox("sowmire_hero_left"), (HitboxRecord{-3.0f, 2.5f, 6.0f, 8.0f, "enemy"}));
    EXPECT_EQ(data.collision_boxes_of("grooble"),
              (std::vector<CollisionBoxRecord>{
                  {.x = 0, .y = -4, .width = 5, .height = 3, .groups = "grooble"},
                  {.x = 0, .y = 0, .width = 7, .height = 7, .sensor = true},
              }));
    // A null sensor leaves the physics default in place.
    EXPECT_EQ(data.collision_boxes_of("rock"),
              (std::vector<CollisionBoxRecord>{{.x = 1, .y = 0, .width = 9, .height = 6}}));
    ASSERT_EQ(data.wave_metadata.size(), 2u);
    // The first wave gives none of its optional fields, so it must equal a record that has them at
    // their defaults.
    EXPECT_EQ(data.wave_metadata[0],
              (WaveRecord{.start = 0, .enemies = {EnemyShare{100.0f, "grooble"}}}));
    // The largest 64-bit number must arrive exactly; on its way through a double it would be
    // rounded up to 2^64. The shares add up to 112.5, so a sum other than 100 is accepted here.
    EXPECT_EQ(data.wave_metadata[1], (WaveRecord{.start = 5,
                                                 .enemies = {EnemyShare{62.5f, "armored_grooble"},
                                                             EnemyShare{50.0f, "magi_grooble"}},
                                                 .wave_size = UINT64_MAX,
                                                 .default_spawn_delay = 1.5f,
                                                 .spawn_speed_multiplier = 2.0f}));
}

TEST(GameData, UnknownKeysAreSkippedAnywhere) {
    Json document = sample_data();
    // Each inner pair begins with a string, so this becomes an object, and the second value
    // becomes a list. A reader that skips an unknown key has to skip this whole nested value, the
    // null included.
    const Json comment = {{"tuned", "by hand"}, {"values", {1, 2.5, nullptr}}};
    // The same extra key goes in at five depths, from the top of the document down to a single
    // enemy share, and the result must equal that of the untouched sample.
    document["comment"] = comment;
    document["hitboxes"]["sowmire_hero_left"]["comment"] = comment;
    document["collision_boxes"]["rock"][0]["comment"] = comment;
    document["wave_metadata"][1]["comment"] = comment;
    document["wave_metadata"][1]["enemies"][0]["comment"] = comment;
    EXPECT_EQ(parsed(document.dump()), parsed(sample_data().dump()));
}

// Written as raw text because a Json object holds each key once and could not carry the repeats.
TEST(GameData, RepeatedKeyKeepsTheLaterValue) {
    const GameData data = parsed(R"({
        "hitboxes": {
            "spark": {"x": 1, "y": 1, "width": 2, "height": 2, "targets": "enemy"},
            "spark": {"x": 4, "y": 1, "width": 2, "height": 2, "targets": "enemy", "x": 5}
        },
        "collision_boxes": {"card": []},
        "collision_boxes": {"card": [{"x": 0, "y": 0, "width": 6, "height": 8}]},
        "wave_metadata": []
    })");
    // The second "spark" replaces the first, and inside it the second x replaces 4 with 5.
    EXPECT_EQ(data.hitbox("spark").x, 5.0f);
    // The later list replaces the empty one before it.
    EXPECT_EQ(data.collision_boxes_of("card").size(), 1u);
}

// One way to break the sample: the edit made to the document in place, and the exact message the
// parser must then give.
struct BrokenData {
    const char* what;
    std::function<void(Json&)> break_it;
    std::string message;
};

TEST(GameData, BrokenContentFailsWithTheFirstBrokenRule) {
    // The limits are tried just past their edge: 4294967296 is 2^32, one more than 32 bits hold,
    // and 18446744073709551616.0 is 2^64, which is printed in the short form of a double. In the
    // messages a number is shown as its value, while text and objects are shown as the name of
    // their type.
    const std::vector<BrokenData> cases = {
        {"negative start", [](Json& j) { j["wave_metadata"][1]["start"] = -1; },
         "Invalid value for start: expected an unsigned 32-bit integer, found -1"},
        {"fractional start", [](Json& j) { j["wave_metadata"][1]["start"] = 1.5; },
         "Invalid value for start: expected an unsigned 32-bit integer, found 1.5"},
        {"start past 32 bits", [](Json& j) { j["wave_metadata"][0]["start"] = 4294967296u; },
         "Invalid value for start: expected an unsigned 32-bit integer, found 4294967296"},
        {"wave size past 64 bits",
         [](Json& j) { j["wave_metadata"][1]["wave_size"] = 18446744073709551616.0; },
         "Invalid value for wave_size: expected an unsigned 64-bit integer, "
         "found 1.8446744073709552e+19"},
        {"wave without start", [](Json& j) { j["wave_metadata"][0].erase("start"); },
         "Key not found start"},
        {"wave without enemies", [](Json& j) { j["wave_metadata"][1].erase("enemies"); },
         "Key not found enemies"},
        {"share without name", [](Json& j) { j["wave_metadata"][1]["enemies"][1].erase("name"); },
         "Key not found name"},
        {"hit box without targets",
         [](Json& j) { j["hitboxes"]["sowmire_hero_left"].erase("targets"); },
         "Key not found targets"},
        {"coordinate written as text",
         [](Json& j) { j["hitboxes"]["sowmire_hero_left"]["x"] = "3"; },
         "Invalid value for x: expected a number, found string"},
        {"sensor that is not a bool",
         [](Json& j) { j["collision_boxes"]["rock"][0]["sensor"] = 1; },
         "Invalid value for sensor: expected true or false, found 1"},
        {"collision boxes not in a list",
         [](Json& j) { j["collision_boxes"]["rock"] = j["collision_boxes"]["rock"][0]; },
         "Invalid value for rock: expected a list, found object"},
        {"no wave table", [](Json& j) { j.erase("wave_metadata"); }, "Key not found wave_metadata"},
        {"first failure wins",
         [](Json& j) {
             // Two rules are broken at once, in the hit boxes and in the waves. Only the one in
             // the hit boxes, which come first in the document, is reported.
             j["hitboxes"]["sowmire_hero_left"].erase("y");
             j["wave_metadata"][0]["start"] = -1;
         },
         "Key not found y"},
    };
    for (const BrokenData& broken : cases) {
        // A new sample for each case, so that one broken rule does not carry over into the next.
        Json document = sample_data();
        broken.break_it(document);
        const auto data = game::parse_game_data(document.dump());
        ASSERT_FALSE(data) << broken.what;
        EXPECT_EQ(data.error().message, broken.message) << broken.what;
    }
}

TEST(GameData, SyntaxErrorKeepsTheReadersMessageWithLineAndColumn) {
    // The colon is missing on the fourth line. Two spaces, the seven characters of "waves" with
    // its quotes and one more space fill columns 1 to 10, so the bracket the reader trips over
    // stands in column 11.
    const auto data = game::parse_game_data("{\n\"hitboxes\": {},\n\n  \"waves\" [\n");
    ASSERT_FALSE(data);
    EXPECT_NE(data.error().message.find("line 4, column 11"), std::string::npos)
        << data.error().message;
}

TEST(GameData, TextNestedBeyondTheLimitIsRefusedUnparsed) {
    // The object is the first level and the 64 lists follow, 65 in all. The opening text is 10
    // characters long, so the brackets stand in columns 11 to 74, and the last of them is the one
    // that goes past the limit.
    const std::string deep = R"({"waves": )" + std::string(64, '[') + std::string(64, ']') + "}";
    const auto data = game::parse_game_data(deep);
    ASSERT_FALSE(data);
    EXPECT_EQ(data.error().message, "JSON nested deeper than 64 levels at line 1, column 74");
}

// Records that differ only in their start, the one field the choice of a wave depends on here.
std::vector<WaveRecord> waves_starting_at(std::vector<std::uint32_t> starts) {
    std::vector<WaveRecord> records;
    for (std::uint32_t start : starts) records.push_back({.start = start});
    return records;
}

// The records are walked in list order, and the walk ends at the first one that starts above the
// level. The list is not sorted first, so its order matters.
TEST(GameData, WaveRecordIsTheLastOneStartingAtOrBelowTheLevelBeforeOneAbove) {
    struct Walk {
        std::vector<std::uint32_t> starts;
        std::uint32_t level;
        std::optional<std::size_t> chosen;  // index into the list
    };
    // With starts 0, 10, 5 and level 7 the walk stops at 10 and keeps index 0, although 5 would
    // fit. At level 12 nothing stops it and the last record, index 2, is chosen. An empty list, or
    // a first start above the level, gives nothing.
    const std::vector<Walk> walks = {
        {{0, 5, 10}, 4, 0},    {{0, 5, 10}, 5, 1},        {{0, 5, 10}, 99, 2},
        {{0, 10, 5}, 7, 0},    {{0, 10, 5}, 12, 2},       {{0, 10, 5}, 9, 0},
        {{}, 3, std::nullopt}, {{3, 6}, 2, std::nullopt}, {{3, 3}, 3, 1},
    };
    for (const Walk& walk : walks) {
        GameData data;
        data.wave_metadata = waves_starting_at(walk.starts);
        const std::optional<WaveRecord> record = data.wave_record_for_level(walk.level);
        // Must come before the record is read below, as an empty optional has no value to compare.
        ASSERT_EQ(record.has_value(), walk.chosen.has_value()) << "level " << walk.level;
        if (walk.chosen) {
            EXPECT_EQ(*record, data.wave_metadata[*walk.chosen]) << "level " << walk.level;
        }
    }
}

TEST(GameDataDeathTest, MissingKeyStopsTheProgramNamingIt) {
    // In this style the child process runs the test again from its start instead of going on from
    // a fork, so the sample is parsed there as well.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const GameData data = parsed(sample_data().dump());
    // Passes only if the call ends the process with status 1 and the pattern is found in what it
    // wrote to stderr.
    EXPECT_EXIT(data.hitbox("boxing_hero_up"), testing::ExitedWithCode(1),
                "Missing content key: \"boxing_hero_up\" in hitboxes");
    EXPECT_EXIT(data.collision_boxes_of("mungus"), testing::ExitedWithCode(1),
                "Missing content key: \"mungus\" in collision_boxes");
}

TEST(GameDataLoading, ReadsDataJsonFromTheAssetFolder) {
    // Declared first and so destroyed last: the folder outlives the engine that reads from it.
    test_support::TempWorkdir workdir;
    workdir.write_asset("data.json", sample_data().dump(4));
    // Two layers: the outer one tells whether the callback ran at all, the inner one whether
    // loading worked.
    std::optional<lumora::Result<GameData>> loaded;
    auto script = std::make_unique<test_support::ScriptedGame>();
    // The loader comes from the engine's handle, so loading has to happen inside this callback. It
    // writes to a local by reference, which holds because that local is declared before the
    // engine.
    script->on_initialize = [&](lumora::EngineHandle& handle) {
        lumora::AssetLoader loader = handle.loader();
        loaded = game::load_game_data(loader);
    };
    lumora::EngineSettings settings;
    settings.title = "Game Data Test";
    settings.render_settings.resolution_width = 64;
    settings.render_settings.resolution_height = 48;
    auto engine = lumora::Engine::start(std::move(script), settings);
    ASSERT_TRUE(engine) << engine.error().message;
    // No step is run in between, so the callback must have been called during start itself.
    ASSERT_TRUE(loaded.has_value());
    ASSERT_TRUE(*loaded) << loaded->error().message;
    EXPECT_EQ(**loaded, parsed(sample_data().dump()));
}

}  // namespace
