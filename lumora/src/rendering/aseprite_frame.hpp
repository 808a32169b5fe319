#pragma once
// The current frame of a sheet, for drawing it without copying its sprite.

#include "lumora/aseprite.hpp"

namespace lumora {

// The current frame's rectangle in the sheet's texture, flipped against the sheet height as
// textures are stored bottom-up: the part frame_sprite() cuts. A frame outside the sheet
// stops the program.
Rect frame_rect(const Aseprite& aseprite);

}  // namespace lumora
