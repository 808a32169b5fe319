#pragma once
// The window icons, carried inside the program as PNG files (compiled from content/icons
// and embedded at build time).

#include <cstdint>
#include <span>

namespace game::embedded {

std::span<const std::uint8_t> icon_16();
std::span<const std::uint8_t> icon_32();
std::span<const std::uint8_t> icon_64();

}  // namespace game::embedded
