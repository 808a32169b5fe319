#pragma once
// Builds small TrueType fonts for tests: each glyph is drawn as rows of '#' pixels, and every
// pixel is a square of outline, so a rasteriser at the design size (or a whole multiple of
// it) gives each pixel a coverage of exactly 0 or 255 and glyph sizes are known in advance.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

struct PixelGlyph {
    char32_t character = 0;
    std::vector<std::string> rows;  // top row first; the last row stands on the baseline
    int advance = -1;               // pixels; -1: the width plus one pixel of spacing
};

struct PixelFont {
    int design_size = 8;  // pixels per em
    int ascent = 7;       // pixels above the baseline
    int descent = 1;      // pixels below it
    std::vector<PixelGlyph> glyphs;
    // Adds the vertical metrics tables (vhea, vmtx) that vertical-layout fonts carry.
    bool vertical_metrics = false;
};

namespace pixel_truetype_detail {

constexpr int units_per_pixel = 128;

class Writer {
public:
    void u8(std::uint32_t v) { bytes.push_back(static_cast<std::uint8_t>(v)); }
    void u16(std::uint32_t v) {
        u8(v >> 8);
        u8(v);
    }
    void i16(int v) { u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))); }
    void u32(std::uint32_t v) {
        u16(v >> 16);
        u16(v & 0xFFFF);
    }
    void pad4() {
        while (bytes.size() % 4 != 0) bytes.push_back(0);
    }
    std::vector<std::uint8_t> bytes;
};

struct Box {
    int x0, y0, x1, y1;  // font units, y up
};

inline int width_of(const PixelGlyph& glyph) {
    std::size_t width = 0;
    for (const std::string& row : glyph.rows) width = std::max(width, row.size());
    return static_cast<int>(width);
}

// Runs of ink in each row, as boxes of font units.
inline std::vector<Box> ink_boxes(const PixelGlyph& glyph) {
    std::vector<Box> boxes;
    const int height = static_cast<int>(glyph.rows.size());
    for (int r = 0; r < height; ++r) {
        const std::string& row = glyph.rows[static_cast<std::size_t>(r)];
        const int y0 = (height - 1 - r) * units_per_pixel;
        for (std::size_t x = 0; x < row.size();) {
            if (row[x] != '#') {
                ++x;
                continue;
            }
            std::size_t end = x;
            while (end < row.size() && row[end] == '#') ++end;
            boxes.push_back({static_cast<int>(x) * units_per_pixel, y0,
                             static_cast<int>(end) * units_per_pixel, y0 + units_per_pixel});
            x = end;
        }
    }
    return boxes;
}

// A simple glyph: one clockwise contour of four on-curve points per box.
inline std::vector<std::uint8_t> glyph_data(const std::vector<Box>& boxes) {
    Writer w;
    if (boxes.empty()) return {};
    Box bounds = boxes.front();
    for (const Box& b : boxes) {
        bounds = {std::min(bounds.x0, b.x0), std::min(bounds.y0, b.y0), std::max(bounds.x1, b.x1),
                  std::max(bounds.y1, b.y1)};
    }
    w.i16(static_cast<int>(boxes.size()));
    w.i16(bounds.x0);
    w.i16(bounds.y0);
    w.i16(bounds.x1);
    w.i16(bounds.y1);
    for (std::size_t i = 0; i < boxes.size(); ++i) w.u16(static_cast<std::uint32_t>(i * 4 + 3));
    w.u16(0);                                                       // no instructions
    for (std::size_t i = 0; i < boxes.size() * 4; ++i) w.u8(0x01);  // on curve, 16-bit deltas
    std::vector<std::pair<int, int>> points;
    for (const Box& b : boxes) {
        points.insert(points.end(), {{b.x0, b.y0}, {b.x0, b.y1}, {b.x1, b.y1}, {b.x1, b.y0}});
    }
    // Coordinates are stored as differences from the previous point.
    int last = 0;
    for (const auto& p : points) {
        w.i16(p.first - last);
        last = p.first;
    }
    last = 0;
    for (const auto& p : points) {
        w.i16(p.second - last);
        last = p.second;
    }
    return w.bytes;
}

