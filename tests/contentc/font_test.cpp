// The pixel fonts go through the real compiler and come back through FreeType, the rasteriser
// the engine draws labels with: every glyph must land on exactly its drawn pixels.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "content_folder.hpp"
#include "fonts/font_compiler.hpp"
#include "fonts/font_source.hpp"

namespace {

namespace fs = std::filesystem;
using contentc::fonts::PixelFont;
using contentc::fonts::PixelGlyph;
using contentc_test::ContentFolder;
using Bytes = std::vector<std::uint8_t>;

// Resolves a font name inside the shipped content folder, so "pinch" becomes fonts/pinch.font. The
// tests therefore run on the real shipped fonts, not on copies, and an edit to those sources is
// covered at once.
fs::path font_source(std::string_view name) {
    return fs::path(CONTENTC_SHIPPED_CONTENT) / "fonts" / (std::string{name} + ".font");
}

// Binary mode matters because the result is compared and parsed byte by byte. A file that cannot
// be opened gives an empty vector instead of an error, which shows up later when FreeType refuses
// to load it.
Bytes read_bytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

void write_text(const fs::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A face over compiled bytes, which it keeps alive.
class Face {
public:
    // The bytes move into the member before FreeType sees them: a memory face reads from the
    // caller's buffer for as long as it lives and makes no copy. Failures are recorded with
    // EXPECT, since gtest's ASSERT macros cannot be used in a constructor, so each test checks
    // get() for null before using the face.
    explicit Face(Bytes bytes) : bytes_(std::move(bytes)) {
        EXPECT_EQ(FT_Init_FreeType(&library_), 0);
        const FT_Error error = FT_New_Memory_Face(library_, bytes_.data(),
                                                  static_cast<FT_Long>(bytes_.size()), 0, &face_);
        EXPECT_EQ(error, 0) << "FreeType rejects the font";
    }
    // The face goes before the library that owns it, and the bytes are freed last, after this body
    // has run. The face is null when loading failed.
    ~Face() {
        if (face_ != nullptr) FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    // A copy would release the same FreeType handles twice, and its face would still point into
    // the other object's bytes.
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    FT_Face operator->() const { return face_; }
    FT_Face get() const { return face_; }

private:
    Bytes bytes_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// The two sides of each comparison: the parsed drawing says what is expected, the compiled bytes
// are what FreeType is given.
struct CompiledFont {
    PixelFont source;
    Bytes bytes;
};

// Compiles into a scratch folder and parses the same source a second time, so that tests can
// compare the binary with the drawing. The folder is removed on return, but only after the return
// value has been built, so the output is still there when it is read.
CompiledFont compile(const fs::path& source) {
    ContentFolder folder;
    const fs::path output = folder.root() / "font.ttf";
    // The text streamed after EXPECT_TRUE is evaluated only when the check fails, so error() is
    // asked for only when there is an error.
    const auto compiled = contentc::compile_font(source, output);
    EXPECT_TRUE(compiled.has_value()) << compiled.error();
    const auto parsed =
        contentc::fonts::parse_pixel_font(source.string(), ContentFolder::read(source));
    EXPECT_TRUE(parsed.has_value()) << parsed.error();
    // After a failed parse the caller gets a blank font and the test goes on, already marked as
    // failed.
    return {parsed.value_or(PixelFont{}), read_bytes(output)};
}

// What the source draws, each pixel blown up to scale × scale, one string per row.
std::vector<std::string> drawn_cell(const PixelGlyph& glyph, int scale) {
    std::vector<std::string> rows;
    for (int row = 0; row < glyph.height * scale; ++row) {
        std::string line;
        // Integer division maps output pixels back to source pixels: at scale 2, columns 0 and 1
        // read source column 0, columns 2 and 3 read source column 1.
        for (int column = 0; column < glyph.width * scale; ++column) {
            line += glyph.inked(column / scale, row / scale) ? '#' : '.';
        }
        rows.push_back(line);
    }
    return rows;
}

// The rendered bitmap placed in the same cell by its bearings: '#' full coverage, '.' none,
// '?' anything in between. A pixel that falls outside the cell widens the result, so the
// comparison fails.
std::vector<std::string> rendered_cell(FT_GlyphSlot slot, const PixelFont& font,
                                       const PixelGlyph& glyph, int scale) {
    const FT_Bitmap& bitmap = slot->bitmap;
    // The height comes from the font's metrics while drawn_cell uses the glyph's own height, so a
    // glyph whose height differs from ascent + descent also fails the comparison.
    std::vector<std::string> rows(static_cast<std::size_t>((font.ascent + font.descent) * scale),
                                  std::string(static_cast<std::size_t>(glyph.width * scale), '.'));
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        for (unsigned x = 0; x < bitmap.width; ++x) {
            // The pitch is the signed distance in bytes between rows and may include padding, so
            // it cannot be replaced by the width. Casting y first keeps the product signed;
            // unsigned arithmetic would break a negative pitch.
            const unsigned char* line =
                bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
            // Mono bitmaps pack eight pixels into a byte, leftmost in the highest bit: x = 10
            // reads byte 1, bit 5. The bit is stretched to 0 or 255 so that both formats share the
            // tests below.
            const int coverage = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                     ? ((line[x / 8] >> (7 - x % 8)) & 1) * 255
                                     : line[x];
            if (coverage == 0) continue;
            // The bearings are relative to the pen position and the baseline, and bitmap_top
            // counts upwards while rows count downwards. With ascent 2, scale 1 and bitmap_top 2,
            // the bitmap's first line lands on row 0 and its third on row 2, just below the
            // baseline.
            const int column = slot->bitmap_left + static_cast<int>(x);
            const int row = font.ascent * scale - slot->bitmap_top + static_cast<int>(y);
            const char shade = coverage == 255 ? '#' : '?';
            if (row < 0 || row >= static_cast<int>(rows.size()) || column < 0 ||
                column >= glyph.width * scale) {
                rows.push_back(std::string{shade} + " outside the cell at (" +
                               std::to_string(column) + ", " + std::to_string(row) + ")");
                continue;
            }
            rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = shade;
        }
    }
    return rows;
}

// One way of asking FreeType to render. The name becomes part of the test's name, so it may hold
// only letters, digits and underscores.
struct RasterMode {
    const char* name;
    FT_Int32 load_flags;
};

// Hinting and the render target can each move or soften an edge, so the glyphs are checked with
// the default hinter, the mono target, the light target and no hinting at all. An outline that
// fits the pixel grid has to come out the same in each.
constexpr RasterMode raster_modes[] = {
    {"Grey", FT_LOAD_DEFAULT},
    {"Mono", FT_LOAD_TARGET_MONO},
    {"Light", FT_LOAD_TARGET_LIGHT},
    {"Unhinted", FT_LOAD_NO_HINTING},
};

using RasterCase = std::tuple<std::string, RasterMode, int>;

class ShippedFontRaster : public testing::TestWithParam<RasterCase> {};

// The engine draws at the design size, and "chocolate_mono" also at twice that for big
// prompts: both must be pixel-exact, with the advance a whole number of pixels.
TEST_P(ShippedFontRaster, EveryGlyphRendersExactlyItsDrawnPixels) {
    const auto& [name, mode, scale] = GetParam();
    const CompiledFont font = compile(font_source(name));
    // The bytes are copied here, because font.source is still needed for the expected values
    // further down.
    Face face(font.bytes);
    ASSERT_NE(face.get(), nullptr);
    // A width of 0 tells FreeType to use the height for both directions.
    ASSERT_EQ(FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(font.source.size * scale)), 0);

    // .notdef is kept apart from the other glyphs in the source, so it is added by hand. The
    // pointers stay valid because font outlives the loop and is const.
    std::vector<const PixelGlyph*> glyphs{&font.source.notdef};
    for (const PixelGlyph& glyph : font.source.glyphs) glyphs.push_back(&glyph);
    for (const PixelGlyph* glyph : glyphs) {
        const FT_UInt index = FT_Get_Char_Index(face.get(), glyph->code_point);
        SCOPED_TRACE(contentc::fonts::glyph_label(glyph->code_point) + ", glyph " +
                     std::to_string(index));
        // Index 0 is FreeType's answer for an unmapped character. Without this check a missing
        // glyph would be compared using the shape of .notdef, and the failure would be hard to
        // understand. Code point 0 is let through, as it stands for .notdef itself.
        ASSERT_TRUE(glyph->code_point == 0 || index != 0);
        ASSERT_EQ(FT_Load_Glyph(face.get(), index, mode.load_flags | FT_LOAD_RENDER), 0);
        const FT_GlyphSlot slot = face->glyph;
        // Advances are in 26.6 fixed point, 64 units to a pixel: a glyph 5 pixels wide at scale 2
        // must advance 640.
        EXPECT_EQ(slot->advance.x, glyph->width * scale * 64);
        EXPECT_EQ(slot->advance.y, 0);
        EXPECT_EQ(rendered_cell(slot, font.source, *glyph, scale), drawn_cell(*glyph, scale));
    }
}

// Two fonts, four modes and two scales make 16 cases.
INSTANTIATE_TEST_SUITE_P(Fonts, ShippedFontRaster,
                         testing::Combine(testing::Values("chocolate_mono", "pinch"),
                                          testing::ValuesIn(raster_modes), testing::Values(1, 2)),
                         [](const testing::TestParamInfo<RasterCase>& test) {
                             // Gives names such as chocolate_mono_Grey_x1, so a failing
                             // combination can be picked out with a test filter.
                             return std::get<0>(test.param) + "_" + std::get<1>(test.param).name +
                                    "_x" + std::to_string(std::get<2>(test.param));
                         });

TEST(ShippedFonts, CoverTheCharactersOfTheLabels) {
    std::u32string wanted;
    // Printable ASCII, from space to tilde, 95 characters.
    for (char32_t c = 0x20; c <= 0x7E; ++c) wanted += c;
    wanted += U"áéíóúüñÁÉÍÓÚÜÑ¿¡©←↑→↓";
    for (const char* name : {"chocolate_mono", "pinch"}) {
        // The bytes of the temporary result are moved into the face, which owns them from here on.
        Face face(compile(font_source(name)).bytes);
        ASSERT_NE(face.get(), nullptr);
        for (const char32_t c : wanted) {
            EXPECT_NE(FT_Get_Char_Index(face.get(), c), 0u)
                << name << " lacks " << contentc::fonts::glyph_label(c);
        }
    }
}

TEST(ShippedFonts, FaceMetricsFollowTheSource) {
    struct Expected {
        const char* name;
        const char* family;
        bool fixed_width;
    };
    // The family names are written out here instead of being read from the source, so a compiler
    // that loses or alters the name is caught.
    for (const Expected& expected :
         {Expected{"chocolate_mono", "Chocolate Mono", true}, Expected{"pinch", "Pinch", false}}) {
        SCOPED_TRACE(expected.name);
        const CompiledFont font = compile(font_source(expected.name));
        Face face(font.bytes);
        ASSERT_NE(face.get(), nullptr);
        EXPECT_STREQ(face->family_name, expected.family);
        EXPECT_STREQ(face->style_name, "Regular");
        EXPECT_EQ(FT_IS_FIXED_WIDTH(face.get()) != 0, expected.fixed_width);
        // The extra glyph is .notdef, which the source's glyph list does not include.
        EXPECT_EQ(face->num_glyphs, static_cast<FT_Long>(font.source.glyphs.size() + 1));
        // At the design size one drawn pixel spans exactly 64 font units, which lets pixel edges
        // fall on whole units.
        EXPECT_EQ(face->units_per_EM, font.source.size * 64);

        ASSERT_EQ(FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(font.source.size)), 0);
        const FT_Size_Metrics& metrics = face->size->metrics;
        EXPECT_EQ(metrics.y_ppem, font.source.size);
        // Size metrics are in 26.6 fixed point too. The descender is negative because it lies
        // below the baseline, while the source gives descent as a positive count of rows.
        EXPECT_EQ(metrics.ascender, font.source.ascent * 64);
        EXPECT_EQ(metrics.descender, -font.source.descent * 64);
        EXPECT_EQ(metrics.height,
                  (font.source.ascent + font.source.descent + font.source.line_gap) * 64);
    }
}

// Guards against anything that varies between two runs over the same source, such as a time stamp
// or an unordered container, reaching the output.
TEST(FontCompiler, SameSourceGivesIdenticalBytes) {
    ContentFolder folder;
    for (const char* name : {"chocolate_mono", "pinch"}) {
        ASSERT_TRUE(contentc::compile_font(font_source(name), folder.root() / "first.ttf"));
        ASSERT_TRUE(contentc::compile_font(font_source(name), folder.root() / "second.ttf"));
        EXPECT_EQ(read_bytes(folder.root() / "first.ttf"), read_bytes(folder.root() / "second.ttf"))
            << name;
    }
}

// Font files are big-endian. Each byte is widened before the shift, since shifting a promoted int
// by 24 could overflow into the sign bit. The caller must make sure that four bytes exist from
// this position.
std::uint32_t read_u32(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) << 24 |
           static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

// The checksum of a font table: its big-endian 32-bit words added up modulo 2^32, which unsigned
// wrap-around provides. The caller checks that the range lies inside the file.
std::uint32_t sum_of_words(const Bytes& bytes, std::size_t at, std::size_t length) {
    Bytes padded(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                 bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
    // A last partial word counts as if filled with zeros: a length of 5 is padded to 8 and gives
    // two words.
    padded.resize((length + 3) / 4 * 4, 0);
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < padded.size(); i += 4) sum += read_u32(padded, i);
    return sum;
}

// Stricter readers than FreeType check the table directory: sorted tags, aligned offsets,
// each table's checksum and the whole file's.
TEST(FontCompiler, WritesEveryTableWithItsChecksum) {
    const Bytes bytes = compile(font_source("pinch")).bytes;
    // The header takes 12 bytes, and the reads below index into it without further checks.
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(read_u32(bytes, 0), 0x00010000u);
    // The number of tables is a 16-bit big-endian field at byte 4.
    const std::size_t count = static_cast<std::size_t>(bytes[4]) << 8 | bytes[5];
    std::vector<std::string> tags;
    for (std::size_t i = 0; i < count; ++i) {
        // Each directory record is 16 bytes: tag, checksum, offset and length, four bytes apiece.
        // The second record therefore starts at byte 28.
        const std::size_t record = 12 + 16 * i;
        const std::string tag(bytes.begin() + static_cast<std::ptrdiff_t>(record),
                              bytes.begin() + static_cast<std::ptrdiff_t>(record + 4));
        const std::uint32_t offset = read_u32(bytes, record + 8);
        const std::uint32_t length = read_u32(bytes, record + 12);
        SCOPED_TRACE(tag);
        // Widening the offset first keeps a corrupt offset plus length from wrapping around in 32
        // bits and passing. It has to be an ASSERT, because sum_of_words would otherwise read past
        // the end.
        ASSERT_LE(std::size_t{offset} + length, bytes.size());
        EXPECT_EQ(offset % 4, 0u);
        std::uint32_t sum = sum_of_words(bytes, offset, length);
        // The adjustment field is one whole aligned word, 8 bytes into the table, so subtracting
        // it gives the same sum as a table with zeros in that place.
        if (tag == "head") sum -= read_u32(bytes, offset + 8);  // the adjustment is left out
        EXPECT_EQ(read_u32(bytes, record + 4), sum);
        tags.push_back(tag);
    }
    // Tags sort by byte value, where capitals come before small letters, so OS/2 leads the list.
    EXPECT_EQ(tags, (std::vector<std::string>{"OS/2", "cmap", "glyf", "head", "hhea", "hmtx",
                                              "loca", "maxp", "name", "post", "prep"}));
    // The adjustment in head is chosen so that the words of the complete file add up to this
    // constant from the OpenType format. One changed byte anywhere breaks the sum.
    EXPECT_EQ(sum_of_words(bytes, 0, bytes.size()), 0xB1B0AFBAu);
}

// The malformed cases count their line numbers from these five lines, so adding or removing one
// here shifts their expected numbers. Ascent 2 and descent 1 give each glyph three rows.
constexpr std::string_view small_font_settings = R"(// a two-row test font
family Tiny Test
size 3
ascent 2
descent 1
)";

