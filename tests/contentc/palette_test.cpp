// The palette file: letters to colours, errors naming the line.

#include "contentc/palette.hpp"

#include <gtest/gtest.h>

namespace contentc {
namespace {

// Blank lines, comments and the words after a colour are skipped. Six digits mean full opacity,
// and an optional fourth pair sets alpha: 80 is 128. The '.' is transparent without being listed
// and is not counted in the size.
TEST(Palette, ReadsLettersColoursAndAlpha) {
    const Result<Palette> palette = Palette::parse(
        "# comment\n\nb 0070ec  player 1 blue\nr FF000080 see-through red  # note\n", "p.txt");
    ASSERT_TRUE(palette) << palette.error();
    EXPECT_EQ(palette->size(), 2);
    EXPECT_EQ(palette->color('b'), (Rgba{0, 112, 236, 255}));
    EXPECT_EQ(palette->color('r'), (Rgba{255, 0, 0, 128}));
    EXPECT_EQ(palette->color('.'), (Rgba{0, 0, 0, 0}));
    EXPECT_FALSE(palette->has('x'));
}

TEST(Palette, ErrorsNameTheFileAndLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"b 0070ec\nb 112233\n", "p.txt:2: letter 'b' is already in the palette"},
        {"\n. 000000\n", "p.txt:2: '.' is not a palette letter"},
        {"bb 000000\n", "p.txt:1: 'bb' is not a palette letter"},
        {"b\n", "p.txt:1: expected a letter and a colour"},
        {"b 00fg00\n", "p.txt:1: '00fg00' is not a colour"},
        {"b 0070e\n", "p.txt:1: '0070e' is not a colour"},
    };
    for (const auto& [text, message] : cases) {
        const Result<Palette> palette = Palette::parse(text, "p.txt");
        ASSERT_FALSE(palette) << text;
        // Only the start is compared, which lets a message go on with further advice.
        EXPECT_TRUE(palette.error().starts_with(message)) << palette.error();
    }
}

}  // namespace
}  // namespace contentc
