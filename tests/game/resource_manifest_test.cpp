/*
 * Checks how the JSON content file becomes a ResourceManifest, from parsing and key lookups to
 * loading through the engine. A sample document is edited as a Json tree, dumped to text and
 * parsed again, so the reader sees the same kind of input a file would give. Faults in the content
 * come back as an error result with a message. A lookup that finds no key, or a language cursor
 * past the last language, ends the process with exit code 1 instead, which is why those cases are
 * death tests. The loading tests put the file in a temporary working directory and run the loader
 * from the initialize hook of a small engine.
 */
#include "resources/resource_manifest.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "support/headless.hpp"

namespace {

using game::AnimatedActor;
using game::AsepriteFiles;
using game::CameraScroll;
using game::ResourceManifest;
using game::StaticActor;
using game::StoryCardActor;
using game::StoryCardSet;
using game::TextOnlyActor;
using Json = nlohmann::ordered_json;
using Strings = std::vector<std::string>;

// Builds a new document on each call, so a test may damage its copy freely. The ordered Json type
// keeps keys as written, which matters because language_cursor is a position among the labels: 1
// is deutsch. The three cards of brave_first_step cover the three actor types in the order text
// only, static, animated, and the broken cases below address them by index 0, 1 and 2.
Json sample_manifest() {
    return Json::parse(R"({
        "audio": {"menu_accept": "sfx/menu_accept.wav", "story_theme": "music/story.ogg"},
        "sprites": {"cursor": "ui/cursor.png"},
        "fonts": {"chocolate_mono": "fonts/chocolate_mono.ttf"},
        "labels": {
            "english": {"options_rows": ["Music", "Sound"], "intro": ["Once", "upon"]},
            "deutsch": {"options_rows": ["Musik", "Ton"], "intro": ["Es war", "einmal"]}
        },
        "language_cursor": 1,
        "aseprites": {
            "grooble": {"sprite": "enemies/grooble.png", "animation": "enemies/grooble.json"}
        },
        "story_card_scenes": {
            "brave_first_step": {
                "bgm": "story_theme",
                "stack": [
                    {"actor_type": "TextOnly", "position": [0, 0], "textlines_name": "intro"},
                    {"actor_type": {"Static": {"image_path": "story/village.png"}},
                     "position": [12.5, -4],
                     "camera_scroll": {"delay": 1, "start_pos": [0, 0], "end_pos": [0, -120],
                                       "scroll_speed": 45}},
                    {"actor_type": {"Animated": {"image_path": "story/king.png",
                                                 "animation_path": "story/king.json",
                                                 "animation_name": "laugh",
                                                 "is_looping": true}},
                     "position": [0, 8], "camera_scroll": {"delay": 0.5, "end_pos": null},
                     "textlines_name": null}
                ]
            },
            "quiet_ending": {"bgm": null, "stack": []}
        }
    })");
}

// Fields left out here keep their defaults, and the parser must produce the same for keys that are
// absent or null. The third card has no start_pos and no scroll_speed, a null end_pos and a null
// textlines_name, yet equals a card whose scroll sets only the delay.
StoryCardSet expected_brave_first_step() {
    return {.bgm = "story_theme",
            .stack = {
                StoryCardActor{
                    .actor_type = TextOnlyActor{}, .position = {0, 0}, .textlines_name = "intro"},
                StoryCardActor{.actor_type = StaticActor{"story/village.png"},
                               .position = {12.5f, -4.0f},
                               .camera_scroll = CameraScroll{.delay = 1.0f,
                                                             .start_pos = lumora::Vec2{0, 0},
                                                             .end_pos = lumora::Vec2{0, -120},
                                                             .scroll_speed = 45.0f}},
                StoryCardActor{
                    .actor_type = AnimatedActor{"story/king.png", "story/king.json", "laugh", true},
                    .position = {0, 8},
                    .camera_scroll = CameraScroll{.delay = 0.5f}},
            }};
}

