/*
 * Pins down the seeded random generator: its state after seeding, its raw 32-bit outputs, and how
 * an output is mapped onto float and integer ranges. A range call uses up one raw output, so the
 * expected values of the range tests follow the sequence listed for seed 42, and one draw more or
 * less would shift all later ones. The scaling and truncating steps are also tested as free
 * functions, because the extreme outputs are hard to reach by seeding.
 */
#include "random.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using game::Random;

// Every expected number below was worked out once from the generator's formula in a separate
// script (Python, with each f32 operation rounded through a 4-byte float), not with this code.

TEST(Random, SeedingStepsAddsTheSeedAndStepsAgain) {
    EXPECT_EQ(Random(42).state(), 10915315373440060052ULL);
    EXPECT_EQ(Random(0).state(), 1876011003808476466ULL);

    Random reseeded(7);
    reseeded.next_u32();
    // Reseeding must discard the position reached with seed 7, not continue from it.
    reseeded.reseed(42);
    EXPECT_EQ(reseeded.state(), Random(42).state());
}

TEST(Random, OutputsOfKnownSeeds) {
    struct Case {
        std::uint64_t seed;
        std::array<std::uint32_t, 6> outputs;
    };
    const std::vector<Case> cases = {
        {42, {3270867926, 1795671209, 1924641435, 1143034755, 4121910957, 1757328946}},
        {0, {3894649422, 2055130073, 2315086854, 2925816488, 3443325253, 1644475139}},
        {1700000000, {3391940359, 426090433, 1800764696, 2595885815, 493761929, 2310581119}},
    };
    for (const Case& c : cases) {
        Random random(c.seed);
        for (const std::uint32_t expected : c.outputs) {
            EXPECT_EQ(random.next_u32(), expected) << "seed " << c.seed;
        }
    }
}

TEST(Random, RangesDrawInSinglePrecisionInOrder) {
    Random random(42);
    // The first output, 3270867926, divided by 2^32 is about 0.7616; times the width 2 and minus 1
    // that gives 0.5231. The comparison is exact, so arithmetic done in double would be noticed.
    EXPECT_EQ(random.range_f32(-1.0f, 1.0f), 0.5231165885925293f);
    EXPECT_EQ(random.range_f32(-1.0f, 1.0f), -0.16382545232772827f);
    EXPECT_EQ(random.range_f32(-1.0f, 1.0f), -0.10376900434494019f);
    EXPECT_EQ(random.range_f32(13.0f, 16.0f), 13.79840087890625f);
    EXPECT_EQ(random.range_f32(13.0f, 16.0f), 15.879121780395508f);

    // The f64 variant narrows its bounds, draws as above and widens the single result.
    Random wide(42);
    EXPECT_EQ(wide.range_f64(2.4, 3.2), 3.009246826171875);
    EXPECT_EQ(wide.range_f64(2.4, 3.2), 2.7344698905944824);
}

TEST(Random, IntegerRangesTruncateTowardZero) {
    Random random(42);
    // The raw draws are 7.62, 4.18, 4.48, 2.66, 9.60, then -21.08, 34.63, 40.34.
    for (const int expected : {7, 4, 4, 2, 9}) EXPECT_EQ(random.range_int(0, 10), expected);
    // Truncation takes -21.08 to -21, where rounding down would give -22.
    for (const int expected : {-21, 34, 40}) EXPECT_EQ(random.range_int(-80, 64), expected);
    // An empty range gives its low end.
    EXPECT_EQ(random.range_int<std::size_t>(5, 5), 5U);
}

TEST(Random, TopOutputStaysInsideTheHalfOpenRange) {
    constexpr std::uint32_t top = std::numeric_limits<std::uint32_t>::max();
    // 2^32 - 1 rounds to 2^32 in f32, which would give the high end itself.
    EXPECT_LT(game::scale_to_range(top, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(game::scale_to_range(top, 0.0f, 1.0f), std::nextafter(1.0f, 0.0f));
    EXPECT_EQ(game::scale_to_integer_range<std::size_t>(top, 0, 10), 9U);
    // The scaled value lies just below -1 and truncates toward zero to -1, the excluded end, so
    // the integer version has to hold the result at high - 1, here -2.
    EXPECT_EQ(game::scale_to_integer_range<int>(top, -3, -1), -2);
    EXPECT_EQ(game::scale_to_range(0, -80.0f, 64.0f), -80.0f);
    EXPECT_EQ(game::scale_to_integer_range<int>(0, -80, 64), -80);
}

TEST(Random, TruncationSaturatesAtTheTypesLimits) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // Converting a float outside the target type's range is undefined in C++, so the limits, and
    // zero for NaN, must be settled before the cast.
    EXPECT_EQ(game::saturating_truncate<std::uint8_t>(300.0f), 255);
    EXPECT_EQ(game::saturating_truncate<std::uint8_t>(-5.0f), 0);
    EXPECT_EQ(game::saturating_truncate<std::uint8_t>(nan), 0);
    EXPECT_EQ(game::saturating_truncate<std::int32_t>(3e9f),
              std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(game::saturating_truncate<std::int32_t>(-3e9f),
              std::numeric_limits<std::int32_t>::lowest());
    EXPECT_EQ(game::saturating_truncate<std::uint64_t>(1e20f),
              std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(game::saturating_truncate<std::int32_t>(-2.7f), -2);
    EXPECT_EQ(game::saturating_truncate<std::int8_t>(-128.9f), -128);
}

}  // namespace
