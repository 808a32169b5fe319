/*
 * Builds a window icon from three raw RGBA8 images, stopping at the first whose byte count is
 * wrong.
 */
#include "lumora/settings.hpp"

#include <string>

namespace lumora {

namespace {

Status check_icon_size(const std::vector<std::uint8_t>& image, std::size_t expected,
                       const char* name) {
    // Only the length is compared: at four bytes a pixel, a 16 x 16 image takes 1024.
    if (image.size() == expected) return {};
    return fail("The " + std::string(name) + " window icon must be " + std::to_string(expected) +
                " bytes of RGBA8, found " + std::to_string(image.size()));
}

}  // namespace

Result<WindowIcon> WindowIcon::from_rgba(std::vector<std::uint8_t> small,
                                         std::vector<std::uint8_t> medium,
                                         std::vector<std::uint8_t> big) {
    if (auto s = check_icon_size(small, small_bytes, "small (16 x 16)"); !s) {
        return std::unexpected(s.error());
    }
    if (auto s = check_icon_size(medium, medium_bytes, "medium (32 x 32)"); !s) {
        return std::unexpected(s.error());
    }
    // apply_icon in window.cpp has SDL read this buffer as 64 rows of 64 * 4 bytes; a shorter one
    // would be overrun.
    if (auto s = check_icon_size(big, big_bytes, "big (64 x 64)"); !s) {
        return std::unexpected(s.error());
    }
    return WindowIcon{std::move(small), std::move(medium), std::move(big)};
}

}  // namespace lumora