inline std::uint32_t checksum(const std::vector<std::uint8_t>& table) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < table.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            word = (word << 8) | (i + k < table.size() ? table[i + k] : 0u);
        }
        sum += word;
    }
    return sum;
}

inline std::vector<std::uint8_t> cmap_table(const std::vector<std::pair<char32_t, int>>& mapping) {
    // Format 4: one segment per character, then the closing 0xFFFF segment.
    std::vector<std::pair<std::uint32_t, int>> segments;
    for (const auto& [character, glyph] : mapping) segments.push_back({character, glyph});
    std::sort(segments.begin(), segments.end());
    segments.push_back({0xFFFF, 0});
    const auto count = static_cast<std::uint32_t>(segments.size());
    std::uint32_t power = 1;
    std::uint32_t selector = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++selector;
    }
    Writer w;
    w.u16(0);  // version
    w.u16(1);  // one encoding
    w.u16(3);  // Windows
    w.u16(1);  // Unicode BMP
    w.u32(12);
    w.u16(4);
    w.u16(16 + 8 * count);
    w.u16(0);
    w.u16(2 * count);
    w.u16(2 * power);
    w.u16(selector);
    w.u16(2 * count - 2 * power);
    for (const auto& s : segments) w.u16(s.first);
    w.u16(0);
    for (const auto& s : segments) w.u16(s.first);
    for (const auto& s : segments) {
        // Glyph = character + delta, modulo 65536.
        w.u16(s.first == 0xFFFF ? 1u
                                : static_cast<std::uint16_t>(s.second - static_cast<int>(s.first)));
    }
    for (std::size_t i = 0; i < segments.size(); ++i) w.u16(0);
    return w.bytes;
}

}  // namespace pixel_truetype_detail

