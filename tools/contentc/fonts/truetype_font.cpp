#include "fonts/truetype_font.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <iterator>
#include <string>
#include <string_view>

#include "fonts/big_endian_writer.hpp"
#include "fonts/glyph_outlines.hpp"

namespace contentc::fonts {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr long long version_1_0 = 0x00010000;

// Figures of the whole font that several tables repeat.
struct FontFigures {
    int units_per_em = 0;
    int ascent = 0;
    int descent = 0;  // positive, below the baseline
    int line_gap = 0;
    int x_min = 0;
    int y_min = 0;
    int x_max = 0;
    int y_max = 0;
    int advance_max = 0;
    int average_advance = 0;
    int min_left_bearing = 0;
    int min_right_bearing = 0;
    int max_extent = 0;
    std::size_t max_points = 0;
    std::size_t max_contours = 0;
    int x_height = 0;
    int cap_height = 0;
    char32_t first_character = 0;
    char32_t last_character = 0;
};

int ink_top_of(const std::vector<OutlinedGlyph>& glyphs, char32_t code_point) {
    const auto found = std::ranges::find(glyphs, code_point, &OutlinedGlyph::code_point);
    return found != glyphs.end() && found->has_ink() ? found->y_max : 0;
}

// Bounds and bearings over the glyphs that have ink; all 0 when none has.
void measure_ink(const std::vector<OutlinedGlyph>& glyphs, FontFigures& figures) {
    bool first = true;
    for (const OutlinedGlyph& glyph : glyphs) {
        if (!glyph.has_ink()) continue;
        const int right_bearing = glyph.advance - glyph.x_max;
        figures.x_min = first ? glyph.x_min : std::min(figures.x_min, glyph.x_min);
        figures.y_min = first ? glyph.y_min : std::min(figures.y_min, glyph.y_min);
        figures.x_max = first ? glyph.x_max : std::max(figures.x_max, glyph.x_max);
        figures.y_max = first ? glyph.y_max : std::max(figures.y_max, glyph.y_max);
        figures.min_left_bearing =
            first ? glyph.x_min : std::min(figures.min_left_bearing, glyph.x_min);
        figures.min_right_bearing =
            first ? right_bearing : std::min(figures.min_right_bearing, right_bearing);
        first = false;
    }
    figures.max_extent = figures.x_max;  // every glyph's ink starts right of its origin
}

FontFigures measure(const PixelFont& font, const std::vector<OutlinedGlyph>& glyphs) {
    FontFigures figures{.units_per_em = font.size * units_per_pixel,
                        .ascent = font.ascent * units_per_pixel,
                        .descent = font.descent * units_per_pixel,
                        .line_gap = font.line_gap * units_per_pixel};
    measure_ink(glyphs, figures);
    long long advance_sum = 0;
    int advancing = 0;
    for (const OutlinedGlyph& glyph : glyphs) {
        figures.advance_max = std::max(figures.advance_max, glyph.advance);
        figures.max_contours = std::max(figures.max_contours, glyph.rectangles.size());
        if (glyph.advance > 0) {
            advance_sum += glyph.advance;
            ++advancing;
        }
    }
    figures.max_points = figures.max_contours * points_per_contour;
    figures.average_advance =
        advancing == 0 ? 0 : static_cast<int>((advance_sum + advancing / 2) / advancing);
    figures.x_height = ink_top_of(glyphs, U'x');
    figures.cap_height = ink_top_of(glyphs, U'H');
    // Glyph 0 is .notdef; the others come in code point order.
    if (glyphs.size() > 1) {
        figures.first_character = glyphs[1].code_point;
        figures.last_character = glyphs.back().code_point;
    }
    return figures;
}

Bytes head_table(const FontFigures& figures, int design_size) {
    BigEndianWriter head;
    head.u32(version_1_0);
    head.u32(version_1_0);  // font revision 1.0
    head.u32(0);            // checksum adjustment, set once the whole file is known
    head.u32(0x5F0F3CF5);   // magic number
    // Baseline at y = 0, left side bearing point at x = 0, integer scaling only.
    head.u16(0x000B);
    head.u16(figures.units_per_em);
    // Created and modified: left at the epoch so that a rebuild gives the same bytes.
    head.u32(0);
    head.u32(0);
    head.u32(0);
    head.u32(0);
    head.i16(figures.x_min);
    head.i16(figures.y_min);
    head.i16(figures.x_max);
    head.i16(figures.y_max);
    head.u16(0);            // mac style: regular
    head.u16(design_size);  // smallest readable size in pixels
    head.i16(2);            // font direction hint: left to right, with neutrals
    head.i16(1);            // loca holds 32-bit offsets
    head.i16(0);            // glyph data format
    return std::move(head).take();
}

Bytes hhea_table(const FontFigures& figures, std::size_t glyph_count) {
    BigEndianWriter hhea;
    hhea.u32(version_1_0);
    hhea.i16(figures.ascent);
    hhea.i16(-figures.descent);
    hhea.i16(figures.line_gap);
    hhea.u16(figures.advance_max);
    hhea.i16(figures.min_left_bearing);
    hhea.i16(figures.min_right_bearing);
    hhea.i16(figures.max_extent);
    hhea.i16(1);  // caret slope: upright
    hhea.i16(0);
    hhea.i16(0);  // caret offset
    for (int reserved = 0; reserved < 4; ++reserved) hhea.i16(0);
    hhea.i16(0);  // metric data format
    hhea.u16(static_cast<long long>(glyph_count));
    return std::move(hhea).take();
}

Bytes hmtx_table(const std::vector<OutlinedGlyph>& glyphs) {
    BigEndianWriter hmtx;
    for (const OutlinedGlyph& glyph : glyphs) {
        hmtx.u16(glyph.advance);
        hmtx.i16(glyph.x_min);
    }
    return std::move(hmtx).take();
}

Bytes maxp_table(const FontFigures& figures, std::size_t glyph_count) {
    BigEndianWriter maxp;
    maxp.u32(version_1_0);
    maxp.u16(static_cast<long long>(glyph_count));
    maxp.u16(static_cast<long long>(figures.max_points));
    maxp.u16(static_cast<long long>(figures.max_contours));
    maxp.u16(0);  // composite points
    maxp.u16(0);  // composite contours
    maxp.u16(2);  // zones: the glyph zone and the (empty) twilight zone
    maxp.u16(0);  // twilight points
    maxp.u16(0);  // storage
    maxp.u16(0);  // function definitions
    maxp.u16(0);  // instruction definitions
    maxp.u16(1);  // stack depth of the prep program
    maxp.u16(0);  // glyph instructions: none
    maxp.u16(0);  // component elements
    maxp.u16(0);  // component depth
    return std::move(maxp).take();
}

struct CmapSegment {
    char32_t start = 0;
    char32_t end = 0;
    int first_glyph = 0;
};

Bytes cmap_format_4(const std::vector<OutlinedGlyph>& glyphs) {
    // Glyphs are in code point order, so each run of consecutive code points maps to a run of
    // consecutive glyphs and needs only a delta.
    std::vector<CmapSegment> segments;
    for (std::size_t index = 1; index < glyphs.size(); ++index) {
        const char32_t code_point = glyphs[index].code_point;
        if (!segments.empty() && segments.back().end + 1 == code_point) {
            segments.back().end = code_point;
        } else {
            segments.push_back({code_point, code_point, static_cast<int>(index)});
        }
    }
    segments.push_back({0xFFFF, 0xFFFF, 0});  // the required closing segment maps to glyph 0

    const auto segment_count = static_cast<long long>(segments.size());
    const long long search_range = 2 * static_cast<long long>(std::bit_floor(segments.size()));
    BigEndianWriter table;
    table.u16(4);
    table.u16(16 + 8 * segment_count);
    table.u16(0);  // language: any
    table.u16(2 * segment_count);
    table.u16(search_range);
    table.u16(std::bit_width(segments.size()) - 1);
    table.u16(2 * segment_count - search_range);
    for (const CmapSegment& segment : segments) table.u16(segment.end);
    table.u16(0);  // reserved
    for (const CmapSegment& segment : segments) table.u16(segment.start);
    for (const CmapSegment& segment : segments) {
        table.u16((segment.first_glyph - static_cast<long long>(segment.start)) & 0xFFFF);
    }
    for (std::size_t i = 0; i < segments.size(); ++i) table.u16(0);  // no glyph id arrays
    return std::move(table).take();
}

Bytes cmap_table(const std::vector<OutlinedGlyph>& glyphs) {
    BigEndianWriter cmap;
    cmap.u16(0);  // version
    cmap.u16(2);
    // Both encodings share one subtable, which follows the two records.
    constexpr long long subtable_offset = 4 + 2 * 8;
    cmap.u16(0);  // Unicode, BMP only
    cmap.u16(3);
    cmap.u32(subtable_offset);
    cmap.u16(3);  // Windows, Unicode BMP
    cmap.u16(1);
    cmap.u32(subtable_offset);
    cmap.append(cmap_format_4(glyphs));
    return std::move(cmap).take();
}

struct NameRecord {
    int name_id = 0;
    std::string text;  // ASCII, as the family name is
};

Bytes name_table(const std::string& family) {
    std::string postscript_name;
    std::ranges::copy_if(family, std::back_inserter(postscript_name),
                         [](char c) { return c != ' '; });
    postscript_name += "-Regular";
    const std::vector<NameRecord> names = {
        {1, family}, {2, "Regular"},       {3, "1.000;" + postscript_name},
        {4, family}, {5, "Version 1.000"}, {6, postscript_name},
    };
    // Macintosh Roman records, then Windows UTF-16 ones: records sort by platform.
    constexpr int platforms = 2;
    const auto count = static_cast<long long>(names.size() * platforms);
    BigEndianWriter records;
    BigEndianWriter strings;
    for (const bool windows : {false, true}) {
        for (const NameRecord& name : names) {
            const auto start = static_cast<long long>(strings.size());
            for (const char c : name.text) {
                if (windows) strings.u8(0);
                strings.u8(c);
            }
            records.u16(windows ? 3 : 1);
            records.u16(windows ? 1 : 0);       // encoding: Unicode BMP, Roman
            records.u16(windows ? 0x0409 : 0);  // language: English
            records.u16(name.name_id);
            records.u16(static_cast<long long>(strings.size()) - start);
            records.u16(start);
        }
    }
    BigEndianWriter name;
    name.u16(0);  // format
    name.u16(count);
    name.u16(6 + 12 * count);
    name.append(records.bytes());
    name.append(strings.bytes());
    return std::move(name).take();
}

// The Unicode blocks these fonts may touch, with their bit in the OS/2 range fields.
struct UnicodeBlock {
    char32_t first = 0;
    char32_t last = 0;
    int bit = 0;
};
constexpr UnicodeBlock unicode_blocks[] = {
    {0x0000, 0x007F, 0},  {0x0080, 0x00FF, 1},  {0x0100, 0x017F, 2},  {0x0180, 0x024F, 3},
    {0x2000, 0x206F, 31}, {0x20A0, 0x20CF, 33}, {0x2190, 0x21FF, 37}, {0x2200, 0x22FF, 38},
    {0x2500, 0x257F, 43}, {0x2580, 0x259F, 44}, {0x25A0, 0x25FF, 45}, {0x2600, 0x26FF, 46},
};

std::array<std::uint32_t, 4> unicode_ranges(const std::vector<OutlinedGlyph>& glyphs) {
    std::array<std::uint32_t, 4> ranges{};
    for (const OutlinedGlyph& glyph : glyphs) {
        for (const UnicodeBlock& block : unicode_blocks) {
            if (glyph.code_point >= block.first && glyph.code_point <= block.last) {
                ranges[static_cast<std::size_t>(block.bit / 32)] |= 1u << (block.bit % 32);
            }
        }
    }
    return ranges;
}

Bytes os2_table(const PixelFont& font, const FontFigures& figures,
                const std::vector<OutlinedGlyph>& glyphs) {
    const int em = figures.units_per_em;
    const int one_pixel = units_per_pixel;
    const int strikeout = std::max(figures.x_height / 2 / one_pixel * one_pixel, one_pixel);
    BigEndianWriter os2;
    os2.u16(4);  // version
    os2.i16(figures.average_advance);
    os2.u16(400);  // weight: regular
    os2.u16(5);    // width: medium
    os2.u16(0);    // embedding: installable
    // Subscript, then superscript: size and offset, as fractions of the em.
    for (const int y_offset : {em * 3 / 20, em * 9 / 20}) {
        os2.i16(em * 13 / 20);
        os2.i16(em * 13 / 20);
        os2.i16(0);
        os2.i16(y_offset);
    }
    os2.i16(one_pixel);  // strikeout thickness
    os2.i16(strikeout);
    os2.i16(0);  // family class: none
    // PANOSE: Latin text, monospaced when the font is; everything else "any".
    const bool monospaced = font.monospace_advance.has_value();
    for (const int digit : {2, 0, 0, monospaced ? 9 : 0, 0, 0, 0, 0, 0, 0}) os2.u8(digit);
    for (const std::uint32_t range : unicode_ranges(glyphs)) os2.u32(range);
    os2.tag("SRVZ");  // vendor
    os2.u16(0x00C0);  // regular, and the typographic metrics below are the ones to use
    os2.u16(figures.first_character);
    os2.u16(figures.last_character);
    os2.i16(figures.ascent);
    os2.i16(-figures.descent);
    os2.i16(figures.line_gap);
    os2.u16(std::max(figures.ascent, figures.y_max));
    os2.u16(std::max(figures.descent, -figures.y_min));
    os2.u32(1);  // code pages: Latin 1
    os2.u32(0);
    os2.i16(figures.x_height);
    os2.i16(figures.cap_height);
    os2.u16(0);   // default character: .notdef
    os2.u16(32);  // break character: space
    os2.u16(0);   // no contextual lookups
    return std::move(os2).take();
}

Bytes post_table(const PixelFont& font) {
    BigEndianWriter post;
    post.u32(0x00030000);  // version 3: no glyph names
    post.u32(0);           // italic angle
    // The underline's top edge one pixel under the baseline, one pixel thick.
    post.i16(-units_per_pixel);
    post.i16(units_per_pixel);
    post.u32(font.monospace_advance ? 1 : 0);
    for (int memory_hint = 0; memory_hint < 4; ++memory_hint) post.u32(0);
    return std::move(post).take();
}

// The control value program turns on dropout control at every size. Besides helping
// monochrome rendering below the design size, its presence matters: a TrueType font with no
// instructions anywhere is handed to FreeType's auto-hinter, which is free to move edges
// that already sit on pixel boundaries.
Bytes prep_table() {
    return {
        0xB8, 0x01, 0xFF,  // PUSHW[0] 511: dropout control at every size up to 255 ppem
        0x85,              // SCANCTRL
        0xB0, 0x04,        // PUSHB[0] 4: smart dropout control, stubs included
        0x8D,              // SCANTYPE
    };
}

struct Table {
    std::string_view tag;
    Bytes data;
};

// The sum of the data as big-endian 32-bit words, the last one padded with zeros.
std::uint32_t checksum(const Bytes& bytes) {
    std::uint32_t sum = 0;
    for (std::size_t word_start = 0; word_start < bytes.size(); word_start += 4) {
        std::uint32_t word = 0;
        for (std::size_t at = word_start; at < word_start + 4; ++at) {
            word = word << 8 | (at < bytes.size() ? bytes[at] : 0u);
        }
        sum += word;
    }
    return sum;
}

// Tables must be listed sorted by tag; `tables` comes sorted.
Bytes assemble(const std::vector<Table>& tables) {
    const std::size_t count = tables.size();
    const std::size_t search_range = 16 * std::bit_floor(count);
    BigEndianWriter file;
    file.u32(version_1_0);
    file.u16(static_cast<long long>(count));
    file.u16(static_cast<long long>(search_range));
    file.u16(std::bit_width(count) - 1);
    file.u16(static_cast<long long>(count * 16 - search_range));

    const std::size_t directory_end = 12 + 16 * count;
    std::size_t offset = directory_end;
    for (const Table& table : tables) {
        file.tag(table.tag);
        file.u32(checksum(table.data));
        file.u32(static_cast<long long>(offset));
        file.u32(static_cast<long long>(table.data.size()));
        offset += (table.data.size() + 3) / 4 * 4;
    }
    std::size_t head_offset = 0;
    for (const Table& table : tables) {
        if (table.tag == "head") head_offset = file.size();
        file.append(table.data);
        file.pad_to_four();
    }
    // The head table holds what makes the whole file's checksum come out at a fixed value.
    constexpr std::uint32_t whole_file_target = 0xB1B0AFBA;
    const std::uint32_t whole_file = checksum(file.bytes());
    file.patch_u32(head_offset + 8, whole_file_target - whole_file);
    return std::move(file).take();
}

}  // namespace

Outcome<std::vector<std::uint8_t>> build_truetype(const PixelFont& font) {
    const auto glyphs = outline_glyphs(font);
    if (!glyphs) return std::unexpected(glyphs.error());
    const FontFigures figures = measure(font, *glyphs);
    GlyphTables data = glyph_tables(*glyphs);
    std::vector<Table> tables;
    tables.push_back({"OS/2", os2_table(font, figures, *glyphs)});
    tables.push_back({"cmap", cmap_table(*glyphs)});
    tables.push_back({"glyf", std::move(data.glyf)});
    tables.push_back({"head", head_table(figures, font.size)});
    tables.push_back({"hhea", hhea_table(figures, glyphs->size())});
    tables.push_back({"hmtx", hmtx_table(*glyphs)});
    tables.push_back({"loca", std::move(data.loca)});
    tables.push_back({"maxp", maxp_table(figures, glyphs->size())});
    tables.push_back({"name", name_table(font.family)});
    tables.push_back({"post", post_table(font)});
    tables.push_back({"prep", prep_table()});
    return assemble(tables);
}

}  // namespace contentc::fonts
