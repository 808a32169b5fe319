/*
 * Exercises the content check at three levels: the library call, the session that opens an assets
 * folder, and the built program. One test builds the shipped content and confirms that the check
 * passes and leaves the assets loaded in the store. Most of the others start from SmallAssets, a
 * tiny folder that passes, change one part of it in memory or on disk, and then write, open and
 * check it again. The helpers turn a report into text or match it against exactly one expected
 * problem, so a fault reported twice fails as surely as one not reported. The program tests run
 * the same kind of folder through a shell and look at exit status and output.
 */
#include "content_check/content_check.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content_check/content_session.hpp"
#include "content_check/required_content.hpp"
#include "contentc/content_build.hpp"
#include "lumora/sound.hpp"
#include "resources/resource_manifest.hpp"
#include "support/headless.hpp"
#include "support/ogg_fixture.hpp"
#include "support/pixel_truetype.hpp"

namespace {

namespace fs = std::filesystem;
using content_check::CheckReport;
using content_check::ContentProblem;
using content_check::ContentSession;
using content_check::RequiredContent;
using Json = nlohmann::ordered_json;
using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::Field;
using testing::HasSubstr;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, so the fault shows up later, in whatever parses the text.
std::string read_text(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The temporary stream closes at the end of the statement, so the text is on disk when the
// function returns. An existing file is replaced.
void write_file(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A list that does not parse marks the test as failed but does not stop it: the caller goes on
// with an empty list, and the parser's message is already in the output.
RequiredContent parse_list(const std::string& text) {
    auto required = content_check::parse_required_content(text);
    if (!required) ADD_FAILURE() << required.error().message;
    return required.value_or(RequiredContent{});
}

// Keeps the order of the report, which the missing-manifest test relies on when it matches the
// lines one after another.
std::vector<std::string> lines(const CheckReport& report) {
    std::vector<std::string> all;
    for (const ContentProblem& problem : report.problems) all.push_back(problem.line());
    return all;
}

// One frame of the editor's array export, `x` pixels into a strip of 4 x 4 frames.
Json sheet_frame(std::uint32_t x) {
    const Json rect = {{"x", x}, {"y", 0}, {"w", 4}, {"h", 4}};
    return {{"filename", "f" + std::to_string(x)},
            {"frame", rect},
            {"rotated", false},
            {"trimmed", false},
            {"spriteSourceSize", {{"x", 0}, {"y", 0}, {"w", 4}, {"h", 4}}},
            {"sourceSize", {{"w", 4}, {"h", 4}}},
            {"duration", 100}};
}

// A small assets folder that passes the check, with the list it passes against. Each test
// breaks one thing in it and expects the one line that names the fault.
struct SmallAssets {
    // The sound, images and font go to this folder at construction, while the JSON documents below
    // stay in memory until write(), so a test can edit them as values first.
    test_support::TempWorkdir workdir;
    // The two labels use only letters the test font has. language_cursor counts from zero, so with
    // two languages 1 is the last valid value and 2 is refused.
    Json manifest = Json::parse(R"({
        "comment": "one of each kind",
        "audio": {"beep": "sfx/beep.ogg"},
        "sprites": {"dot": "ui/dot.png"},
        "fonts": {"mono": "fonts/mono.ttf"},
        "labels": {"English": {"exit": ["bad"]}, "Español": {"exit": ["cab"]}},
        "language_cursor": 1,
        "aseprites": {"logo": {"sprite": "logo.png", "animation": "logo.json"}},
        "story_card_scenes": {}
    })");
    // All three keys are there but empty, which is enough to pass. Dropping hitboxes is already a
    // fault.
    Json data = Json::parse(R"({"hitboxes": {}, "collision_boxes": {}, "wave_metadata": []})");
    // Two 4 x 4 frames side by side with a pixel between them: a 9 x 4 image.
    Json sheet = {
        {"frames", {sheet_frame(0), sheet_frame(5)}},
        {"meta",
         {{"app", "test"},
          {"image", "logo.png"},
          {"format", "RGBA8888"},
          {"size", {{"w", 9}, {"h", 4}}},
          {"scale", "1"},
          {"frameTags", {{{"name", "idle"}, {"from", 0}, {"to", 1}, {"direction", "forward"}}}}}}};
    // What the code is said to need from the manifest above. The box of 100 px is far wider than
    // either text (10 and 11 px at size 8), so cases that test widths lower it themselves.
    Json list = Json::parse(R"({
        "aseprites": {"logo": ["idle"]},
        "sheet_files": [],
        "audio": ["beep"],
        "sprites": ["dot"],
        "fonts": {"mono": {"sizes": [8, 16], "labels": ["exit"]}},
        "labels": {"exit": 1},
        "files": [],
        "label_boxes": [{"labels": ["exit"], "font": "mono", "size": 8, "max_width": 100}]
    })");

    // Runs before any test edits the folder, so a test may delete or overwrite these files and the
    // change lasts: nothing writes them again.
    SmallAssets() {
        workdir.write_asset("sfx/beep.ogg", test_support::encode_ogg_tone(0.05));
        workdir.write_asset("ui/dot.png", test_support::encode_png(1, 1, {255, 0, 0, 255}));
        // The pixel buffer is 9 wide by 4 high with 4 bytes each, 144 bytes, and has to agree with
        // the size given in the sheet's meta.
        workdir.write_asset(
            "logo.png", test_support::encode_png(9, 4, std::vector<std::uint8_t>(9 * 4 * 4, 200)));
        workdir.write_asset("fonts/mono.ttf",
                            test_support::build_pixel_font(test_support::test_pixel_font()));
    }

    // Rewrites just the three JSON files from memory. A JSON file edited or removed on disk is
    // therefore lost or restored by the next call, while a broken image or sound stays broken.
    void write() const {
        workdir.write_asset("resources.json", manifest.dump());
        workdir.write_asset("data.json", data.dump());
        workdir.write_asset("logo.json", sheet.dump());
    }

    // Checks the folder as it is on disk.
    CheckReport run() const {
        // The session lives until the end of this call, so the working directory it sets is put
        // back before the caller looks at the report.
        auto session = ContentSession::open(workdir.assets());
        if (!session) {
            // The empty report returned here holds no problems and could pass for a good result,
            // so the failure is recorded separately.
            ADD_FAILURE() << session.error().message;
            return {};
        }
        return content_check::check_content((*session)->store(), parse_list(list.dump()));
    }

    // The usual way in: edits to the JSON members take effect here. A test that removes a JSON
    // file has to call write(), remove it and then call run(), or the file would come back.
    CheckReport check() const {
        write();
        return run();
    }

    fs::path asset(const std::string& relative) const { return workdir.assets() / relative; }
};

// The one problem a case expects: the file it blames and words of its message.
auto only_problem(const std::string& file, const std::string& message) {
    // ElementsAre with a single matcher also demands that there is no second problem. The file is
    // matched by its end because the folder in front of it is a temporary one.
    return ElementsAre(AllOf(Field(&ContentProblem::file, EndsWith(file)),
                             Field(&ContentProblem::message, HasSubstr(message))));
}

TEST(ContentCheck, ShippedContentPassesAndEveryAssetLoads) {
    test_support::TempWorkdir workdir;
    // Builds into a temporary folder, so the result depends on the content sources and not on
    // assets left by an earlier build.
    const contentc::BuildReport built = contentc::build_content(
        {.content_dir = SHIPPED_CONTENT, .assets_dir = workdir.assets(), .compiler_id = "test"});
    ASSERT_TRUE(built.succeeded()) << testing::PrintToString(built.errors);
    const RequiredContent required = parse_list(read_text(SHIPPED_REQUIRED_CONTENT));
    auto session = ContentSession::open(workdir.assets());
    ASSERT_TRUE(session) << session.error().message;
    // The lookups further down read from this store after the check has filled it, so the session
    // stays in scope to the end of the test.
    lumora::AssetStore& store = (*session)->store();

    const CheckReport report = content_check::check_content(store, required);
    EXPECT_TRUE(report.passed()) << testing::PrintToString(lines(report));

    // Everything the manifest names is now in the store, loaded by the engine's loaders.
    auto manifest = game::parse_resource_manifest(read_text(workdir.assets() / "resources.json"));
    ASSERT_TRUE(manifest) << manifest.error().message;
    for (const auto& [key, path] : manifest->audio) {
        // A sound is looked up by path and format together, so the format has to be worked out
        // from the extension here; the wrong one would find nothing even though the file was
        // loaded.
        const auto format =
            path.ends_with(".ogg") ? lumora::SoundFormat::Ogg : lumora::SoundFormat::Wav;
        EXPECT_NE(store.find_sound({path, format}), nullptr) << key;
    }
    for (const auto& [key, path] : manifest->sprites) {
        EXPECT_NE(store.find_texture(lumora::TextureKey(path)), nullptr) << key;
    }
    for (const auto& [key, path] : manifest->fonts) {
        EXPECT_NE(store.find_font_of_file(path), nullptr) << key;
    }
    for (const auto& [key, files] : manifest->aseprites) {
        EXPECT_NE(store.find_texture(lumora::TextureKey(files.sprite)), nullptr) << key;
    }
    // A lower bound, because the check also opens sheets that the manifest's aseprites do not
    // name, such as those in sheet_files. Labels and languages have one source each and must match
    // exactly.
    EXPECT_GE(report.tally.sheets, manifest->aseprites.size());
    EXPECT_EQ(report.tally.labels, required.labels.size());
    EXPECT_EQ(report.tally.languages, manifest->labels.size());
}

TEST(ContentCheck, SmallFolderPassesAndIsTallied) {
    SmallAssets assets;
    const CheckReport report = assets.check();
    EXPECT_TRUE(report.passed()) << testing::PrintToString(lines(report));
    EXPECT_EQ(report.tally.sounds, 1u);
    // The sheet's image counts as well: dot.png and logo.png.
    EXPECT_EQ(report.tally.images, 2u);
    EXPECT_EQ(report.tally.fonts, 1u);
    EXPECT_EQ(report.tally.sheets, 1u);
    EXPECT_EQ(report.tally.languages, 2u);
    EXPECT_EQ(report.tally.labels, 1u);
    EXPECT_EQ(report.tally.tags, 1u);
    // One text of one label in two languages gives two measured widths, although the label itself
    // is tallied once.
    EXPECT_EQ(report.tally.measured, 2u);
    EXPECT_EQ(
        report.summary(),
        "1 sound, 2 images, 1 font, 1 sheet, 1 label in 2 languages, 1 tag and 2 label widths "
        "checked");
}

TEST(ContentCheck, MissingFileIsNamedWithWhatNamesIt) {
    SmallAssets assets;
    // Can be done before check() because write() restores JSON files only.
    fs::remove(assets.asset("ui/dot.png"));
    EXPECT_THAT(assets.check().problems,
                only_problem("assets/ui/dot.png", "missing (named by sprite \"dot\")"));
}

TEST(ContentCheck, MissingTagNamesTheTagAndTheSheet) {
    SmallAssets assets;
    // The sheet still has idle, so wave is the one tag left to report.
    assets.list["aseprites"]["logo"] = {"idle", "wave"};
    EXPECT_THAT(assets.check().problems,
                only_problem("assets/logo.json",
                             "sheet \"logo\" has no tag \"wave\", which the code plays"));
}

TEST(ContentCheck, LabelMissingInOneLanguageIsNamed) {
    SmallAssets assets;
    // The label box in the list also holds exit, yet one line is expected: the same missing label
    // must not be reported once for the list and again for the box. The extra label salir is no
    // fault.
    assets.manifest["labels"]["Español"] = Json::object({{"salir", {"cab"}}});
    EXPECT_THAT(assets.check().problems,
                only_problem("assets/resources.json",
                             "label \"exit\", which the code reads, is missing in \"Español\""));
}

struct BrokenCase {
    std::string name;
    // Applied to a fresh SmallAssets before its JSON is written, so it may edit the documents in
    // memory or the media files on disk.
    std::function<void(SmallAssets&)> breaks;
    std::string file;     // the end of the path of the file blamed
    std::string message;  // words of the one line
};

TEST(ContentCheck, EachFaultGivesOneLineNamingIt) {
    const std::vector<BrokenCase> cases = {
        {"sound key the code plays is not in the manifest",
         [](SmallAssets& a) { a.list["audio"].push_back("boop"); }, "assets/resources.json",
         "audio has no key \"boop\", which the code looks up"},
        {"sprite key", [](SmallAssets& a) { a.list["sprites"].push_back("star"); },
         "assets/resources.json", "sprites has no key \"star\""},
        {"sheet key", [](SmallAssets& a) { a.list["aseprites"]["hero"] = {"idle"}; },
         "assets/resources.json", "aseprites has no key \"hero\""},
        {"font key",
         [](SmallAssets& a) {
             // A font entry may leave out labels and give just its sizes.
             a.list["fonts"]["sans"] = {{"sizes", {7}}};
         },
         "assets/resources.json", "fonts has no key \"sans\""},
        {"sound that does not decode",
         [](SmallAssets& a) { a.workdir.write_asset("sfx/beep.ogg", std::string("OggS junk")); },
         "assets/sfx/beep.ogg", "does not load (named by audio \"beep\")"},
        {"image that does not decode",
         [](SmallAssets& a) { a.workdir.write_asset("ui/dot.png", std::string("not a png")); },
         "assets/ui/dot.png", "does not load (named by sprite \"dot\")"},
        {"sheet JSON without frame tags",
         [](SmallAssets& a) { a.sheet["meta"].erase("frameTags"); }, "assets/logo.json",
         "does not load (named by sheet \"logo\")"},
        {"tag past the last frame",
         [](SmallAssets& a) { a.sheet["meta"]["frameTags"][0]["to"] = 5; }, "assets/logo.json",
         "tag \"idle\" runs over frames 0 to 5 of a sheet of 2 frames"},
        {"frame outside the image", [](SmallAssets& a) { a.sheet["frames"][1]["frame"]["x"] = 6; },
         "assets/logo.json", "frame 1 at (6, 0) of 4 x 4 reaches outside the 9 x 4 image"},
        {"image of another size than the sheet says",
         [](SmallAssets& a) { a.sheet["meta"]["size"]["w"] = 10; }, "assets/logo.json",
         "the sheet's image should be 10 x 4 but is 9 x 4"},
        {"label with fewer texts than the code reads",
         [](SmallAssets& a) {
             // Español gets a second text so that only English, which still has one, falls short
             // of two.
             a.list["labels"]["exit"] = 2;
             a.manifest["labels"]["Español"]["exit"] = {"cab", "bad"};
         },
         "assets/resources.json",
         "label \"exit\" in \"English\" has 1 of the 2 texts the code reads"},
        {"character the font lacks",
         [](SmallAssets& a) {
             // The list asks for one text, but the second is checked for glyphs too, and z is the
             // only letter in it that the font lacks.
             a.manifest["labels"]["Español"]["exit"] = {"cab", "zab"};
         },
         "assets/fonts/mono.ttf",
         "font \"mono\" has no glyph for \"z\" (U+007A), drawn in label \"exit\" in \"Español\""},
        {"language name the font lacks",
         [](SmallAssets& a) {
             a.list["fonts"]["mono"]["language_names"] = true;
             // Both languages are replaced but keep exit, and there are still two of them, so
             // language_cursor 1 stays valid and the E of Eb is the only fault.
             a.manifest["labels"] = {{"Wag", {{"exit", {"bad"}}}}, {"Eb", {{"exit", {"cab"}}}}};
         },
         "assets/fonts/mono.ttf", "has no glyph for \"E\" (U+0045), drawn in the language names"},
        {"language cursor past the languages",
         [](SmallAssets& a) { a.manifest["language_cursor"] = 2; }, "assets/resources.json",
         "language_cursor 2 is past the last of the 2 languages"},
        {"language code under a name no language has",
         [](SmallAssets& a) {
             // The key is optional: the passing manifest does without it.
             a.manifest["language_codes"] = {{"Deutsch", "de"}};
         },
         "assets/resources.json", "language_codes names \"Deutsch\", which labels does not have"},
        {"path that leaves the assets folder",
         [](SmallAssets& a) {
             a.manifest["sprites"]["dot"] = "../dot.png";
             // Puts a good image where ../dot.png leads, next to the assets folder, so the file
             // exists and the fault is its place alone.
             fs::copy_file(a.asset("ui/dot.png"), a.workdir.root() / "dot.png");
         },
         "/dot.png", "lies outside the assets folder"},
        {"file the code opens by path",
         [](SmallAssets& a) { a.list["files"].push_back("sfx/gone.wav"); }, "assets/sfx/gone.wav",
         "missing (named by path in the code)"},
        {"tag of a sheet the code opens by path",
         [](SmallAssets& a) {
             // Points at the files of the logo sheet, which are known to load, so only the tag is
             // wrong.
             a.list["sheet_files"].push_back(
                 {{"sprite", "logo.png"}, {"animation", "logo.json"}, {"tags", {"open"}}});
         },
         "assets/logo.json", "the sheet has no tag \"open\", which the code plays"},
        // At 8 px the test font lays out "bad" 10 px wide and "cab" 11 px.
        {"label wider than its box",
         [](SmallAssets& a) { a.list["label_boxes"][0]["max_width"] = 10; },
         "assets/resources.json",
         "label \"exit\" in \"Español\", \"cab\", is 11 px wide in font \"mono\" at 8 px, but "
         "its box leaves 10 px"},
        {"text wider than its own place in a box that gives each text one",
         [](SmallAssets& a) {
             // The parser refuses a box that has both max_width and max_widths, so the old key has
             // to go first.
             a.list["label_boxes"][0].erase("max_width");
             // Widths go by the place of the text: cab, 11 px, just fits the first, and bad, 10
             // px, is one too wide for the second. English has one text, bad, which fits the
             // first.
             a.list["label_boxes"][0]["max_widths"] = {11, 9};
             a.manifest["labels"]["Español"]["exit"] = {"cab", "bad"};
         },
         "assets/resources.json",
         "text 2 of label \"exit\" in \"Español\", \"bad\", is 10 px wide"},
        {"text measured with what the code writes before it",
         [](SmallAssets& a) {
             a.list["label_boxes"][0]["prefix"] = "a";
             // The prefix turns cab into acab, 15 px, one over the limit. English, measured as
             // abad, has to stay within 14 for this to remain a single problem.
             a.list["label_boxes"][0]["max_width"] = 14;
         },
         "assets/resources.json", "\"acab\", is 15 px wide"},
        {"text measured with what the code fills into its fields",
         [](SmallAssets& a) {
             a.list["label_boxes"][0]["fill"] = "ab";
             a.list["label_boxes"][0]["max_width"] = 10;
             // The field {n} is replaced by the fill before measuring, so c{n} becomes cab, 11 px
             // against 10. English bad is exactly 10 px, and a text as wide as its box is allowed.
             a.manifest["labels"]["Español"]["exit"] = {"c{n}"};
         },
         "assets/resources.json", "label \"exit\" in \"Español\", \"cab\", is 11 px wide"},
        {"text that wraps onto more lines than its box shows",
         [](SmallAssets& a) {
             a.list["label_boxes"][0]["max_width"] = 12;
             a.list["label_boxes"][0]["max_lines"] = 2;
             // At 12 px no two of these words fit side by side (11, 10 and 11 px), so each takes a
             // line of its own: three lines against the two allowed.
             a.manifest["labels"]["Español"]["exit"] = {"cab bad cab"};
         },
         "assets/resources.json",
         "label \"exit\" in \"Español\", \"cab bad cab\", takes 3 lines at 12 px in font "
         "\"mono\" at 8 px, but its box shows 2"},
        {"language name wider than its box",
         [](SmallAssets& a) {
             // A box can hold the language names in place of labels. Of the two names set below
             // only Wag, at 14 px, is over 13, so fab passes.
             a.list["label_boxes"].push_back(
                 {{"language_names", true}, {"font", "mono"}, {"size", 8}, {"max_width", 13}});
             a.manifest["labels"] = {{"Wag", {{"exit", {"bad"}}}}, {"fab", {{"exit", {"cab"}}}}};
         },
         "assets/resources.json", "the language name, \"Wag\", is 14 px wide"},
        {"label a box holds that a language lacks",
         [](SmallAssets& a) {
             // Added to the box but not to the list's labels, so the message blames the box.
             // English gets the text, which leaves Español as the only language without it.
             a.list["label_boxes"][0]["labels"].push_back("back");
             a.manifest["labels"]["English"]["back"] = {"bad"};
         },
         "assets/resources.json",
         "label \"back\", which a label box holds, is missing in \"Español\""},
        {"font key of a label box",
         [](SmallAssets& a) { a.list["label_boxes"][0]["font"] = "sans"; }, "assets/resources.json",
         "fonts has no key \"sans\", which a label box names"},
        {"story card music that is no sound key",
         [](SmallAssets& a) {
             // The sound table has only beep, and the empty stack leaves nothing else in the set
             // to go wrong.
             a.manifest["story_card_scenes"]["intro"] = {{"bgm", "theme"},
                                                         {"stack", Json::array()}};
         },
         "assets/resources.json", "story card set \"intro\" plays bgm \"theme\""},
        {"story card tag",
         [](SmallAssets& a) {
             // Uses the files of the logo sheet, so everything loads and the lookup of wave is
             // what fails.
             const Json animated = {{"image_path", "logo.png"},
                                    {"animation_path", "logo.json"},
                                    {"animation_name", "wave"},
                                    {"is_looping", true}};
             const Json actor = {{"actor_type", {{"Animated", animated}}}, {"position", {0, 0}}};
             // A null bgm means a set without music and is accepted, unlike a name that is no
             // sound key.
             a.manifest["story_card_scenes"]["intro"] = {{"bgm", nullptr}, {"stack", {actor}}};
         },
         "assets/logo.json", "no tag \"wave\", which story card set \"intro\" plays"},
        {"game data against its rules",
         [](SmallAssets& a) {
             a.data["wave_metadata"] = Json::parse(R"([{"start": -1, "enemies": []}])");
         },
         "assets/data.json", "start"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew in each round so that faults do not pile up from one case to the next.
        SmallAssets assets;
        c.breaks(assets);
        const CheckReport report = assets.check();
        EXPECT_THAT(report.problems, only_problem(c.file, c.message))
            << testing::PrintToString(lines(report));
    }
}

TEST(ContentCheck, MissingManifestIsNamedAndStillChecksTheData) {
    SmallAssets assets;
    assets.data.erase("hitboxes");
    assets.write();
    // Removed after write() and followed by run(), since check() would put the manifest back. The
    // problem in data.json is expected first, which shows that a lost manifest does not end the
    // check early.
    fs::remove(assets.asset("resources.json"));
    EXPECT_THAT(lines(assets.run()),
                ElementsAre(AllOf(HasSubstr("assets/data.json: "), HasSubstr("hitboxes")),
                            HasSubstr("assets/resources.json: ")));
}

TEST(ContentSession, WantsAFolderNamedAssets) {
    test_support::TempWorkdir workdir;
    auto elsewhere = ContentSession::open(workdir.root());
    ASSERT_FALSE(elsewhere);
    EXPECT_THAT(elsewhere.error().message, HasSubstr("folder named \"assets\""));
    // The last part of the path is right, so the name rule is met and the refusal comes from the
    // folder not being there.
    auto missing = ContentSession::open(workdir.root() / "nothing" / "assets");
    ASSERT_FALSE(missing);
    EXPECT_THAT(missing.error().message, HasSubstr("no such folder"));
}

TEST(ContentSession, LeavesTheWorkingDirectoryAsItFoundIt) {
    SmallAssets assets;
    fs::create_directories(assets.workdir.root() / "elsewhere");
    // Starts from a directory that is neither the assets folder nor its parent, so both the move
    // on opening and the return afterwards can be seen.
    fs::current_path(assets.workdir.root() / "elsewhere");
    {
        // The inner block ends the session's life. While it is open the working directory is the
        // parent of assets, which is where paths beginning with assets/ resolve.
        auto session = ContentSession::open(assets.workdir.assets());
        ASSERT_TRUE(session);
        EXPECT_EQ(fs::current_path(), assets.workdir.root());
    }
    EXPECT_EQ(fs::current_path(), assets.workdir.root() / "elsewhere");
}

// The refused lists cover a key missing at the top and inside a sheet entry, a pixel size of 0, a
// negative text count, both kinds of width in one box, and a trailing comma, which is reported by
// its line.
TEST(RequiredContent, ReadsByTheContentRules) {
    const struct {
        std::string json;
        std::string error;
    } cases[] = {
        {R"({"aseprites": {}, "sheet_files": [], "audio": [], "sprites": [], "fonts": {},
             "labels": {}})",
         "Key not found files"},
        {R"({"aseprites": {}, "sheet_files": [{"sprite": "a.png", "tags": []}], "audio": [],
             "sprites": [], "fonts": {}, "labels": {}, "files": []})",
         "Key not found animation"},
        {R"({"aseprites": {}, "sheet_files": [], "audio": [], "sprites": [],
             "fonts": {"pinch": {"sizes": [7, 0]}}, "labels": {}, "files": []})",
         "pixel sizes of 1 or more"},
        {R"({"aseprites": {}, "sheet_files": [], "audio": [], "sprites": [], "fonts": {},
             "labels": {"exit": -1}, "files": []})",
         "Invalid value for exit"},
        {R"({"aseprites": {}, "sheet_files": [], "audio": [], "sprites": [], "fonts": {},
             "labels": {}, "files": [], "label_boxes": [{"labels": ["exit"], "font": "mono",
             "size": 8, "max_width": 80, "max_widths": [80]}]})",
         "either max_width or max_widths"},
        {R"({"aseprites": {"logo": ["idle",]}})", "line 1"},
    };
    for (const auto& c : cases) {
        const auto parsed = content_check::parse_required_content(c.json);
        ASSERT_FALSE(parsed) << c.json;
        EXPECT_THAT(parsed.error().message, HasSubstr(c.error));
    }
    const auto shipped = content_check::parse_required_content(read_text(SHIPPED_REQUIRED_CONTENT));
    ASSERT_TRUE(shipped) << shipped.error().message;
    // A sample from the shipped list, which shows that the counts survive parsing. It has to
    // follow the list if the number of texts for options changes.
    EXPECT_EQ(shipped->labels.at("options"), 9u);
}