// The font file's bytes. Glyph 0 is a hollow box shown for characters the font lacks.
inline std::vector<std::uint8_t> build_pixel_font(const PixelFont& font) {
    using namespace pixel_truetype_detail;
    std::vector<PixelGlyph> glyphs{{0, {"###", "#.#", "#.#", "#.#", "###"}, -1}};
    glyphs.insert(glyphs.end(), font.glyphs.begin(), font.glyphs.end());
    const int em = font.design_size * units_per_pixel;
    const auto count = static_cast<std::uint32_t>(glyphs.size());

    Writer glyf;
    Writer loca;
    Writer hmtx;
    Writer vmtx;
    std::uint32_t max_points = 0;
    std::uint32_t max_contours = 0;
    int max_advance = 0;
    for (const PixelGlyph& glyph : glyphs) {
        const auto boxes = ink_boxes(glyph);
        loca.u32(static_cast<std::uint32_t>(glyf.bytes.size()));
        const auto data = glyph_data(boxes);
        glyf.bytes.insert(glyf.bytes.end(), data.begin(), data.end());
        glyf.pad4();
        max_contours = std::max(max_contours, static_cast<std::uint32_t>(boxes.size()));
        max_points = std::max(max_points, static_cast<std::uint32_t>(boxes.size() * 4));
        const int advance = (glyph.advance >= 0 ? glyph.advance : width_of(glyph) + 1);
        max_advance = std::max(max_advance, advance * units_per_pixel);
        int left = 0;
        if (!boxes.empty()) {
            left = boxes.front().x0;
            for (const Box& b : boxes) left = std::min(left, b.x0);
        }
        hmtx.u16(static_cast<std::uint32_t>(advance * units_per_pixel));
        hmtx.i16(left);
        vmtx.u16(static_cast<std::uint32_t>(em));
        vmtx.i16(0);
    }
    loca.u32(static_cast<std::uint32_t>(glyf.bytes.size()));

    Writer head;
    head.u32(0x00010000);
    head.u32(0x00010000);
    head.u32(0);           // checksum adjustment
    head.u32(0x5F0F3CF5);  // magic
    head.u16(0x0003);      // baseline at y = 0, left sidebearing at x = 0
    head.u16(static_cast<std::uint32_t>(em));
    for (int i = 0; i < 4; ++i) head.u32(0);  // created, modified
    head.i16(0);
    head.i16(-font.descent * units_per_pixel);
    head.i16(max_advance);
    head.i16(font.ascent * units_per_pixel);
    head.u16(0);  // style
    head.u16(8);  // smallest readable size
    head.i16(2);
    head.i16(1);  // long offsets in loca
    head.i16(0);

    Writer hhea;
    hhea.u32(0x00010000);
    hhea.i16(font.ascent * units_per_pixel);
    hhea.i16(-font.descent * units_per_pixel);
    hhea.i16(0);
    hhea.u16(static_cast<std::uint32_t>(max_advance));
    hhea.i16(0);
    hhea.i16(0);
    hhea.i16(max_advance);
    hhea.i16(1);  // caret slope: upright
    hhea.i16(0);
    for (int i = 0; i < 5; ++i) hhea.i16(0);
    hhea.i16(0);
    hhea.u16(count);

    Writer maxp;
    maxp.u32(0x00010000);
    maxp.u16(count);
    maxp.u16(max_points);
    maxp.u16(max_contours);
    maxp.u16(0);
    maxp.u16(0);
    maxp.u16(2);  // zones
    for (int i = 0; i < 8; ++i) maxp.u16(0);

    Writer vhea;
    vhea.u32(0x00011000);
    vhea.i16(em / 2);
    vhea.i16(-em / 2);
    vhea.i16(0);
    vhea.u16(static_cast<std::uint32_t>(em));
    vhea.i16(0);
    vhea.i16(0);
    vhea.i16(em);
    vhea.i16(0);
    vhea.i16(1);  // caret slope: sideways
    vhea.i16(0);
    for (int i = 0; i < 4; ++i) vhea.i16(0);
    vhea.i16(0);
    vhea.u16(count);

    std::vector<std::pair<char32_t, int>> mapping;
    for (std::size_t i = 1; i < glyphs.size(); ++i) {
        mapping.push_back({glyphs[i].character, static_cast<int>(i)});
    }

    // Sorted by tag, as the table directory must be.
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> tables{
        {"cmap", cmap_table(mapping)}, {"glyf", glyf.bytes}, {"head", head.bytes},
        {"hhea", hhea.bytes},          {"hmtx", hmtx.bytes}, {"loca", loca.bytes},
        {"maxp", maxp.bytes}};
    if (font.vertical_metrics) {
        tables.push_back({"vhea", vhea.bytes});
        tables.push_back({"vmtx", vmtx.bytes});
    }

    Writer file;
    const auto table_count = static_cast<std::uint32_t>(tables.size());
    std::uint32_t power = 1;
    std::uint32_t selector = 0;
    while (power * 2 <= table_count) {
        power *= 2;
        ++selector;
    }
    file.u32(0x00010000);
    file.u16(table_count);
    file.u16(16 * power);
    file.u16(selector);
    file.u16(16 * table_count - 16 * power);
    std::uint32_t offset = 12 + 16 * table_count;
    for (const auto& [tag, data] : tables) {
        for (char c : tag) file.u8(static_cast<std::uint8_t>(c));
        file.u32(checksum(data));
        file.u32(offset);
        file.u32(static_cast<std::uint32_t>(data.size()));
        offset += static_cast<std::uint32_t>((data.size() + 3) / 4 * 4);
    }
    for (const auto& table : tables) {
        file.bytes.insert(file.bytes.end(), table.second.begin(), table.second.end());
        file.pad4();
    }
    return file.bytes;
}

// The glyphs the engine's font tests draw: letters of different sizes, an "L" whose foot
// shows which way up it was drawn, a solid block and a space.
inline PixelFont test_pixel_font() {
    PixelFont font;
    font.glyphs = {
        {U'a', {"###", "#.#", "###"}},
        {U'b', {"#", "#", "#", "#", "#"}},
        {U'c', {"####", "#...", "####"}},
        {U'd', {"..#", "..#", "###", "#.#", "###"}},
        {U'e', {"#####", "#....", "#####"}},
        {U'f', {"##", "#.", "##", "#.", "#."}},
        {U'g', {"###", "#..", "#.#", "###"}},
        {U'L', {"#..", "#..", "#..", "#..", "###"}},
        {U'W', {"#...#", "#...#", "#.#.#", "#.#.#", "#####"}},
        {U'#', {"####", "####", "####", "####", "####"}},
        {U' ', {}, 3},
    };
    return font;
}

}  // namespace test_support
