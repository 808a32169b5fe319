// The whole build on a scratch content folder: outputs and their paths, byte-identical
// rebuilds, skipping what did not change, removing what lost its source, and errors.

#include "contentc/content_build.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "content_folder.hpp"
#include "contentc/build_manifest.hpp"
#include "contentc/png_codec.hpp"

namespace contentc {
namespace {

namespace fs = std::filesystem;
using contentc_test::ContentFolder;
using Strings = std::vector<std::string>;

// The compiler id is the same by default, so repeated builds in a test can find their work up to
// date. Passing another id stands for a changed compiler.
BuildReport build(const ContentFolder& folder, const std::string& compiler_id = "test") {
    return build_content({folder.content(), folder.assets(), compiler_id});
}

// Takes its own copy, leaving the report as it is. Sorting keeps the tests independent of the
// order in which sources are built.
Strings sorted(Strings strings) {
    std::ranges::sort(strings);
    return strings;
}

std::vector<std::uint8_t> bytes_of(const std::string& text) {
    return {text.begin(), text.end()};
}

// The folder's write takes text, so the bytes travel in a string; the range constructor keeps any
// zero bytes.
std::string png_of(const Image& image) {
    const std::vector<std::uint8_t> bytes = encode_png(image).value();
    return {bytes.begin(), bytes.end()};
}

// Four sources that make five outputs, because the sheet gives both a PNG and a JSON file.
// arrow_right has no pixels of its own and depends on arrow_left. The counts of 4 and 5 in the
// tests below rest on this set.
void write_art(const ContentFolder& folder) {
    folder.write("ui/cursor.sprite", "frame cursor\nkb\nbw\n");
    folder.write("ui/arrow_left.sprite", "frame arrow_left\nk.\n");
    folder.write("ui/arrow_right.sprite", "include arrow_left.sprite mirror\n");
    folder.write("sprites/logo.sheet", "frame a 100\nbb\n\nframe b 50 = a swap b>p\ntag flash b\n");
}

TEST(ContentBuild, CompilesEachKindToItsOutputPaths) {
    ContentFolder folder;
    write_art(folder);
    folder.write("resources.json", "{\"sprites\": {}}\n");
    folder.write("ui/copyright.png", png_of(Image::filled(2, 1, {1, 2, 3, 255})));
    folder.write("README.md", "# notes for people\n");
    folder.write("ui/notes.txt", "not content\n");
    folder.write("ui/cursor.sprite~", "an editor's backup\n");

    const BuildReport report = build(folder);
    ASSERT_TRUE(report.succeeded()) << report.errors.front();
    EXPECT_EQ(sorted(report.made),
              (Strings{"resources.json", "sprites/logo.sheet", "ui/arrow_left.sprite",
                       "ui/arrow_right.sprite", "ui/copyright.png", "ui/cursor.sprite"}));
    // Markdown and text files are passed over in silence; the unknown ending ".sprite~" gets the
    // one warning.
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_NE(report.warnings[0].find("cursor.sprite~: no rule for '.sprite~' files"),
              std::string::npos)
        << report.warnings[0];

    const Result<Image> cursor = decode_png(bytes_of(folder.read_asset("ui/cursor.png")));
    ASSERT_TRUE(cursor) << cursor.error();
    EXPECT_EQ(cursor->width, 2);
    // The rows are "kb" and "bw", so k (black) is at the top left and w (white) at the bottom
    // right.
    EXPECT_EQ(cursor->at(0, 0), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(cursor->at(1, 1), (Rgba{255, 255, 255, 255}));
    const Result<Image> right = decode_png(bytes_of(folder.read_asset("ui/arrow_right.png")));
    ASSERT_TRUE(right);
    // The mirrored "k." becomes ".k": the clear pixel is now on the left and the black one on the
    // right.
    EXPECT_EQ(right->at(0, 0).a, 0);
    EXPECT_EQ(right->at(1, 0), (Rgba{0, 0, 0, 255}));

    EXPECT_TRUE(fs::exists(folder.assets() / "sprites/logo.png"));
    EXPECT_NE(folder.read_asset("sprites/logo.json").find("\"flash\""), std::string::npos);
    // Copied byte for byte, with the original spacing and final newline rather than rewritten
    // JSON.
    EXPECT_EQ(folder.read_asset("resources.json"), "{\"sprites\": {}}\n");
    EXPECT_EQ(folder.read_asset("ui/copyright.png"),
              ContentFolder::read(folder.content() / "ui/copyright.png"));
    EXPECT_FALSE(fs::exists(folder.assets() / "README.md"));
    EXPECT_FALSE(fs::exists(folder.assets() / "ui/notes.txt"));
}

// Every file of a folder, by relative path, with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    // A sorted map keyed by relative path makes two trees comparable although directories are
    // walked in no fixed order.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files[entry.path().lexically_relative(root).generic_string()] =
                ContentFolder::read(entry.path());
        }
    }
    return files;
}

