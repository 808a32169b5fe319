#pragma once
// Frames and tags as a sprite or sheet source describes them, before they become a PNG and
// the sheet JSON the engine's sheet loader reads.

#include <cstdint>
#include <string>
#include <vector>

#include "contentc/grid.hpp"

namespace contentc {

struct Frame {
    std::string name;
    std::uint32_t duration_ms = 0;  // at least 1
    Grid grid;
};

// A named run of frames, played forward from `from` to `to`, both included.
struct Tag {
    std::string name;
    std::uint32_t from = 0;
    std::uint32_t to = 0;
};

// Every frame has the same size. A sprite is a sheet of one frame and no tags.
struct Sheet {
    std::vector<Frame> frames;
    std::vector<Tag> tags;
};

}  // namespace contentc