// The program as the build runs it: its exit status and what it prints.
struct ProgramRun {
    // Stays -1 when the program could not be started or did not exit by itself, a value that no
    // normal exit status has.
    int status = -1;
    std::string output;
};

ProgramRun run_program(const std::string& arguments) {
    // Error output is joined to standard output, so the tests see the summary and the error lines
    // in one string. The shell splits the arguments at spaces.
    const std::string command = std::string(CONTENT_CHECK_PROGRAM) + " " + arguments + " 2>&1";
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    // Reads until the pipe is empty at end of file, so a program with much to say is not held up
    // by a full pipe before pclose waits for it. The buffer has no terminator, hence the explicit
    // length.
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) {
        run.output.append(buffer, got);
    }
    const int status = ::pclose(pipe);
    // pclose gives a wait status, not the exit code: on Linux an exit with 1 arrives as 256 and
    // has to be unpacked. A program ended by a signal counts as -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(ContentCheckProgram, PassesTheShippedAssetsWithOneLine) {
    const ProgramRun run =
        run_program(std::string(SHIPPED_ASSETS) + " " + SHIPPED_REQUIRED_CONTENT);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, AllOf(testing::StartsWith("content_check: "), EndsWith("checked\n")));
    // A pass prints the summary and nothing else, so a build log gains a single line.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1);
}