// A function that returns a value cannot use ASSERT, so a failed parse is recorded and an empty
// manifest lets the calling test go on. The error is read only when the expectation fails, as the
// streamed message is not evaluated otherwise.
ResourceManifest parsed(const std::string& text) {
    auto manifest = game::parse_resource_manifest(text);
    EXPECT_TRUE(manifest) << manifest.error().message;
    return manifest ? *manifest : ResourceManifest{};
}

TEST(ResourceManifest, ParsesEveryTableAndLooksKeysUp) {
    const ResourceManifest manifest = parsed(sample_manifest().dump());
    EXPECT_EQ(manifest.audio_path("menu_accept"), "sfx/menu_accept.wav");
    EXPECT_EQ(manifest.sprite_path("cursor"), "ui/cursor.png");
    EXPECT_EQ(manifest.font_path("chocolate_mono"), "fonts/chocolate_mono.ttf");
    EXPECT_EQ(manifest.aseprite_files("grooble"),
              (AsepriteFiles{"enemies/grooble.png", "enemies/grooble.json"}));
    EXPECT_EQ(manifest.language_cursor, 1u);
    EXPECT_EQ(manifest.current_language(), "deutsch");
    EXPECT_EQ(manifest.label("options_rows"), (Strings{"Musik", "Ton"}));
    EXPECT_EQ(manifest.story_card_set("brave_first_step"), expected_brave_first_step());
    // A null bgm is a set without music.
    EXPECT_EQ(manifest.story_card_set("quiet_ending"), StoryCardSet{});
}

TEST(ResourceManifest, LanguagesKeepTheOrderOfTheFile) {
    Json document = sample_manifest();
    // The names are deliberately out of alphabetical order. In a sorted container they would be
    // alpha, mid, zulu, and cursor 2 would select zulu instead of mid.
    document["labels"] = Json::parse(R"({
        "zulu": {"title": ["Z"]}, "alpha": {"title": ["A"]}, "mid": {"title": ["M"]}
    })");
    document["language_cursor"] = 2;
    ResourceManifest manifest = parsed(document.dump());
    EXPECT_EQ(manifest.languages(), (Strings{"zulu", "alpha", "mid"}));
    EXPECT_EQ(manifest.current_language(), "mid");
    EXPECT_EQ(manifest.label("title"), Strings{"M"});

    // The options panel moves the cursor on its own copy; other copies keep theirs.
    const ResourceManifest before = manifest;
    manifest.language_cursor = 0;
    EXPECT_EQ(manifest.label("title"), Strings{"Z"});
    EXPECT_EQ(before.label("title"), Strings{"M"});
}

TEST(ResourceManifest, UnknownKeysAreSkippedAnywhere) {
    Json document = sample_manifest();
    // The braces make a list holding a text and a nested list, so skipping the key means skipping
    // a whole nested value, not one token.
    const Json comment = {"never", {"read", 1, nullptr}};
    document["comment"] = comment;
    document["aseprites"]["grooble"]["comment"] = comment;
    Json& set = document["story_card_scenes"]["brave_first_step"];
    set["comment"] = comment;
    set["stack"][0]["comment"] = comment;
    set["stack"][1]["camera_scroll"]["comment"] = comment;
    set["stack"][1]["actor_type"]["Static"]["comment"] = comment;
    // Here the unknown key sits beside "Animated", so the actor's kind must be found by name and
    // not by taking the first or only key.
    set["stack"][2]["actor_type"]["comment"] = comment;
    EXPECT_EQ(parsed(document.dump()), parsed(sample_manifest().dump()));
}

