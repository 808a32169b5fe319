// Packing the art into pages: every picture whole at its place, apart from its neighbours,
// the same pages whatever order the pictures come in; and the build's atlas of what it made.

#include "contentc/atlas.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>

#include "content_folder.hpp"
#include "contentc/content_build.hpp"
#include "contentc/png_codec.hpp"

namespace contentc {
namespace {

// A picture whose every pixel tells which picture and where: nothing else has its colours.
Image numbered(int width, int height, std::uint8_t number) {
    // Starts from clear black, but the loops below overwrite each pixel with alpha 255, so a clear
    // pixel read back from a page cannot be mistaken for part of a picture.
    Image image = Image::filled(width, height, {0, 0, 0, 0});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The casts would wrap at 256. The widest picture in the list below is 200 pixels, so
            // x and y stay unique within one picture.
            image.set(x, y,
                      {number, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 255});
        }
    }
    return image;
}

// Builds twelve pictures named "art/1.png" to "art/12.png" after the number that also colours
// them. The two of 16 by 16 therefore differ in both path and pixels, and a swap of equal sizes
// would be noticed.
std::vector<AtlasPicture> pictures() {
    std::vector<AtlasPicture> made;
    // The 200 by 10 picture fits a page of side 256 but not one of 80. The others reach at most 70
    // wide and 48 high.
    const int sizes[][2] = {{16, 16}, {48, 48}, {12, 16}, {64, 8},  {5, 40}, {30, 30},
                            {1, 1},   {16, 24}, {70, 20}, {16, 16}, {33, 9}, {200, 10}};
    std::uint8_t number = 1;
    for (const auto& [w, h] : sizes) {
        made.push_back({"art/" + std::to_string(number) + ".png", numbered(w, h, number)});
        ++number;
    }
    return made;
}

// True when two places on one page overlap, touch, or leave less than one free pixel between them.
// With a.x = 0 and a.width = 16, b.x = 16 gives 16 < 17 and is too close; b.x = 17 gives 17 < 17
// and is apart. Both axes must be too close at once, so places far apart in one direction may
// share rows or columns in the other.
bool overlap_with_gap(const AtlasPlace& a, const AtlasPlace& b) {
    return a.page == b.page && a.x < b.x + b.width + 1 && b.x < a.x + a.width + 1 &&
           a.y < b.y + b.height + 1 && b.y < a.y + a.height + 1;
}