// Hand-counted bearings, independent of how the compiler reads its sources.
TEST(FontCompiler, PlacesGlyphsByTheirBlankColumnsAndRows) {
    ContentFolder folder;
    write_text(folder.root() / "tiny.font", std::string{small_font_settings} + R"(
glyph .notdef
##.
##.
...
glyph U+0020
..
..
..
glyph U+0067 g     // one column of blank before, two after, ink below the baseline
.#..
....
.#..
)");
    ASSERT_TRUE(contentc::compile_font(folder.root() / "tiny.font", folder.root() / "tiny.ttf"));
    Face face(read_bytes(folder.root() / "tiny.ttf"));
    ASSERT_NE(face.get(), nullptr);
    // The design size, so one drawn pixel is one rendered pixel and the numbers below can be
    // counted straight from the grids.
    ASSERT_EQ(FT_Set_Pixel_Sizes(face.get(), 0, 3), 0);

    ASSERT_EQ(FT_Load_Char(face.get(), U'g', FT_LOAD_RENDER), 0);
    // The advance is the full row of 4 pixels, blanks included, while the bitmap covers only the
    // ink: one column, starting after one blank. The empty middle row lies between two inked ones,
    // so it still counts towards the height of 3.
    EXPECT_EQ(face->glyph->advance.x, 4 * 64);
    EXPECT_EQ(face->glyph->bitmap_left, 1);
    EXPECT_EQ(face->glyph->bitmap_top, 2);
    EXPECT_EQ(face->glyph->bitmap.width, 1u);
    EXPECT_EQ(face->glyph->bitmap.rows, 3u);

    // A blank glyph has no bitmap but must keep its advance, or words would run together.
    ASSERT_EQ(FT_Load_Char(face.get(), U' ', FT_LOAD_RENDER), 0);
    EXPECT_EQ(face->glyph->advance.x, 2 * 64);
    EXPECT_EQ(face->glyph->bitmap.width, 0u);

    // A character the font does not draw falls back to .notdef.
    EXPECT_EQ(FT_Get_Char_Index(face.get(), U'x'), 0u);
}