TEST(ResourceManifest, RepeatedKeyKeepsTheLaterValue) {
    // Written out as text because a Json object cannot hold the same key twice. The cursor is
    // repeated as well: had the first value, 1, been kept, the title would be "Titre".
    const ResourceManifest manifest = parsed(R"({
        "audio": {"hit": "first.wav", "hit": "second.wav"},
        "sprites": {}, "fonts": {},
        "labels": {"en": {"title": ["Old"]}, "fr": {"title": ["Titre"]},
                   "en": {"title": ["New"]}},
        "language_cursor": 1, "language_cursor": 0,
        "aseprites": {"rock": {"sprite": "a.png", "animation": "rock.json", "sprite": "b.png"}},
        "story_card_scenes": {}
    })");
    EXPECT_EQ(manifest.audio_path("hit"), "second.wav");
    // Only the repeated field is replaced; the sprite comes again after the animation and still
    // wins.
    EXPECT_EQ(manifest.aseprite_files("rock").sprite, "b.png");
    // A language named twice keeps its first place and its later labels.
    EXPECT_EQ(manifest.languages(), (Strings{"en", "fr"}));
    EXPECT_EQ(manifest.label("title"), Strings{"New"});
}

// One way to damage the sample: break_it edits the document in place, and message is the complete
// error text expected, not a part of it.
struct BrokenManifest {
    const char* what;
    std::function<void(Json&)> break_it;
    std::string message;
};