TEST(Atlas, EveryPictureIsWholeAtItsPlaceApartFromTheOthers) {
    const struct {
        const char* name;
        int page_side;
        bool one_page;
    } cases[] = {{"one page", 256, true}, {"several pages", 80, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<AtlasPicture> art = pictures();
        const Atlas atlas = pack_atlas(art, c.page_side);
        // On side 80 more than one page is certain: the eleven pictures that fit cover 6702
        // pixels, and a page holds 80 * 80 = 6400.
        ASSERT_EQ(atlas.pages.size() == 1, c.one_page) << atlas.pages.size();
        // A picture wider than a page stays out of the atlas.
        const std::size_t fitting = static_cast<std::size_t>(std::ranges::count_if(
            art, [&](const AtlasPicture& p) { return p.image.width <= c.page_side; }));
        // Twelve places are expected for side 256 and eleven for side 80, where the 200 pixel wide
        // picture drops out. Testing the width is enough here because no picture is taller than
        // 48.
        ASSERT_EQ(atlas.places.size(), fitting);
        // The white patch, with the rest of its block around it, is apart from them too.
        const AtlasPlace white_block{"",
                                     atlas.white.page,
                                     atlas.white.x - 1,
                                     atlas.white.y - 1,
                                     atlas.white.width + 2,
                                     atlas.white.height + 2};
        for (int y = 0; y < white_block.height; ++y) {
            for (int x = 0; x < white_block.width; ++x) {
                EXPECT_EQ(atlas.pages[static_cast<std::size_t>(white_block.page)].at(
                              white_block.x + x, white_block.y + y),
                          (Rgba{255, 255, 255, 255}));
            }
        }
        for (const AtlasPlace& place : atlas.places) {
            EXPECT_FALSE(overlap_with_gap(place, white_block)) << place.path;
            // Looks the picture up by path, so the check does not depend on the order in which the
            // places are listed. The paths are distinct, so the first match is the right one.
            const auto picture = std::ranges::find(art, place.path, &AtlasPicture::path);
            ASSERT_NE(picture, art.end());
            const Image& page = atlas.pages[static_cast<std::size_t>(place.page)];
            // These bounds are asserted rather than expected because the pixel loops below read
            // the page right up to them.
            ASSERT_LE(place.x + place.width, page.width);
            ASSERT_LE(place.y + place.height, page.height);
            EXPECT_LE(page.width, c.page_side);
            for (int y = 0; y < place.height; ++y) {
                for (int x = 0; x < place.width; ++x) {
                    ASSERT_EQ(page.at(place.x + x, place.y + y), picture->image.at(x, y))
                        << place.path;
                }
            }
            for (const AtlasPlace& other : atlas.places) {
                // Compares addresses, so that a place is not tested against itself, which would
                // count as an overlap.
                if (&other != &place) {
                    EXPECT_FALSE(overlap_with_gap(place, other)) << place.path << " " << other.path;
                }
            }
        }
    }
}

// Packs the same twelve pictures twice, the second time shuffled with a fixed seed, and compares
// both the page pixels and the JSON index. Pictures of equal size are the hard case: the two of 16
// by 16 must not trade places when their order changes.
TEST(Atlas, TheOrderOfThePicturesChangesNothing) {
    std::vector<AtlasPicture> art = pictures();
    const Atlas first = pack_atlas(art, 128);
    std::ranges::shuffle(art, std::mt19937(7));
    const Atlas second = pack_atlas(art, 128);
    EXPECT_EQ(first.pages, second.pages);
    EXPECT_EQ(atlas_json(first), atlas_json(second));
}

TEST(Atlas, TheBuildPacksEveryPictureItMadeAndNothingElse) {
    contentc_test::ContentFolder folder;
    folder.write("ui/cursor.sprite", "frame cursor\nkb\nbw\n");
    folder.write("sprites/logo.sheet", "frame a 100\nbb\n\nframe b 50 = a swap b>p\ntag flash b\n");
    // The lambda is called on the spot to turn the encoded bytes into the string that write takes.
    // Building the string from a range keeps zero bytes, where a C string would stop at the first
    // one.
    folder.write("ui/copyright.png", [] {
        const auto bytes = encode_png(Image::filled(2, 1, {1, 2, 3, 255})).value();
        return std::string(bytes.begin(), bytes.end());
    }());
    const BuildReport report = build_content({folder.content(), folder.assets(), "test"});
    ASSERT_TRUE(report.succeeded()) << report.errors.front();

    const nlohmann::json atlas = nlohmann::json::parse(folder.read_asset("atlas.json"));
    ASSERT_EQ(atlas.at("pages"), nlohmann::json::array({"atlas/page_0.png"}));
    const std::string page_bytes = folder.read_asset("atlas/page_0.png");
    const Image page =
        decode_png(std::vector<std::uint8_t>(page_bytes.begin(), page_bytes.end())).value();
    const auto& images = atlas.at("images");
    ASSERT_EQ(images.size(), 2u);
    for (const char* path : {"ui/cursor.png", "sprites/logo.png"}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(images.contains(path));
        const std::string own_bytes = folder.read_asset(path);
        const Image own =
            decode_png(std::vector<std::uint8_t>(own_bytes.begin(), own_bytes.end())).value();
        const auto& place = images.at(path);
        ASSERT_EQ(place.at("w").get<int>(), own.width);
        ASSERT_EQ(place.at("h").get<int>(), own.height);
        // The picture's own PNG is the reference: its pixels must reappear on the page, shifted by
        // the x and y that the index gives.
        for (int y = 0; y < own.height; ++y) {
            for (int x = 0; x < own.width; ++x) {
                EXPECT_EQ(page.at(place.at("x").get<int>() + x, place.at("y").get<int>() + y),
                          own.at(x, y));
            }
        }
    }
}

}  // namespace
}  // namespace contentc
