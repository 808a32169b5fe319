// The helpers that derive frames: mirror, palette swap, shift and compose.

#include "contentc/image_ops.hpp"

#include <gtest/gtest.h>

#include <climits>

#include "grid_rows.hpp"

namespace contentc {
namespace {

TEST(ImageOps, MirrorAndFlipTurnTheGridOver) {
    // Mirroring reverses each row, flipping reverses the order of the rows. Neither grid is
    // symmetric, so mixing the two up would fail.
    EXPECT_EQ(mirror(grid_of({"kb.", "..w"})), grid_of({".bk", "w.."}));
    EXPECT_EQ(flip(grid_of({"kb.", "..w", "ppp"})), grid_of({"ppp", "..w", "kb."}));
}

TEST(ImageOps, SwapsApplyToTheOriginalLettersAtOnce) {
    // b and p trade places instead of both ending up p.
    EXPECT_EQ(swap_letters(grid_of({"bpk."}), {{'b', 'p'}, {'p', 'b'}}), grid_of({"pbk."}));
    // Transparency can be swapped like a letter, and a k that has just become '.' is not turned
    // into w by the second pair.
    EXPECT_EQ(swap_letters(grid_of({"bk.k"}), {{'k', '.'}, {'.', 'w'}}), grid_of({"b.w."}));
}

TEST(ImageOps, ShiftLosesWhatLeavesAndUncoversTransparency) {
    const Grid start = grid_of({"kb", "wp"});
    EXPECT_EQ(shift(start, 1, 0), grid_of({".k", ".w"}));
    EXPECT_EQ(shift(start, 0, -1), grid_of({"wp", ".."}));
    EXPECT_EQ(shift(start, -1, 1), grid_of({"..", "b."}));
    EXPECT_EQ(shift(start, 5, 0), grid_of({"..", ".."}));
    // Extreme offsets must not overflow while positions are worked out.
    EXPECT_EQ(shift(start, INT_MAX, INT_MIN), grid_of({"..", ".."}));
}

TEST(ImageOps, ComposeDrawsOnlyOpaqueLettersAndClipsAtTheEdges) {
    const Grid base = grid_of({"bbb", "bbb", "bbb"});
    EXPECT_EQ(compose(base, grid_of({"k.", ".w"}), 0, 0), grid_of({"kbb", "bwb", "bbb"}));
    EXPECT_EQ(compose(base, grid_of({"k.", ".w"}), 2, 2), grid_of({"bbb", "bbb", "bbk"}));
    // At -1, -1 only the overlay's bottom right letter still falls on the base, at its top left
    // corner.
    EXPECT_EQ(compose(base, grid_of({"kk", "ww"}), -1, -1), grid_of({"wbb", "bbb", "bbb"}));
}

}  // namespace
}  // namespace contentc