TEST(ContentCheckProgram, FailsNamingTheMissingTag) {
    SmallAssets assets;
    assets.list["aseprites"]["logo"] = {"idle", "wave"};
    // Also writes the JSON files, without which the program would find no manifest in the folder,
    // and confirms that the library sees the fault too.
    ASSERT_FALSE(assets.check().passed());
    write_file(assets.workdir.root() / "list.json", assets.list.dump());
    const ProgramRun run = run_program(assets.workdir.assets().string() + " " +
                                       (assets.workdir.root() / "list.json").string());
    // Problems in the content give 1, while wrong arguments give 2, as the next test shows.
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.output, HasSubstr("error: " + assets.asset("logo.json").string() +
                                      ": sheet \"logo\" has no tag \"wave\""));
    EXPECT_THAT(run.output, HasSubstr("content_check: 1 problem; "));
}

TEST(ContentCheckProgram, RefusesABrokenListOrWrongArguments) {
    SmallAssets assets;
    // The assets folder has no JSON files here, since write() is not called, yet the message
    // expected is the one about the list: its first missing key is sheet_files.
    write_file(assets.workdir.root() / "list.json", R"({"aseprites": {}})");
    const ProgramRun broken = run_program(assets.workdir.assets().string() + " " +
                                          (assets.workdir.root() / "list.json").string());
    EXPECT_EQ(broken.status, 1);
    EXPECT_THAT(broken.output, HasSubstr("list.json: Key not found sheet_files"));
    EXPECT_EQ(run_program("").status, 2);
}

}  // namespace