// The line is the 1-based line the error must name, and the message is a fragment that must appear
// in the rest of the text.
struct MalformedCase {
    const char* what;
    std::string source;
    int line;
    const char* message;
};

TEST(FontCompiler, MalformedSourceNamesTheLineAndWritesNothing) {
    const std::string settings{small_font_settings};              // lines 1 to 5
    const std::string notdef = "glyph .notdef\n##.\n##.\n...\n";  // lines 6 to 9 after settings
    const std::vector<MalformedCase> cases = {
        {"unknown setting", "family Tiny\nsize 3\nheight 4\n", 3, "unknown setting 'height'"},
        {"not a number", "family Tiny\nsize three\n", 2,
         "'size' expects a whole number from 1 to 255, found 'three'"},
        {"size too large", "family Tiny\nsize 300\n", 2, "from 1 to 255"},
        {"setting twice", "family Tiny\nsize 3\nsize 4\n", 3, "'size' is already set on line 2"},
        {"family with symbols", "family Tiny/Test\n", 1, "ASCII letters, digits and spaces"},
        {"glyph before the metrics", "family Tiny\nsize 3\nglyph .notdef\n", 3,
         "'ascent' must be set before the first glyph"},
        {"empty cell", "family T\nsize 3\nascent 0\ndescent 0\nglyph .notdef\n", 5,
         "ascent + descent must be at least 1"},
        {"stray character", settings + notdef + "glyph U+0041 A\n.#.\n#x#\n", 12,
         "unexpected 'x' in the grid of U+0041"},
        {"ragged row", settings + notdef + "glyph U+0041\n.#.\n###.\n", 12,
         "row 2 of U+0041 is 4 pixels wide, the glyph's first row 3"},
        {"too few rows", settings + notdef + "glyph U+0041\n.#.\n###\nglyph U+0042\n", 10,
         "U+0041 has 2 rows; every glyph has 3"},
        {"too many rows", settings + notdef + "glyph U+0041\n.#.\n###\n#.#\n#.#\n", 14,
         "U+0041 already has its 3 rows"},
        {"wrong character", settings + notdef + "glyph U+0041 B\n", 10,
         "'B' is not the character U+0041"},
        {"bad code point", settings + notdef + "glyph 0041\n", 10,
         "expected .notdef or a code point such as U+0041, found '0041'"},
        {"negative code point", settings + notdef + "glyph U+-401\n", 10,
         "expected .notdef or a code point such as U+0041, found 'U+-401'"},
        {"beyond the plane", settings + notdef + "glyph U+1F600\n", 10, "U+1F600 cannot be drawn"},
        {"drawn twice", settings + notdef + "glyph U+0041\n...\n...\n...\nglyph U+0041\n", 14,
         "U+0041 is already drawn on line 10"},
        {"no .notdef", settings + "glyph U+0041\n...\n...\n...\n", 9,
         "the font has no .notdef glyph"},
        {"monospace width",
         "family T\nsize 3\nascent 1\ndescent 0\nadvance 2\nglyph .notdef\n###\n", 7,
         "row 1 of .notdef is 3 pixels wide, the font's advance 2"},
        {"empty source", "", 1, "'family' must be set before the first glyph"},
    };
    ContentFolder folder;
    const fs::path source = folder.root() / "broken.font";
    const fs::path output = folder.root() / "broken.ttf";
    for (const MalformedCase& malformed : cases) {
        SCOPED_TRACE(malformed.what);
        write_text(source, malformed.source);
        // Puts an earlier output in place for each case, so that the last check can show that a
        // failed compile leaves the existing file untouched.
        write_text(output, "the last good build");
        const auto compiled = contentc::compile_font(source, output);
        ASSERT_FALSE(compiled.has_value());
        // The message must begin with path, line and colon, the form editors can jump to.
        EXPECT_TRUE(compiled.error().starts_with(source.string() + ":" +
                                                 std::to_string(malformed.line) + ": "))
            << compiled.error();
        EXPECT_NE(compiled.error().find(malformed.message), std::string::npos) << compiled.error();
        EXPECT_EQ(ContentFolder::read(output), "the last good build");
    }
}

