// The art that ships in content/: it compiles, and it has the sizes and tags the game relies on.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>

#include "contentc/content_tree.hpp"
#include "contentc/source_rules.hpp"
#include "contentc/sprite_source.hpp"

namespace contentc {
namespace {

// The path comes from a macro the build has to define, so it does not have to be worked out from
// the test's own location.
const std::filesystem::path shipped = CONTENTC_SHIPPED_CONTENT;

// A palette that fails to load is recorded as a failure and replaced by an empty one, so the
// calling test goes on. The message after EXPECT_TRUE is evaluated only when the check fails, so
// error() is not asked of a good result.
Palette shipped_palette() {
    Result<Palette> palette = load_palette(shipped / palette_file_name);
    EXPECT_TRUE(palette) << palette.error();
    return palette.value_or(Palette{});
}

// Takes a path relative to the shipped content and loads the palette afresh on each call. On
// failure the caller gets a sheet without frames, so it must check before it indexes into them.
Sheet load(const std::string& relative) {
    Result<LoadedSource> source = load_sprite_source(shipped / relative, shipped_palette());
    EXPECT_TRUE(source) << source.error();
    return source ? source->sheet : Sheet{};
}

// Measures the first frame alone, which is enough because the format rejects frames of differing
// size. An empty sheet gives 0 by 0, which matches none of the expected sizes.
std::pair<int, int> size_of(const Sheet& sheet) {
    if (sheet.frames.empty()) return {0, 0};
    return {sheet.frames[0].grid.width, sheet.frames[0].grid.height};
}

TEST(ShippedArt, PaletteHoldsThePlayerColours) {
    const Palette palette = shipped_palette();
    EXPECT_EQ(palette.color('b'), (Rgba{0, 112, 236, 255})) << "player 1";
    EXPECT_EQ(palette.color('p'), (Rgba{255, 97, 178, 255})) << "player 2";
    EXPECT_GE(palette.size(), 24);
    EXPECT_LE(palette.size(), 40);
}

TEST(ShippedArt, EverySpriteAndSheetCompiles) {
    const Result<std::vector<std::filesystem::path>> files = list_content(shipped);
    ASSERT_TRUE(files) << files.error();
    const Palette palette = shipped_palette();
    // Counts the sources tried, since the loop would also pass if the list held no sprite or
    // sheet.
    int count = 0;
    for (const std::filesystem::path& file : *files) {
        const SourceType type = source_type(file);
        if (type != SourceType::Sprite && type != SourceType::Sheet) continue;
        const Result<LoadedSource> source = load_sprite_source(shipped / file, palette);
        EXPECT_TRUE(source) << source.error();
        ++count;
    }
    EXPECT_GT(count, 0);
}

TEST(ShippedArt, IconsAndPromptsHaveTheirSizes) {
    const std::map<std::string, std::pair<int, int>> sizes{
        {"icons/icon_16.sprite", {16, 16}},
        {"icons/icon_32.sprite", {32, 32}},
        {"icons/icon_64.sprite", {64, 64}},
        {"ui/prompts/key_z.sprite", {12, 12}},
        {"ui/prompts/key_x.sprite", {12, 12}},
        {"ui/prompts/key_c.sprite", {12, 12}},
        {"ui/prompts/key_v.sprite", {12, 12}},
        {"ui/prompts/key_k.sprite", {12, 12}},
        {"ui/prompts/button_a.sprite", {12, 12}},
        {"ui/prompts/button_b.sprite", {12, 12}},
        {"ui/prompts/button_x.sprite", {12, 12}},
        {"ui/prompts/button_y.sprite", {12, 12}},
        {"ui/cursor.sprite", {8, 9}},
        {"ui/arrow_left.sprite", {5, 7}},
        {"ui/arrow_right.sprite", {5, 7}},
        {"ui/arrow_up.sprite", {7, 5}},
        {"ui/arrow_down.sprite", {7, 5}},
    };
    for (const auto& [file, size] : sizes) EXPECT_EQ(size_of(load(file)), size) << file;
}

TEST(ShippedArt, BootLogoFlashesWithinASecondAndEndsAtRest) {
    const Sheet logo = load("sprites/bootup_screen.sheet");
    // Stops here if the sheet did not load, because the checks further down read frames[0].
    ASSERT_FALSE(logo.frames.empty());
    EXPECT_GE(size_of(logo).first, 64);
    EXPECT_GE(size_of(logo).second, 64);

    // The tag is looked up by name, and the ASSERT below must come before it is dereferenced.
    const auto tag = std::ranges::find(logo.tags, "flash", &Tag::name);
    ASSERT_NE(tag, logo.tags.end());
    EXPECT_NE(std::ranges::find(logo.tags, "idle", &Tag::name), logo.tags.end());
    // Both ends belong to the tag, so a difference of 2 means at least three frames. The
    // subtraction is unsigned, which holds up because a tag that runs backwards is rejected on
    // loading.
    EXPECT_GE(tag->to - tag->from, 2u) << "a few frames";
    // The boot screen plays the flash at one second and leaves at two.
    const auto first = logo.frames.begin() + tag->from;
    // The end iterator is one past the tag's last frame: a tag from 2 to 4 adds up frames 2, 3 and
    // 4. The 0u keeps the sum unsigned.
    const std::uint32_t flash_ms = std::accumulate(
        first, logo.frames.begin() + tag->to + 1, 0u,
        [](std::uint32_t total, const Frame& frame) { return total + frame.duration_ms; });
    EXPECT_LT(flash_ms, 1000u);
    // Held on its last frame, the flash leaves the mark as it was before it.
    EXPECT_EQ(logo.frames[tag->to].grid, logo.frames[0].grid);
    // The flash must also start with a changed picture, or a tag made of resting frames would pass
    // the check above.
    EXPECT_NE(first->grid, logo.frames[0].grid);
}

}  // namespace
}  // namespace contentc
