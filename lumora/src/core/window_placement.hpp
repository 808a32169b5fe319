#pragma once
// Where a window goes on the desktop: plain arithmetic over what the platform reports, kept
// apart from SDL so that every layout of displays, panels and frames can be checked.

#include <cstdint>

#include "lumora/graphics.hpp"

namespace lumora {

// A rectangle of the desktop in its pixels; displays other than the first sit at offsets.
struct DesktopRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The window manager's frame around the client area (title bar, borders), in pixels; all
// zero where the platform does not report one.
struct FrameBorders {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

struct DesktopPoint {
    int x = 0;
    int y = 0;
    bool operator==(const DesktopPoint&) const = default;
};

// The largest client area whose framed window fits the usable rectangle; 0 x 0 when none does.
WindowSize client_room(DesktopRect usable, FrameBorders frame);

// The client area's top-left corner that centres the framed window in the usable rectangle.
// A window too large for it keeps its frame's top-left corner (and so its title bar) inside.
DesktopPoint centred_client_origin(DesktopRect usable, FrameBorders frame, WindowSize client);

}  // namespace lumora
