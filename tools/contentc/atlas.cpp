/*
 * Packs pictures into pages in two passes and writes the result as JSON. The first pass walks the
 * sorted pictures with a cursor that never goes back to an earlier row or page, recording places
 * and the extent each page needs; the second makes pages of that size and copies the pixels in.
 * The white block travels through both as an ordinary picture and is taken out of the places at
 * the end.
 */
#include "contentc/atlas.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <tuple>

namespace contentc {

namespace {

constexpr int gap = 1;
constexpr int white_block = 4;

// Where the rows of the page being filled stand.
struct Cursor {
    int page = 0;
    int x = 0;
    int y = 0;
    int row_height = 0;
};

}  // namespace

Atlas pack_atlas(std::vector<AtlasPicture> pictures, int page_side) {
    // The white block goes in as a picture without a path, which no file can have.
    if (!pictures.empty()) {
        // Added only beside other pictures, so that empty input gives no pages and atlas_json
        // writes no "white".
        pictures.push_back({"", Image::filled(white_block, white_block, {255, 255, 255, 255})});
    }
    // Negation puts the tallest first, then the widest; the path settles ties, so input order has
    // no effect while paths differ. The first picture of a row is thus its tallest.
    std::ranges::sort(pictures, [](const AtlasPicture& a, const AtlasPicture& b) {
        return std::tuple(-a.image.height, -a.image.width, a.path) <
               std::tuple(-b.image.height, -b.image.width, b.path);
    });
    Atlas atlas;
    std::vector<std::pair<int, int>> used;  // width and height each page needs
    // Points into pictures, which must not change from here on.
    std::vector<const Image*> placed;       // the image of each place
    Cursor at;
    for (const AtlasPicture& picture : pictures) {
        const int width = picture.image.width;
        const int height = picture.image.height;
        // A skipped picture gets no place, and so no entry in atlas.json.
        if (width > page_side || height > page_side || width == 0 || height == 0) continue;
        // With a page side of 10, a picture 6 wide leaves x at 7; one 4 wide would end at 11, so
        // it starts a new row at x 0, one gap below the last.
        if (at.x + width > page_side) at = {at.page, 0, at.y + at.row_height + gap, 0};
        if (at.y + height > page_side) at = {at.page + 1, 0, 0, 0};
        // The page number rises by at most one per picture, so one new entry is enough.
        if (used.size() <= static_cast<std::size_t>(at.page)) used.emplace_back(0, 0);
        atlas.places.push_back({picture.path, at.page, at.x, at.y, width, height});
        placed.push_back(&picture.image);
        auto& [page_width, page_height] = used[static_cast<std::size_t>(at.page)];
        page_width = std::max(page_width, at.x + width);
        page_height = std::max(page_height, at.y + height);
        at.x += width + gap;
        at.row_height = std::max(at.row_height, height);
    }
    for (const auto& [width, height] : used) {
        atlas.pages.push_back(Image::filled(width, height, {0, 0, 0, 0}));
    }
    for (std::size_t i = 0; i < atlas.places.size(); ++i) {
        const AtlasPlace& place = atlas.places[i];
        copy_into(atlas.pages[static_cast<std::size_t>(place.page)], *placed[i], place.x, place.y);
    }
    std::ranges::sort(atlas.places, {}, &AtlasPlace::path);
    // The empty path sorts before any other, so the block, if it was placed, is in front.
    if (!atlas.places.empty() && atlas.places.front().path.empty()) {
        const AtlasPlace block = atlas.places.front();
        atlas.places.erase(atlas.places.begin());
        atlas.white = {"", block.page, block.x + 1, block.y + 1, white_block - 2, white_block - 2};
    }
    return atlas;
}

std::string atlas_page_path(std::size_t index) {
    return std::string(atlas_page_folder) + "/page_" + std::to_string(index) + ".png";
}

std::string atlas_json(const Atlas& atlas) {
    using Json = nlohmann::ordered_json;
    Json pages = Json::array();
    for (std::size_t i = 0; i < atlas.pages.size(); ++i) pages.push_back(atlas_page_path(i));
    // ordered_json keeps insertion order, so the images stay sorted by path and equal atlases give
    // equal text.
    Json images = Json::object();
    for (const AtlasPlace& place : atlas.places) {
        images[place.path] = {{"page", place.page},
                              {"x", place.x},
                              {"y", place.y},
                              {"w", place.width},
                              {"h", place.height}};
    }
    Json document = {{"pages", std::move(pages)}, {"images", std::move(images)}};
    if (!atlas.pages.empty()) {
        const AtlasPlace& white = atlas.white;
        document["white"] = {{"page", white.page},
                             {"x", white.x},
                             {"y", white.y},
                             {"w", white.width},
                             {"h", white.height}};
    }
    return document.dump(2) + "\n";
}

}  // namespace contentc
