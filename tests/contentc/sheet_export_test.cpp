// A sheet's PNG layout and its JSON in the array export form the engine's sheet loader reads.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content_folder.hpp"
#include "contentc/sheet_json.hpp"
#include "contentc/sheet_layout.hpp"

namespace contentc {
namespace {

using nlohmann::json;

// Five 3×2 frames, each filled with its own letter, and two tags.
Sheet five_frames() {
    Sheet sheet;
    const std::string letters = "kwbpr";
    // Frame i is named "f" plus i and lasts 100 + i ms, so a swapped or shifted frame shows up in
    // its name, duration and colour. Six letters fill a grid of 3 by 2.
    for (std::size_t i = 0; i < letters.size(); ++i) {
        sheet.frames.push_back({"f" + std::to_string(i), static_cast<std::uint32_t>(100 + i),
                                Grid{3, 2, std::string(6, letters[i])}});
    }
    // Both ends of a tag are frame indices and count as part of it: flash covers frames 2, 3 and
    // 4, the last of the five.
    sheet.tags = {{"idle", 0, 1}, {"flash", 2, 4}};
    return sheet;
}

// The key is checked before it is read, because operator[] on a const json must not be given a
// missing key. A parsed -1 or 3.0 fails the second check, since neither is stored as an unsigned
// integer. A failed ASSERT leaves this helper but not the test that called it.
void expect_unsigned(const json& object, const char* key) {
    ASSERT_TRUE(object.contains(key)) << key << " in " << object.dump();
    EXPECT_TRUE(object[key].is_number_unsigned()) << key << " in " << object.dump();
}

void expect_size(const json& object, const char* key) {
    ASSERT_TRUE(object.contains(key) && object[key].is_object()) << key << " in " << object.dump();
    expect_unsigned(object[key], "w");
    expect_unsigned(object[key], "h");
}

void expect_rectangle(const json& object, const char* key) {
    expect_size(object, key);
    expect_unsigned(object[key], "x");
    expect_unsigned(object[key], "y");
}

TEST(SheetExport, JsonHasEveryKeyTheSheetLoaderRequires) {
    const Sheet sheet = five_frames();
    // The text is parsed back rather than compared, so key order and spacing are free to change.
    // Malformed JSON throws here and fails the test.
    const json description = json::parse(sheet_json(sheet, lay_out(sheet), "hero.png"));

    ASSERT_TRUE(description["frames"].is_array()) << "the array export, not a map by file name";
    ASSERT_EQ(description["frames"].size(), 5u);
    for (const json& frame : description["frames"]) {
        expect_rectangle(frame, "frame");
        expect_rectangle(frame, "spriteSourceSize");
        expect_size(frame, "sourceSize");
        expect_unsigned(frame, "duration");
        EXPECT_EQ(frame["rotated"], false);
        EXPECT_EQ(frame["trimmed"], false);
    }
    // Frame 3 lasts 100 + 3 = 103 ms.
    EXPECT_EQ(description["frames"][3]["duration"], 103);
    EXPECT_EQ(description["frames"][3]["filename"], "f3");

    const json& meta = description["meta"];
    expect_size(meta, "size");
    EXPECT_TRUE(meta["scale"].is_string());
    EXPECT_TRUE(meta["format"].is_string());
    EXPECT_EQ(meta["image"], "hero.png");
    ASSERT_TRUE(meta["frameTags"].is_array());
    ASSERT_EQ(meta["frameTags"].size(), 2u);
    const json& flash = meta["frameTags"][1];
    EXPECT_EQ(flash["name"], "flash");
    EXPECT_EQ(flash["from"], 2);
    EXPECT_EQ(flash["to"], 4);
    EXPECT_EQ(flash["direction"], "forward");
}

// The JSON and the picture are made separately from one layout, and this test holds them against
// each other: each rectangle is read from the JSON and its pixels are looked up in the image.
TEST(SheetExport, FramesSitInRowsWithAGapAndMatchTheirRectangles) {
    const Sheet sheet = five_frames();
    const SheetLayout layout = lay_out(sheet);
    // Five frames: three columns, two rows, one pixel between neighbours.
    EXPECT_EQ(layout.width, 3u * 3u + 2u);
    // Two rows of 2 pixels and one gap make 5; the width is three columns of 3 pixels and two
    // gaps, 11.
    EXPECT_EQ(layout.height, 2u * 2u + 1u);

    const Palette palette = Palette::parse(contentc_test::test_palette, "palette").value();
    const Image image = render_sheet(sheet, palette, layout);
    const json description = json::parse(sheet_json(sheet, layout, "hero.png"));
    EXPECT_EQ(description["meta"]["size"]["w"], image.width);
    EXPECT_EQ(description["meta"]["size"]["h"], image.height);
    for (std::size_t i = 0; i < sheet.frames.size(); ++i) {
        const json& rect = description["frames"][i]["frame"];
        const int x = rect["x"];
        const int y = rect["y"];
        // A frame is one letter throughout, so its first letter gives the colour for the whole
        // rectangle. The two checks below take its top left pixel and, at x + 2 and y + 1, its
        // bottom right one.
        const Rgba expected = palette.color(sheet.frames[i].grid.letters[0]).value();
        EXPECT_EQ(image.at(x, y), expected) << "frame " << i;
        EXPECT_EQ(image.at(x + 2, y + 1), expected) << "frame " << i;
        // The columns start at 0, 4 and 8. For the last one x + 3 is 11, the image width, so there
        // is no gap pixel to read. The others must have a fully transparent pixel there.
        if (x + 3 < image.width) {
            EXPECT_EQ(image.at(x + 3, y).a, 0) << "the gap after frame " << i;
        }
    }
}

TEST(SheetExport, ASheetWithoutTagsStillHasTheTagList) {
    Sheet sheet = five_frames();
    // Without tags the key must still be there and hold an empty array, not null.
    sheet.tags.clear();
    const json description = json::parse(sheet_json(sheet, lay_out(sheet), "x.png"));
    ASSERT_TRUE(description["meta"].contains("frameTags"));
    EXPECT_TRUE(description["meta"]["frameTags"].is_array());
    EXPECT_TRUE(description["meta"]["frameTags"].empty());
}

}  // namespace
}  // namespace contentc