TEST(FontCompiler, MissingSourceIsNamed) {
    ContentFolder folder;
    const auto compiled =
        contentc::compile_font(folder.root() / "absent.font", folder.root() / "absent.ttf");
    ASSERT_FALSE(compiled.has_value());
    // No line number is expected here, as nothing was read. The whole text is compared, so any
    // change of wording has to be made here as well.
    EXPECT_EQ(compiled.error(),
              (folder.root() / "absent.font").string() + ": cannot open the file");
    EXPECT_FALSE(fs::exists(folder.root() / "absent.ttf"));
}

// Contour point indices are 16-bit: a checkerboard of 130 rows by 255 columns needs more.
TEST(FontCompiler, RejectsAGlyphWithTooManyRunsOfInk) {
    // No two inked pixels touch along a row, so each is a run of its own: 65 pairs of rows with
    // 255 inked pixels each make 16575 runs. At four points a run that is 66300 points, above the
    // 65535 that 16 bits can hold, while 16383 runs need 65532. The width of 255 and size of 130
    // stay within the ordinary limits, so that only the run limit is hit.
    std::string text = "family Dense\nsize 130\nascent 130\ndescent 0\nglyph .notdef\n";
    for (int row = 0; row < 130; ++row) {
        for (int column = 0; column < 255; ++column) text += (row + column) % 2 == 0 ? '#' : '.';
        text += '\n';
    }
    ContentFolder folder;
    write_text(folder.root() / "dense.font", text);
    const auto compiled =
        contentc::compile_font(folder.root() / "dense.font", folder.root() / "dense.ttf");
    ASSERT_FALSE(compiled.has_value());
    EXPECT_NE(compiled.error().find("one TrueType glyph holds at most 16383"), std::string::npos)
        << compiled.error();
}

}  // namespace
