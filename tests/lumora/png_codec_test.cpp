#include <gtest/gtest.h>

#include <array>
#include <string>

#include "lumora/image.hpp"
#include "support/gpu_fixture.hpp"

namespace {

// The CRC-32 that PNG chunks end with.
std::uint32_t png_crc(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put_u32_be(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    }
}

// A valid 1 x 1 PNG whose header is rewritten to claim another size (with a correct CRC),
// so the decoder believes it until it runs out of image data: a small file asking for a
// huge buffer.
std::vector<std::uint8_t> png_claiming(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> bytes = test_support::encode_png(1, 1, {1, 2, 3, 255});
    // Signature (8), IHDR length (4), "IHDR" at 12, width at 16, height at 20, CRC at 29.
    put_u32_be(bytes, 16, width);
    put_u32_be(bytes, 20, height);
    put_u32_be(bytes, 29, png_crc(bytes.data() + 12, 17));
    return bytes;
}

struct ClaimedSize {
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t max_side;
};

TEST(PngDecoding, HeaderLargerThanATextureMayBeFailsBeforeAnyPixelIsAllocated) {
    const std::array cases{
        ClaimedSize{30000, 30000, 16384},  // 3.6 GB of pixels from a 69-byte file
        ClaimedSize{65543, 39173, 65535},  // wraps a 32-bit byte count to 1.68 GB
        ClaimedSize{16385, 1, 16384},      // one pixel past the limit, on either side
        ClaimedSize{1, 16385, 16384},
        ClaimedSize{65536, 1, 1u << 31},  // no limit reaches past what a texture can hold
    };
    for (const ClaimedSize& claimed : cases) {
        const auto decoded =
            lumora::decode_png(png_claiming(claimed.width, claimed.height), claimed.max_side);
        ASSERT_FALSE(decoded) << claimed.width << " x " << claimed.height;
        EXPECT_NE(decoded.error().message.find(std::to_string(claimed.width) + " x " +
                                               std::to_string(claimed.height)),
                  std::string::npos)
            << decoded.error().message;
    }
}

TEST(PngDecoding, ImageAtTheLimitDecodes) {
    const auto decoded =
        lumora::decode_png(test_support::encode_png(2, 1, {1, 2, 3, 4, 5, 6, 7, 8}),
                           /*max_side=*/2);
    ASSERT_TRUE(decoded) << decoded.error().message;
    EXPECT_EQ(decoded->rgba, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

using PngTextureLoading = test_support::GpuTest;

TEST_F(PngTextureLoading, OversizedHeaderFailsNamingTheFileAndLeavesNoTexture) {
    workdir.write_asset("enemies/huge.png", png_claiming(30000, 30000));
    const auto loaded = assets->texture("enemies/huge.png");
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.error().message.find("\"enemies/huge.png\""), std::string::npos)
        << loaded.error().message;
    EXPECT_NE(loaded.error().message.find("30000 x 30000"), std::string::npos)
        << loaded.error().message;
    EXPECT_EQ(assets->find_texture(lumora::TextureKey("enemies/huge.png")), nullptr);
}

TEST_F(PngTextureLoading, HeaderBeyondTheContentsBudgetFailsThoughTheGpuWouldHoldIt) {
    // 69 bytes claiming the GL limit: a gibibyte of pixels before the decoder finds none.
    workdir.write_asset("title.png", png_claiming(16384, 16384));
    const auto loaded = assets->texture("title.png");
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().message,
              "Unable to decode \"title.png\": PNG image of 16384 x 16384 pixels exceeds the "
              "largest texture, 4096 x 4096");

    // The budget is the program's to set.
    auto store = lumora::AssetStore::create("Budget Test", {lumora::roaming_data_folder()}, {},
                                            /*texture_budget_side=*/64);
    ASSERT_TRUE(store) << store.error().message;
    workdir.write_asset("wide.png",
                        test_support::encode_png(65, 1, std::vector<std::uint8_t>(260)));
    workdir.write_asset("fits.png",
                        test_support::encode_png(64, 1, std::vector<std::uint8_t>(256)));
    EXPECT_EQ(store->largest_texture_side(), 64u);
    EXPECT_FALSE(store->texture("wide.png"));
    EXPECT_TRUE(store->texture("fits.png"));
}

TEST_F(PngTextureLoading, UndecodableFileFailsNamingTheFile) {
    workdir.write_asset("fake.png", "this is not an image");
    const auto loaded = assets->texture("fake.png");
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.error().message.find("\"fake.png\""), std::string::npos)
        << loaded.error().message;
}

}  // namespace
