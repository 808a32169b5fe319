/*
 * Checks json_limits_error, which measures a text's size and bracket depth without judging its
 * syntax, and gives back a message only when a limit is broken.
 */
#include "lumora/json_limits.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using lumora::json_limits_error;
using lumora::JsonLimits;

TEST(JsonLimits, CountsOnlyTheBracketsOutsideStrings) {
    // Braces and brackets count alike: the first text is 3 deep, and the next opens a fourth
    // level. An escaped quote does not end a string, but the quote after an escaped backslash
    // does.
    const JsonLimits three{.max_bytes = 1000, .max_depth = 3};
    const struct {
        std::string text;
        bool within;
    } cases[] = {
        {R"({"a": [{"b": 1}]})", true},         {R"({"a": [{"b": []}]})", false},
        {R"([[], [], {"x": [1]}])", true},      {R"({"text": "[[[[{{{{"})", true},
        {R"({"quote \" then [[[[": 1})", true}, {R"({"backslash \\": [[[1]]]})", false},
        {"not json at all ]]]] [[[", true},  // left to the reader to refuse
    };
    for (const auto& c : cases) {
        EXPECT_EQ(!json_limits_error(c.text, three).has_value(), c.within) << c.text;
    }
}

TEST(JsonLimits, SayWhichBoundIsBrokenAndWhere) {
    // The brace is level 1 and the brackets levels 2 and 3.
    EXPECT_EQ(json_limits_error("{\n  \"a\": [[1]]\n}", {.max_bytes = 100, .max_depth = 2}),
              "JSON nested deeper than 2 levels at line 2, column 9");
    EXPECT_EQ(json_limits_error(std::string(101, ' '), {.max_bytes = 100, .max_depth = 2}),
              "JSON text of 101 bytes exceeds the limit of 100");
    // The defaults leave room for any content the game has, and no more than that.
    EXPECT_FALSE(json_limits_error(std::string(64, '[') + std::string(64, ']')));
    EXPECT_TRUE(json_limits_error(std::string(65, '[') + std::string(65, ']')));
}

}  // namespace
