// The sprite and sheet text format: grids, derived frames, parts, includes, tags, and errors
// that name the file and line.

#include "contentc/sprite_source.hpp"

#include <gtest/gtest.h>

#include "content_folder.hpp"
#include "grid_rows.hpp"

namespace contentc {
namespace {

using contentc_test::ContentFolder;

// Parses the palette text shared with the other tests; value() throws if that text is broken,
// which fails the test at once.
Palette test_palette() {
    return Palette::parse(contentc_test::test_palette, "palette").value();
}

std::vector<std::string> names_of(const Sheet& sheet) {
    std::vector<std::string> names;
    for (const Frame& frame : sheet.frames) names.push_back(frame.name);
    return names;
}

// One sheet exercises the whole format. A grid runs until a blank line, a frame after '=' starts
// from an earlier one, and its helpers are applied from left to right.
TEST(SpriteSource, ReadsGridsDerivedFramesPartsAndTags) {
    ContentFolder folder;
    folder.write("hero.sheet",
                 "# a hero\n"
                 "frame a 100\n"
                 "kb.\n"
                 "# a comment between rows does not end the grid\n"
                 "  kbw   # nor does a comment after a row\n"
                 "\n"
                 "tag walk a c        # tags may name frames defined further down\n"
                 "frame b 120 = a mirror flip\n"
                 "part hat\n"
                 "pp\n"
                 "\n"
                 "frame c 80 = a swap b>p over hat 1 0\n"
                 "frame d 60 = a shift 0 1 swap .>r\n"
                 "tag still d\n");
    const Result<LoadedSource> source =
        load_sprite_source(folder.content() / "hero.sheet", test_palette());
    ASSERT_TRUE(source) << source.error();
    const Sheet& sheet = source->sheet;
    // The part is missing from this list: hat can be drawn with but is not a frame, and so takes
    // up no index that a tag could count.
    EXPECT_EQ(names_of(sheet), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(sheet.frames[0].grid, grid_of({"kb.", "kbw"}));
    // Mirror turns kb. and kbw into .bk and wbk, then flip swaps the two rows.
    EXPECT_EQ(sheet.frames[1].grid, grid_of({"wbk", ".bk"}));
    // The swap turns a into kp. and kpw. The hat, placed 1 right and 0 down, covers columns 1 and
    // 2 of the top row, so the '.' there becomes p.
    EXPECT_EQ(sheet.frames[2].grid, grid_of({"kpp", "kpw"}));
    // The shift moves a down by one row, which leaves an empty row on top and drops kbw off the
    // bottom. The swap then fills each '.' with r, including the one at the end of kb. that came
    // from a.
    EXPECT_EQ(sheet.frames[3].grid, grid_of({"rrr", "kbr"}));
    EXPECT_EQ(sheet.frames[1].duration_ms, 120u);
    ASSERT_EQ(sheet.tags.size(), 2u);
    EXPECT_EQ(sheet.tags[0].name, "walk");
    // Tags keep frame names in the text but indices in the sheet: a to c becomes 0 to 2, although
    // b and c are defined below the tag. A tag with one name, such as still, starts and ends on
    // the same frame.
    EXPECT_EQ(sheet.tags[0].from, 0u);
    EXPECT_EQ(sheet.tags[0].to, 2u);
    EXPECT_EQ(sheet.tags[1].name, "still");
    EXPECT_EQ(sheet.tags[1].from, 3u);
    EXPECT_EQ(sheet.tags[1].to, 3u);
    // The source itself counts among the files read, even when it includes nothing.
    EXPECT_EQ(source->files_read, (std::vector{folder.content() / "hero.sheet"}));
}

TEST(SpriteSource, IncludeBringsFramesAndTagsThroughTheHelpers) {
    ContentFolder folder;
    folder.write("heroes/base.sheet",
                 "frame b0 100\nbk\n\nframe b1 150 = b0 mirror\ntag walk b0 b1\n");
    // The include path is resolved from the folder of the file that holds it, so ../heroes is
    // reached from skins. The helpers after the path are applied to the included frames.
    folder.write("skins/pink.sheet",
                 "frame intro 50\nww\n\n"
                 "include ../heroes/base.sheet swap b>p\n"
                 "tag all intro b1\n");
    const Result<LoadedSource> source =
        load_sprite_source(folder.content() / "skins/pink.sheet", test_palette());
    ASSERT_TRUE(source) << source.error();
    const Sheet& sheet = source->sheet;
    EXPECT_EQ(names_of(sheet), (std::vector<std::string>{"intro", "b0", "b1"}));
    // The swap turns the included bk into pk. Frame b1 was its mirror image, kb, and becomes kp.
    EXPECT_EQ(sheet.frames[1].grid, grid_of({"pk"}));
    EXPECT_EQ(sheet.frames[2].grid, grid_of({"kp"}));
    EXPECT_EQ(sheet.frames[2].duration_ms, 150u);
    ASSERT_EQ(sheet.tags.size(), 2u);
    EXPECT_EQ(sheet.tags[0].name, "walk");
    // In its own file walk covers frames 0 and 1. The intro frame comes first here, so both ends
    // move up by one.
    EXPECT_EQ(sheet.tags[0].from, 1u) << "the included tag moves with its frames";
    EXPECT_EQ(sheet.tags[0].to, 2u);
    // The tag all ends at b1, a name that came in through the include, so included names can be
    // used by the statements after it.
    EXPECT_EQ(sheet.tags[1].to, 2u);
    ASSERT_EQ(source->files_read.size(), 2u);
    EXPECT_EQ(source->files_read[1], folder.content() / "heroes/base.sheet");
}

TEST(SpriteSource, ASpriteCanBeAnotherMirrored) {
    ContentFolder folder;
    folder.write("left.sprite", "frame left\nkb.\n");
    // The include line is the whole file: the one frame a sprite must hold may come from another
    // sprite, here with kb. turned into .bk.
    folder.write("right.sprite", "include left.sprite mirror\n");
    const Result<LoadedSource> source =
        load_sprite_source(folder.content() / "right.sprite", test_palette());
    ASSERT_TRUE(source) << source.error();
    ASSERT_EQ(source->sheet.frames.size(), 1u);
    EXPECT_EQ(source->sheet.frames[0].grid, grid_of({".bk"}));
}

TEST(SpriteSource, ErrorsNameTheFileAndLine) {
    const struct {
        const char* file;
        const char* text;
        const char* message;  // after "<path>"
    } cases[] = {
        {"a.sheet", "frame a 100\nkbZ\n", ":2:3: 'Z' is not a palette letter"},
        {"a.sheet", "frame a 100\nkbb\nkb\n",
         ":3: this row is 2 pixels wide, the rows above are 3"},
        {"a.sheet", "frame a\nkb\n", ":1: frame 'a' needs a duration in milliseconds"},
        {"a.sheet", "frame a 0\nkb\n", ":1: a frame lasts at least 1 ms"},
        {"a.sheet", "frame a 1e3\nkb\n", ":1: '1e3' is not a duration in milliseconds"},
        {"a.sheet", "frame a 100\n\nkb\n", ":1: 'a' has no rows"},
        {"a.sheet", "frame a 100\nkb\ntag t a\n", ":3: a grid row holds palette letters and '.'"},
        {"a.sheet", "kb\n", ":1: grid rows belong right below a 'frame' or 'part' line"},
        {"a.sheet", "frame a 100\nkb\n\nframe b 100\nkbk\n", ":4: frame 'b' is 3x1 but the first"},
        {"a.sheet", "frames a 100\n", ":1: unknown statement 'frames'"},
        {"a.sheet", "frame a 100\nkb\n\npart a\nk\n", ":4: 'a' is already defined"},
        {"a.sheet", "frame a 100 = z\n", ":1: no frame or part named 'z' above"},
        {"a.sheet", "frame a 100\nkb\n\nframe b 100 = a turn\n", ":4: unknown helper 'turn'"},
        {"a.sheet", "frame a 100\nkb\n\nframe b 100 = a swap b>>p\n", ":4: 'b>>p' is not a letter"},
        {"a.sheet", "frame a 100\nkb\n\nframe b 100 = a swap b>Z\n", ":4: 'Z' in 'b>Z' is not a"},
        {"a.sheet", "frame a 100\nkb\n\nframe b 100 = a swap\n", ":4: swap needs letter pairs"},
        {"a.sheet", "frame a 100\nkb\n\nframe b 100 = a shift 1\n", ":4: shift needs two whole"},
        {"a.sheet", "frame a 100\nkb\n\nframe b 100 = a over\n", ":4: over needs the name"},
        {"a.sheet", "frame a 100\nkb\n\ntag t a zz\n", ":4: tag 't' names no frame 'zz'"},
        {"a.sheet", "frame a 100\nkb\n\nframe b 9 = a\ntag t b a\n", ":5: tag 't' runs backwards"},
        {"a.sheet", "frame a 100\nkb\n\ntag t a\ntag t a\n", ":5: tag 't' is already defined"},
        {"a.sheet", "# nothing drawn\n", ": no frames"},
        {"a.sprite", "frame a\nkb\n\nframe b\nbk\n", ":4: a sprite holds one frame"},
        {"a.sprite", "frame a\nkb\n\ntag t a\n", ":4: a sprite has no tags"},
        {"a.sheet", "include gone.sheet\n", ":1: cannot read '"},
        {"a.sheet", "include notes.txt\n", ":1: only .sprite and .sheet files can be included"},
    };
    for (const auto& [file, text, message] : cases) {
        // A new folder for each case keeps files of an earlier case from being found, which
        // matters for the include that must fail.
        ContentFolder folder;
        folder.write(file, text);
        const Result<LoadedSource> source =
            load_sprite_source(folder.content() / file, test_palette());
        ASSERT_FALSE(source) << text;
        const std::string expected = (folder.content() / file).string() + message;
        // Only the start is compared, so the table can cut long messages short and leave out paths
        // that follow.
        EXPECT_TRUE(source.error().starts_with(expected))
            << "source:\n"
            << text << "error:    " << source.error() << "\nexpected: " << expected;
    }
}

TEST(SpriteSource, ErrorsInsideAnIncludeNameTheIncludedFile) {
    ContentFolder folder;
    folder.write("base.sheet", "frame a 100\nkb\n\nframe b 100 = a mirror over hat\n");
    folder.write("skin.sheet", "include base.sheet\n");
    folder.write("loop_a.sheet", "frame a 100\nkb\n\ninclude loop_b.sheet\n");
    folder.write("loop_b.sheet", "include loop_a.sheet\n");
    folder.write("clash.sheet", "frame a 100\nkb\n\ninclude base.sheet\n");

    const Palette palette = test_palette();
    const Result<LoadedSource> skin = load_sprite_source(folder.content() / "skin.sheet", palette);
    ASSERT_FALSE(skin);
    EXPECT_TRUE(skin.error().starts_with((folder.content() / "base.sheet").string() +
                                         ":4: no frame or part named 'hat'"))
        << skin.error();

    // Loading loop_a opens loop_b, whose first line asks for loop_a again. The error belongs to
    // that line, where the circle closes, and not to the include in loop_a that started it.
    const Result<LoadedSource> loop =
        load_sprite_source(folder.content() / "loop_a.sheet", palette);
    ASSERT_FALSE(loop);
    EXPECT_EQ(loop.error(), (folder.content() / "loop_b.sheet").string() +
                                ":1: 'loop_a.sheet' ends up including itself");

    folder.write("base.sheet", "frame a 100\nkb\n");
    const Result<LoadedSource> clash =
        load_sprite_source(folder.content() / "clash.sheet", palette);
    ASSERT_FALSE(clash);
    EXPECT_EQ(clash.error(),
              (folder.content() / "clash.sheet").string() + ":4: 'a' is already defined");
}

}  // namespace
}  // namespace contentc
