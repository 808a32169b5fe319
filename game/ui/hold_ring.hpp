#pragma once
// A small ring of dots that fills clockwise from the top while a button is held, so that a
// player sees a hold is being counted and how long is left.

#include "lumora/world.hpp"
#include "widgets/screen_painter.hpp"

namespace game {

// `fraction` 0 shows the ring empty, 1 full; values outside are held to that range.
void draw_hold_ring(ScreenPainter& paint, lumora::Position centre, float fraction);

}  // namespace game
