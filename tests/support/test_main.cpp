#include <gtest/gtest.h>

#include "support/headless.hpp"

int main(int argc, char** argv) {
    test_support::use_headless_drivers();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