TEST(ResourceManifest, BrokenContentFailsWithTheFirstBrokenRule) {
    // Each entry makes one change, so the rule it breaks is also the first one met. In the
    // "expected, found" messages here numbers and booleans appear by value, while texts, lists and
    // objects appear by kind only. A cursor of 1.0 is refused although it is whole, because the
    // dumped text keeps the decimal point and so reads back as a float.
    const std::vector<BrokenManifest> cases = {
        {"sheet without animation", [](Json& j) { j["aseprites"]["grooble"].erase("animation"); },
         "Key not found animation"},
        {"set without stack",
         [](Json& j) { j["story_card_scenes"]["quiet_ending"].erase("stack"); },
         "Key not found stack"},
        {"no language cursor", [](Json& j) { j.erase("language_cursor"); },
         "Key not found language_cursor"},
        {"negative cursor", [](Json& j) { j["language_cursor"] = -1; },
         "Invalid value for language_cursor: expected an unsigned 64-bit integer, found -1"},
        {"fractional cursor", [](Json& j) { j["language_cursor"] = 1.5; },
         "Invalid value for language_cursor: expected an unsigned 64-bit integer, found 1.5"},
        {"cursor written as a float", [](Json& j) { j["language_cursor"] = 1.0; },
         "Invalid value for language_cursor: expected an unsigned 64-bit integer, found 1.0"},
        {"path that is a number", [](Json& j) { j["audio"]["menu_accept"] = 7; },
         "Invalid value for menu_accept: expected a text, found 7"},
        {"label that is not a list", [](Json& j) { j["labels"]["english"]["intro"] = "Once"; },
         "Invalid value for intro: expected a list, found string"},
        {"label list holding a number",
         [](Json& j) {
             // An entry inside a list has no key of its own, so the message names the list, intro.
             j["labels"]["deutsch"]["intro"] = {"Es war", 2};
         },
         "Invalid value for intro: expected a text, found 2"},
        {"set music that is neither text nor null",
         [](Json& j) { j["story_card_scenes"]["quiet_ending"]["bgm"] = false; },
         "Invalid value for bgm: expected a text, found false"},
        {"animated actor without its looping flag",
         [](Json& j) {
             j["story_card_scenes"]["brave_first_step"]["stack"][2]["actor_type"]["Animated"].erase(
                 "is_looping");
         },
         "Key not found is_looping"},
        {"actor without position",
         [](Json& j) { j["story_card_scenes"]["brave_first_step"]["stack"][0].erase("position"); },
         "Key not found position"},
        {"unknown actor name",
         [](Json& j) {
             // A plain text is accepted as an actor type only for "TextOnly"; any other text is
             // quoted back in the message.
             j["story_card_scenes"]["brave_first_step"]["stack"][0]["actor_type"] = "Spinning";
         },
         "Unknown actor type \"Spinning\""},
        {"unknown actor kind",
         [](Json& j) {
             // The doubled braces make an object with the single key "Moving". One pair of braces
             // would make a list of two values and so test a different rule.
             j["story_card_scenes"]["brave_first_step"]["stack"][0]["actor_type"] = {
                 {"Moving", Json::object()}};
         },
         "Unknown actor type: expected Static or Animated"},
        {"position with one number",
         [](Json& j) { j["story_card_scenes"]["brave_first_step"]["stack"][0]["position"] = {1}; },
         "Invalid value for position: expected a list of two numbers [x, y], found array"},
        {"camera scroll without delay",
         [](Json& j) {
             // The delay is required, whereas this same scroll already lacks start_pos and
             // scroll_speed and parses in the undamaged sample.
             j["story_card_scenes"]["brave_first_step"]["stack"][2]["camera_scroll"].erase("delay");
         },
         "Key not found delay"},
        {"actor without its type",
         [](Json& j) {
             j["story_card_scenes"]["brave_first_step"]["stack"][0].erase("actor_type");
         },
         "Key not found actor_type"},
        {"still picture without its image",
         [](Json& j) {
             // The message names the innermost missing key, not the "Static" object around it.
             j["story_card_scenes"]["brave_first_step"]["stack"][1]["actor_type"]["Static"].erase(
                 "image_path");
         },
         "Key not found image_path"},
        {"animated actor without its tag",
         [](Json& j) {
             j["story_card_scenes"]["brave_first_step"]["stack"][2]["actor_type"]["Animated"].erase(
                 "animation_name");
         },
         "Key not found animation_name"},
        {"animated actor without its sheet",
         [](Json& j) {
             j["story_card_scenes"]["brave_first_step"]["stack"][2]["actor_type"]["Animated"].erase(
                 "animation_path");
         },
         "Key not found animation_path"},
        {"actor type naming both kinds",
         [](Json& j) {
             Json& stack = j["story_card_scenes"]["brave_first_step"]["stack"];
             // Copies the third card's valid Animated part into the second card beside its Static
             // part. Both halves are correct alone, so only their being together can cause the
             // error.
             stack[1]["actor_type"]["Animated"] = stack[2]["actor_type"]["Animated"];
         },
         "An actor type names both Static and Animated"},
        {"actor type that is a number",
         [](Json& j) { j["story_card_scenes"]["brave_first_step"]["stack"][0]["actor_type"] = 3; },
         "Invalid value for actor_type: expected \"TextOnly\" or an object, found 3"},
        {"looping flag that is a text",
         [](Json& j) {
             // A text is not converted to a boolean, whatever it says.
             j["story_card_scenes"]["brave_first_step"]["stack"][2]["actor_type"]["Animated"]
              ["is_looping"] = "yes";
         },
         "Invalid value for is_looping: expected true or false, found string"},
        {"lines named by a number",
         [](Json& j) {
             // Null is accepted for this key, as the third card of the sample shows, but a number
             // is not.
             j["story_card_scenes"]["brave_first_step"]["stack"][0]["textlines_name"] = 5;
         },
         "Invalid value for textlines_name: expected a text, found 5"},
        {"pan end with three numbers",
         [](Json& j) {
             // A position is exactly two numbers; a third is refused rather than dropped. The
             // message calls the value an array, since its kind is right and only its length is
             // wrong.
             j["story_card_scenes"]["brave_first_step"]["stack"][1]["camera_scroll"]["end_pos"] = {
                 0, 0, 0};
         },
         "Invalid value for end_pos: expected a list of two numbers [x, y], found array"},
        {"pan speed written as a text",
         [](Json& j) {
             j["story_card_scenes"]["brave_first_step"]["stack"][1]["camera_scroll"]
              ["scroll_speed"] = "fast";
         },
         "Invalid value for scroll_speed: expected a number, found string"},
        {"stack that is not a list",
         [](Json& j) { j["story_card_scenes"]["quiet_ending"]["stack"] = Json::object(); },
         "Invalid value for stack: expected a list, found object"},
        {"top level that is a list",
         [](Json& j) {
             // Replaces the whole document through the reference. The kind of the top level must
             // be checked before any key is looked up, or the message would be about a missing
             // key.
             j = Json::array({1, 2});
         },
         "Invalid content file: expected an object at the top level, found array"},
    };
    for (const BrokenManifest& broken : cases) {
        // A fresh sample for each case keeps one case's damage out of the next.
        Json document = sample_manifest();
        broken.break_it(document);
        const auto manifest = game::parse_resource_manifest(document.dump());
        // This has to stop the test on an unexpected success, because the next line reads the
        // error, which exists only after a failure.
        ASSERT_FALSE(manifest) << broken.what;
        EXPECT_EQ(manifest.error().message, broken.message) << broken.what;
    }
}

