/*
 * Advances a 64-bit state, scrambles it into 32-bit outputs and maps an output onto a float range.
 */
#include "random.hpp"

#include <bit>

namespace game {

namespace {

constexpr std::uint64_t pcg_multiplier = 6364136223846793005ULL;
constexpr std::uint64_t pcg_increment = 1442695040888963407ULL;
constexpr float two_to_minus_32 = 0x1p-32f;

}  // namespace

float scale_to_range(std::uint32_t output, float low, float high) {
    const float unit = static_cast<float>(output) * two_to_minus_32;
    const float value = low + (high - low) * unit;
    // The test for low < high leaves an empty range alone, so low == high still gives low.
    if (low < high && value >= high) return std::nextafter(high, low);
    return value;
}

void Random::reseed(std::uint64_t seed) {
    state_ = 0;
    step();
    state_ += seed;
    step();
}

std::uint32_t Random::next_u32() {
    const std::uint64_t old = state_;
    step();
    // The cast keeps bits 27 to 58 of the mix; the top five bits of the state choose the rotation,
    // 0 to 31.
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rotation = static_cast<int>(old >> 59U);
    return std::rotr(xorshifted, rotation);
}

void Random::step() {
    state_ = state_ * pcg_multiplier + pcg_increment;
}

}  // namespace game
