#pragma once
// The two phases of a stage that run the systems: Playing and Intermission.

#include <cstdint>
#include <string_view>
#include <vector>

#include "screen_change.hpp"
#include "stage/stage_frame.hpp"

namespace game {

// One Playing frame: pause check, spawning, the systems, then the lose and wave checks and
// the frame's achievements.
void playing_frame(StageFrame& frame);

enum class FrameColumn : std::uint8_t { Playing, Intermission };

// The steps the frame table runs in a Playing or an Intermission frame, by name, in order:
// what a profile of the frame or a reader of its order sees.
std::vector<std::string_view> frame_steps(FrameColumn column);

// One Intermission frame: the systems without spawning; after 3 s the next wave's queue and
// Playing.
void intermission_frame(StageFrame& frame);

}  // namespace game
