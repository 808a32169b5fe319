// The review picture: every sprite and sheet frame at 2×, labelled.

#include "contentc/contact_sheet.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "content_folder.hpp"
#include "contentc/files.hpp"
#include "contentc/png_codec.hpp"

namespace contentc {
namespace {

using contentc_test::ContentFolder;

// Compares alpha as well as colour, so a blended or half-clear pixel does not count.
int count_of(const Image& image, Rgba color) {
    int count = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) count += image.at(x, y) == color ? 1 : 0;
    }
    return count;
}

// The two sources use different letters, so their pixels can be counted apart wherever the sheet
// puts them.
TEST(ContactSheet, ShowsEveryFrameAtTwiceItsSize) {
    const Palette palette = Palette::parse(contentc_test::test_palette, "palette").value();
    Sheet sprite{{{"cursor", 100, Grid{2, 2, "bbbb"}}}, {}};
    Sheet sheet{{{"a", 100, Grid{1, 3, "ppp"}}, {"b", 100, Grid{1, 3, "p.p"}}}, {}};
    const Image image = render_contact_sheet(
        {{"ui/cursor", sprite, false}, {"sprites/logo", sheet, true}}, palette);

    // At 2× a pixel becomes four. The cursor has four b pixels, giving 16; the frames "ppp" and
    // "p.p" have five p pixels, giving 20. A frame left out, drawn twice or scaled with smoothing
    // would change the counts.
    EXPECT_EQ(count_of(image, *palette.color('b')), 4 * 4);
    EXPECT_EQ(count_of(image, *palette.color('p')), 5 * 4);
    EXPECT_GT(count_of(image, {240, 236, 226, 255}), 0) << "the titles are written";
}

TEST(ContactSheet, WritesAPngOfTheContentFolderOrNamesTheBadSource) {
    ContentFolder folder;
    folder.write("ui/cursor.sprite", "frame cursor\nbb\nbb\n");
    folder.write("sprites/logo.sheet", "frame a 100\np\n\nframe b 100 = a\n");
    const std::filesystem::path output = folder.root() / "review/contact.png";
    ASSERT_TRUE(write_contact_sheet(folder.content(), output));
    const Result<Image> image = decode_png(read_bytes(output).value());
    ASSERT_TRUE(image) << image.error();
    // The cursor's four b pixels at 2× make 16.
    EXPECT_EQ(count_of(*image, {0, 112, 236, 255}), 16);

    folder.write("ui/broken.sprite", "frame broken\nbZ\n");
    const Status failed = write_contact_sheet(folder.content(), output);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), (folder.content() / "ui/broken.sprite").string() +
                                  ":2:2: 'Z' is not a palette letter");
}

}  // namespace
}  // namespace contentc
