#include <gtest/gtest.h>

#include "support/headless.hpp"

int main(int argc, char** argv) {
    test_support::use_headless_drivers();
    testing::InitGoogleTest(&argc, argv);
    // GL and audio start threads of their own: death tests re-run the binary, not fork it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    return RUN_ALL_TESTS();
}