TEST(ResourceManifest, SyntaxErrorKeepsTheReadersMessageWithLineAndColumn) {
    const auto manifest = game::parse_resource_manifest("{\n  \"audio\": {},\n  \"sprites\": }\n");
    ASSERT_FALSE(manifest);
    EXPECT_NE(manifest.error().message.find("syntax error"), std::string::npos)
        << manifest.error().message;
    // On the third line the two spaces, the quoted key, the colon and a space fill columns 1 to
    // 13, so the stray brace stands at column 14.
    EXPECT_NE(manifest.error().message.find("line 3, column 14"), std::string::npos)
        << manifest.error().message;
}

TEST(ResourceManifestDeathTest, MissingKeyStopsTheProgramNamingIt) {
    // In this style the child process runs the test binary again up to the statement under test,
    // instead of continuing from a bare fork, which is the sounder choice when threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const ResourceManifest manifest = parsed(sample_manifest().dump());
    // The lookup runs in a child process, which must exit with code 1 and print the message on
    // stderr. The test itself carries on, so several fatal lookups can follow one another.
    EXPECT_EXIT(manifest.audio_path("menu_cancel"), testing::ExitedWithCode(1),
                "Missing content key: \"menu_cancel\" in audio");
    EXPECT_EXIT(manifest.sprite_path("pointer"), testing::ExitedWithCode(1),
                "Missing content key: \"pointer\" in sprites");
    EXPECT_EXIT(manifest.font_path("pinch"), testing::ExitedWithCode(1),
                "Missing content key: \"pinch\" in fonts");
    EXPECT_EXIT(manifest.aseprite_files("rock"), testing::ExitedWithCode(1),
                "Missing content key: \"rock\" in aseprites");
    // Labels are looked up in the current language, so the message names that language too, here
    // deutsch from cursor 1.
    EXPECT_EXIT(manifest.label("credits"), testing::ExitedWithCode(1),
                "Missing content key: \"credits\" in labels of deutsch");
    EXPECT_EXIT(manifest.story_card_set("the_end"), testing::ExitedWithCode(1),
                "Missing content key: \"the_end\" in story_card_scenes");
}

TEST(ResourceManifestDeathTest, CursorPastTheOnlyLanguageStopsTheFirstLabelLookup) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Json document = sample_manifest();
    document["labels"].erase("deutsch");
    // Parsing accepts the cursor although it is out of range; the range is checked only when a
    // lookup needs the current language.
    const ResourceManifest manifest = parsed(document.dump());  // cursor 1, one language
    // English does have "intro", so the exit can come only from the cursor and not from a missing
    // label.
    EXPECT_EXIT(manifest.label("intro"), testing::ExitedWithCode(1),
                "Language cursor out of range: cursor 1 but 1 language");
    EXPECT_EXIT(manifest.current_language(), testing::ExitedWithCode(1),
                "Language cursor out of range");
}

