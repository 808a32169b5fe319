#pragma once

#include <compare>
#include <cstdint>
#include <functional>

namespace lumora {

// A 64-bit entity handle: 32-bit slot, 32-bit generation. Value-initialised means
// null; generations start at 1, so a null handle never names a live entity.
class Entity {
public:
    constexpr Entity() = default;
    constexpr Entity(std::uint32_t slot, std::uint32_t generation)
        : slot_(slot), generation_(generation) {}

    constexpr std::uint32_t slot() const { return slot_; }
    constexpr std::uint32_t generation() const { return generation_; }
    constexpr std::uint64_t bits() const {
        return (std::uint64_t{generation_} << 32) | std::uint64_t{slot_};
    }
    static constexpr Entity from_bits(std::uint64_t bits) {
        return Entity(static_cast<std::uint32_t>(bits), static_cast<std::uint32_t>(bits >> 32));
    }
    constexpr bool is_null() const { return generation_ == 0; }

    constexpr auto operator<=>(const Entity&) const = default;

private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace lumora

template <>
struct std::hash<lumora::Entity> {
    std::size_t operator()(lumora::Entity e) const noexcept {
        return std::hash<std::uint64_t>{}(e.bits());
    }
};