TEST(ContentBuild, TwoBuildsGiveIdenticalBytes) {
    ContentFolder folder;
    write_art(folder);
    folder.write("data.json", "{\"hitboxes\": {}}");
    // Both builds use the same id, because the manifest records the compiler and is among the
    // files compared.
    ASSERT_TRUE(build_content({folder.content(), folder.root() / "first", "same"}).succeeded());
    ASSERT_TRUE(build_content({folder.content(), folder.root() / "second", "same"}).succeeded());
    const auto first = snapshot(folder.root() / "first");
    EXPECT_EQ(first.size(), 9u) << "five outputs, the copy, the manifest and the atlas's page "
                                   "and index";
    EXPECT_EQ(first, snapshot(folder.root() / "second"));
}

TEST(ContentBuild, MakesAgainOnlyWhatChanged) {
    ContentFolder folder;
    write_art(folder);
    folder.write("data.json", "{}");
    ASSERT_TRUE(build(folder).succeeded());

    // An untouched output keeps its time stamp: it was not written again.
    const fs::path cursor = folder.assets() / "ui/cursor.png";
    // Moving the time stamp back a day makes any rewrite visible, however coarse the file system's
    // clock is.
    const auto long_ago = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(cursor, long_ago);
    BuildReport again = build(folder);
    EXPECT_TRUE(again.made.empty());
    // The four art sources and the copied data.json.
    EXPECT_EQ(again.up_to_date.size(), 5u);
    EXPECT_EQ(fs::last_write_time(cursor), long_ago);

    folder.write("ui/cursor.sprite", "frame cursor\nkp\nbw\n");
    EXPECT_EQ(build(folder).made, (Strings{"ui/cursor.sprite"}));

    // A sprite is made from its includes and the palette as much as from itself.
    folder.write("ui/arrow_left.sprite", "frame arrow_left\nw.\n");
    EXPECT_EQ(sorted(build(folder).made),
              (Strings{"ui/arrow_left.sprite", "ui/arrow_right.sprite"}));
    // The new letter g is used by no picture, yet all four are made again: the dependency is on
    // the palette file as a whole.
    folder.write("palette.txt", std::string(contentc_test::test_palette) + "g 808080 grey\n");
    EXPECT_EQ(build(folder).made.size(), 4u) << "every sprite and sheet, not the copied JSON";

    // The sheet itself is unchanged; one missing output is enough to make it again.
    fs::remove(folder.assets() / "sprites/logo.json");
    EXPECT_EQ(build(folder).made, (Strings{"sprites/logo.sheet"}));
    // A new compiler id makes everything out of date, the copied JSON included.
    EXPECT_EQ(build(folder, "a rebuilt compiler").made.size(), 5u);
}

TEST(ContentBuild, RemovesTheOutputsOfVanishedSources) {
    ContentFolder folder;
    write_art(folder);
    ASSERT_TRUE(build(folder).succeeded());
    fs::remove(folder.content() / "sprites/logo.sheet");
    fs::remove(folder.content() / "ui/cursor.sprite");

    const BuildReport report = build(folder);
    ASSERT_TRUE(report.succeeded());
    // The report lists outputs, not sources, so the one vanished sheet accounts for two entries.
    EXPECT_EQ(sorted(report.removed),
              (Strings{"sprites/logo.json", "sprites/logo.png", "ui/cursor.png"}));
    EXPECT_FALSE(fs::exists(folder.assets() / "sprites")) << "the emptied folder goes too";
    EXPECT_FALSE(fs::exists(folder.assets() / "ui/cursor.png"));
    EXPECT_TRUE(fs::exists(folder.assets() / "ui/arrow_left.png"));
    // The removed outputs must also be gone from the manifest, or the next build would report them
    // again.
    EXPECT_TRUE(build(folder).removed.empty());
}

TEST(ContentBuild, ABadSourceFailsWithItsLineAndIsTriedAgain) {
    ContentFolder folder;
    write_art(folder);
    folder.write("ui/broken.sprite", "frame broken\nkb\nkZ\n");
    const BuildReport first = build(folder);
    ASSERT_EQ(first.errors.size(), 1u);
    EXPECT_EQ(first.errors[0], (folder.content() / "ui/broken.sprite").string() +
                                   ":3:2: 'Z' is not a palette letter");
    EXPECT_EQ(first.made.size(), 4u) << "the other sources are still made";

    const BuildReport second = build(folder);
    EXPECT_EQ(second.errors.size(), 1u) << "a failed source is never taken as up to date";
    EXPECT_EQ(second.up_to_date.size(), 4u);

    // Mending the source is enough: only it is made, and the four others stay up to date.
    folder.write("ui/broken.sprite", "frame broken\nkb\nkw\n");
    const BuildReport fixed = build(folder);
    EXPECT_TRUE(fixed.succeeded());
    EXPECT_EQ(fixed.made, (Strings{"ui/broken.sprite"}));
}

