// PNG out and back in through libpng.

#include "contentc/png_codec.hpp"

#include <gtest/gtest.h>

namespace contentc {
namespace {

TEST(PngCodec, RoundTripKeepsEveryByteIncludingAlpha) {
    Image image = Image::filled(3, 2, {});
    image.set(0, 0, {0, 112, 236, 255});
    image.set(2, 0, {255, 97, 178, 128});
    // A nearly transparent pixel with distinct channels: multiplying the colour by alpha on the
    // way, or swapping channels, would change it.
    image.set(1, 1, {1, 2, 3, 4});
    const Result<std::vector<std::uint8_t>> png = encode_png(image);
    ASSERT_TRUE(png) << png.error();
    const Result<Image> back = decode_png(*png);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, image);
    // Encoding twice must give equal bytes, so unchanged images do not produce changed files.
    EXPECT_EQ(encode_png(image), png) << "the same image gives the same bytes";
}

TEST(PngCodec, RejectsWhatIsNotAPng) {
    const std::vector<std::uint8_t> text{'n', 'o', 't', ' ', 'p', 'n', 'g'};
    const Result<Image> decoded = decode_png(text);
    ASSERT_FALSE(decoded);
    EXPECT_TRUE(decoded.error().starts_with("not a readable PNG")) << decoded.error();

    Result<std::vector<std::uint8_t>> png = encode_png(Image::filled(4, 4, {9, 9, 9, 255}));
    ASSERT_TRUE(png);
    // Half the file still begins with a valid signature, so the decoder has to notice the missing
    // data later on.
    png->resize(png->size() / 2);
    EXPECT_FALSE(decode_png(*png)) << "a truncated file";
    EXPECT_FALSE(encode_png(Image{})) << "an empty image";
}

}  // namespace
}  // namespace contentc
