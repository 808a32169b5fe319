#pragma once
// The art packed into a few texture pages, so that a frame draws its sprites from one or two
// textures rather than one per picture. Each picture keeps its own file as well; "atlas.json"
// says where it lies in which page, and the game's texture loads take it from there.
//
// atlas.json: {"pages": ["atlas/page_0.png", ...],
//              "images": {"<picture path>": {"page": 0, "x": 0, "y": 0, "w": 16, "h": 16}},
//              "white": {"page": 0, "x": 1, "y": 1, "w": 2, "h": 2}}
// with x and y the picture's top-left corner in the page, y measured from the top. "white" is
// an opaque white patch (the middle of a 4 x 4 block, so that no sample strays outside it)
// that coloured rectangles are drawn with, so that they join the sprites' draw calls.

#include <string>
#include <string_view>
#include <vector>

#include "contentc/image.hpp"

namespace contentc {

inline constexpr std::string_view atlas_file_name = "atlas.json";
inline constexpr std::string_view atlas_page_folder = "atlas";
// A page holds this many pixels a side at most (what any GPU of the last decade takes): the
// game's art fits one page. A picture larger than that stays on its own.
inline constexpr int atlas_page_side = 4096;

struct AtlasPicture {
    std::string path;  // in the assets folder, '/' separated
    Image image;
};

struct AtlasPlace {
    std::string path;
    int page = 0;
    int x = 0;  // top-left corner, y from the top
    int y = 0;
    int width = 0;
    int height = 0;
};

struct Atlas {
    std::vector<Image> pages;
    std::vector<AtlasPlace> places;  // sorted by path
    AtlasPlace white;                // when there are pages
};

// Packs the pictures in rows, tallest first, one transparent pixel between neighbours so that
// a scaled or turned sprite never samples the next one. The result depends only on the
// pictures, not on their order. Pages are as tall as their rows need.
Atlas pack_atlas(std::vector<AtlasPicture> pictures, int page_side = atlas_page_side);

// The path of page `index` in the assets folder: "atlas/page_<index>.png".
std::string atlas_page_path(std::size_t index);

// The text of atlas.json for the packed atlas.
std::string atlas_json(const Atlas& atlas);

}  // namespace contentc