// Each case adds one file to otherwise good art and must give exactly one error. In the JSON,
// column 17 is the ']' after the stray comma. In the last case a copied PNG and the cursor sprite
// claim the same output path, and the message must name both sources.
TEST(ContentBuild, BrokenFilesAndClashingOutputsAreErrors) {
    const struct {
        const char* file;
        std::string text;
        const char* message;  // found in the one error
    } cases[] = {
        {"data.json", "{\"waves\": [1, 2,]}",
         "data.json: [json.exception.parse_error.101] parse "
         "error at line 1, column 17"},
        {"ui/copyright.png", "\x89PNG but not really", "ui/copyright.png: not a readable PNG"},
        {"ui/cursor.png", png_of(Image::filled(1, 1, {})),
         "ui/cursor.sprite: it and 'ui/cursor.png' both make 'ui/cursor.png'"},
    };
    for (const auto& [file, text, message] : cases) {
        // A fresh folder for each case, so that one broken file cannot add errors to the next
        // case.
        ContentFolder folder;
        write_art(folder);
        folder.write(file, text);
        const BuildReport report = build(folder);
        ASSERT_EQ(report.errors.size(), 1u) << file;
        EXPECT_NE(report.errors[0].find(message), std::string::npos) << report.errors[0];
    }
}

TEST(ContentBuild, AMissingPaletteFailsEveryPictureButNotTheCopies) {
    ContentFolder folder;
    write_art(folder);
    folder.write("data.json", "{}");
    fs::remove(folder.content() / "palette.txt");
    const BuildReport report = build(folder);
    // One error for each of the four art sources, including the arrow that only mirrors another.
    // The copied JSON needs no palette and is still made.
    ASSERT_EQ(report.errors.size(), 4u);
    EXPECT_NE(report.errors[0].find("palette.txt': No such file"), std::string::npos)
        << report.errors[0];
    EXPECT_EQ(report.made, (Strings{"data.json"}));
}

TEST(ContentBuild, ADamagedManifestMakesEverythingAgainAndDeletesNothingOutside) {
    // Well-formed JSON with a dangerous entry: gone.sprite has no source, so its output would
    // count as left over and be deleted, and "../precious.txt" leads out of the assets folder.
    const std::string outside =
        "{\"compiler\": \"test\", \"sources\": {\"gone.sprite\": {\"fingerprint\": \"0\", "
        "\"inputs\": [], \"outputs\": [\"../precious.txt\"]}}}";
    for (const std::string& damaged : {std::string("{\"compiler\": 7}"), outside}) {
        ContentFolder folder;
        write_art(folder);
        ASSERT_TRUE(build(folder).succeeded());
        std::ofstream(folder.root() / "precious.txt") << "keep me";
        // Replaces the manifest of the build just finished. The outputs themselves are still
        // there, so making all four again shows that they are not relied on without a readable
        // record.
        std::ofstream(folder.assets() / manifest_file_name) << damaged;

        const BuildReport report = build(folder);
        EXPECT_TRUE(report.succeeded());
        EXPECT_EQ(report.made.size(), 4u);
        // Nothing is deleted on the word of a damaged manifest, not even inside the assets folder.
        EXPECT_TRUE(report.removed.empty());
        EXPECT_TRUE(fs::exists(folder.root() / "precious.txt"));
        ASSERT_EQ(report.warnings.size(), 1u);
        EXPECT_NE(report.warnings[0].find(std::string(manifest_file_name)), std::string::npos);
        EXPECT_TRUE(read_manifest(folder.assets()).has_value()) << "and writes a sound one";
    }
}

TEST(ContentBuild, UnusableFoldersAreErrors) {
    ContentFolder folder;
    write_art(folder);
    const BuildReport missing = build_content({folder.root() / "nowhere", folder.assets(), "x"});
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_NE(missing.errors[0].find("cannot read the content folder"), std::string::npos);

    // Outputs inside the sources would come back as sources on the next build.
    for (const fs::path& assets : {folder.content() / "assets", folder.content()}) {
        const BuildReport nested = build_content({folder.content(), assets, "x"});
        ASSERT_EQ(nested.errors.size(), 1u);
        EXPECT_NE(nested.errors[0].find("must not contain one another"), std::string::npos);
        // The refusal has to come before any folder is created.
        EXPECT_FALSE(fs::exists(folder.content() / "assets"));
    }
    // The opposite nesting: here the outputs folder would contain the sources.
    const BuildReport around = build_content({folder.content(), folder.root(), "x"});
    EXPECT_FALSE(around.succeeded());
}

}  // namespace
}  // namespace contentc
