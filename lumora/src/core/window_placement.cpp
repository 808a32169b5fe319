/*
 * Works out how large a window's client area may be and where it goes, from the usable desktop
 * area and the frame's borders.
 */
#include "core/window_placement.hpp"

#include <algorithm>

namespace lumora {

namespace {

std::uint32_t at_least_zero(int pixels) {
    // Clamped before the cast, since a negative int would turn into a huge unsigned size.
    return static_cast<std::uint32_t>(std::max(pixels, 0));
}

// Half of the room left around the framed window, or none when the window overflows.
int centring_margin(int room, std::uint32_t client, int frame_before, int frame_after) {
    const long long outer = static_cast<long long>(client) + frame_before + frame_after;
    // With room 1920, client 800 and borders of 1, outer is 802 and the margin 559; adding
    // frame.left puts the client at 560.
    return static_cast<int>(std::max(0LL, (room - outer) / 2));
}

}  // namespace

WindowSize client_room(DesktopRect usable, FrameBorders frame) {
    return {at_least_zero(usable.width - frame.left - frame.right),
            at_least_zero(usable.height - frame.top - frame.bottom)};
}

DesktopPoint centred_client_origin(DesktopRect usable, FrameBorders frame, WindowSize client) {
    return {usable.x + centring_margin(usable.width, client.width, frame.left, frame.right) +
                frame.left,
            usable.y + centring_margin(usable.height, client.height, frame.top, frame.bottom) +
                frame.top};
}

}  // namespace lumora
