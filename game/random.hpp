#pragma once
// The game's one pseudo-random generator: PCG32 with the XSH-RR output. GameRoot owns the only
// instance and hands it by reference to whatever draws from it, so the order of the draws, and
// with it a seeded run, is the same every time.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

namespace game {

// A drawn 32-bit output mapped onto [low, high), in f32: low + (high - low) * output / 2^32.
// Rounding may land on high itself (an output of 2^32 - 1 rounds to exactly 1 in f32); such a
// draw gives the largest float below high instead, so the range stays half-open.
float scale_to_range(std::uint32_t output, float low, float high);

// The whole-number types a range can be drawn in.
template <class T>
concept RangeInteger = std::integral<T> && !std::same_as<T, bool>;

// A float of the range truncated toward zero into T; values beyond T give T's nearest limit,
// NaN gives 0.
template <RangeInteger T>
T saturating_truncate(float value) {
    // Both limits convert exactly or round up to the next power of two, so ">=" and "<=" are
    // the right tests for "does not fit".
    constexpr float max_as_float = static_cast<float>(std::numeric_limits<T>::max());
    constexpr float lowest_as_float = static_cast<float>(std::numeric_limits<T>::lowest());
    if (std::isnan(value)) return T{0};
    if (value >= max_as_float) return std::numeric_limits<T>::max();
    if (value <= lowest_as_float) return std::numeric_limits<T>::lowest();
    return static_cast<T>(value);
}

// A drawn output mapped onto the whole numbers [low, high): scaled in f32 as above, then
// truncated toward zero and saturated. A draw that rounds onto high gives high - 1, so the
// result can index a list of high elements. An empty or reversed range gives what the
// formula gives (low when low == high).
template <RangeInteger T>
T scale_to_integer_range(std::uint32_t output, T low, T high) {
    const T value = saturating_truncate<T>(
        scale_to_range(output, static_cast<float>(low), static_cast<float>(high)));
    if (low < high && value >= high) return static_cast<T>(high - 1);
    return value;
}

class Random {
public:
    explicit Random(std::uint64_t seed = 0) { reseed(seed); }

    // Starts the sequence of `seed` over: state 0, one step, add the seed, one step.
    void reseed(std::uint64_t seed);

    // The next 32-bit output; it is taken from the state before the step.
    std::uint32_t next_u32();

    // A float in [low, high), computed in f32.
    float range_f32(float low, float high) { return scale_to_range(next_u32(), low, high); }
    // The same draw for f64 callers: the bounds are narrowed to f32, the result widened.
    double range_f64(double low, double high) {
        return range_f32(static_cast<float>(low), static_cast<float>(high));
    }
    // A whole number in [low, high).
    template <RangeInteger T>
    T range_int(T low, T high) {
        return scale_to_integer_range(next_u32(), low, high);
    }

    std::uint64_t state() const { return state_; }

private:
    void step();

    std::uint64_t state_ = 0;
};

}  // namespace game