// Loads through a real engine, whose asset store reads from the working directory.
template <class Load>
auto load_in_engine(Load load) {
    // The outer optional tells a hook that did not run from a load that failed, so callers test
    // has_value() first and then the load's own result. The type is worked out from calling load
    // with a loader, which lets the helper accept any loading function.
    std::optional<decltype(load(std::declval<lumora::AssetLoader&>()))> result;
    auto game = std::make_unique<test_support::ScriptedGame>();
    // The hook captures locals by reference and fills in result, so it has to run before this
    // function returns, that is, during Engine::start.
    game->on_initialize = [&](lumora::EngineHandle& handle) {
        lumora::AssetLoader loader = handle.loader();
        result = load(loader);
    };
    lumora::EngineSettings settings;
    settings.title = "Manifest Test";
    settings.render_settings.resolution_width = 64;
    settings.render_settings.resolution_height = 48;
    auto engine = lumora::Engine::start(std::move(game), settings);
    EXPECT_TRUE(engine) << engine.error().message;
    return result;
}

TEST(ResourceManifestLoading, ReadsResourcesJsonFromTheAssetFolder) {
    // The working directory must be in place before the engine starts, since that is where the
    // asset store reads from.
    test_support::TempWorkdir workdir;
    workdir.write_asset("resources.json", sample_manifest().dump(2));
    const auto loaded = load_in_engine(game::load_resource_manifest);
    ASSERT_TRUE(loaded.has_value());
    ASSERT_TRUE(*loaded) << loaded->error().message;
    // The first star opens the optional and the second the load result. The file was written with
    // indentation and the expected text without, so layout must make no difference.
    EXPECT_EQ(**loaded, parsed(sample_manifest().dump()));
}

TEST(ResourceManifestLoading, MissingOrBrokenFileGivesTheReadersError) {
    test_support::TempWorkdir workdir;
    // No asset has been written yet, so the reader's own error for an absent file must come
    // through unchanged.
    const auto missing = load_in_engine(game::load_resource_manifest);
    ASSERT_TRUE(missing.has_value());
    ASSERT_FALSE(*missing);
    EXPECT_EQ(missing->error().message, "No such file or directory");

    // Fonts is not the only table absent from this text; it is the one reported because the tables
    // are read in order and the first gap ends the parse.
    workdir.write_asset("resources.json", R"({"audio": {}, "sprites": {}})");
    const auto broken = load_in_engine(game::load_resource_manifest);
    ASSERT_TRUE(broken.has_value());
    ASSERT_FALSE(*broken);
    EXPECT_EQ(broken->error().message, "Key not found fonts");
}

TEST(ResourceManifestLoading, FileNestedOrSizedBeyondTheLimitsIsRefusedUnparsed) {
    test_support::TempWorkdir workdir;
    // Story card sets nested a million deep, and a manifest padded past 16 MiB.
    std::string nested_objects;
    // One level adds 10 characters after a prefix of 22, and the outer object is level 1. Level
    // 65, the first one too deep, therefore opens at column 23 + 63 * 10 = 653. The whole text is
    // about 11 million bytes, below the size limit, so it is the depth that gets it refused.
    for (int i = 0; i < 1'000'000; ++i) nested_objects += "{\"stack\": ";
    nested_objects += "[]" + std::string(1'000'000, '}');
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"{\"story_card_scenes\": " + nested_objects + "}",
         "JSON nested deeper than 64 levels at line 1, column 653"},
        {sample_manifest().dump() + std::string(17 * 1024 * 1024, ' '),
         "bytes exceeds the limit of 16777216"},
    };
    // Trailing spaces are valid JSON, so the second text is at fault only for its size: 17 MiB of
    // padding is 17825792 bytes against a limit of 16777216.
    for (const auto& c : cases) {
        workdir.write_asset("resources.json", c.text);
        const auto refused = load_in_engine(game::load_resource_manifest);
        ASSERT_TRUE(refused.has_value());
        ASSERT_FALSE(*refused);
        // Only part of the message is compared, as the size message has more text in front of the
        // part given in the table.
        EXPECT_NE(refused->error().message.find(c.message), std::string::npos)
            << refused->error().message;
    }
}

}  // namespace
