/*
 * Turns pixel glyphs into the bytes of TrueType's glyf and loca tables. outline_glyphs converts
 * each glyph's ink into rectangles with bounds in font units, .notdef first. glyph_tables then
 * writes every rectangle as a closed contour of its own and records where each glyph's data
 * begins. Both keep the same glyph order, so a position in the list is also the glyph's index in
 * the tables.
 */
#include "fonts/glyph_outlines.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "fonts/big_endian_writer.hpp"

namespace contentc::fonts {
namespace {

// Point indices within a glyph are 16-bit.
constexpr std::size_t max_rectangles_per_glyph = 0xFFFF / points_per_contour;

// Rectangles stay in pixels, while the advance and bounds are scaled to font units. The limit is
// checked here, so write_outline can number points in 16 bits without checking again.
Outcome<OutlinedGlyph> outline(const PixelGlyph& glyph, int ascent) {
    OutlinedGlyph outlined{.code_point = glyph.code_point,
                           .advance = glyph.width * units_per_pixel,
                           .rectangles = ink_rectangles(glyph, ascent)};
    if (outlined.rectangles.size() > max_rectangles_per_glyph) {
        return std::unexpected(glyph_label(glyph.code_point) + " has " +
                               std::to_string(outlined.rectangles.size()) +
                               " separate runs of ink; one TrueType glyph holds at most " +
                               std::to_string(max_rectangles_per_glyph));
    }
    // A blank glyph such as a space leaves here with its advance alone; front() below needs at
    // least one rectangle.
    if (!outlined.has_ink()) return outlined;
    // Starts from a real rectangle rather than from zero, which would wrongly stretch the box to
    // the origin.
    InkRectangle bounds = outlined.rectangles.front();
    for (const InkRectangle& rectangle : outlined.rectangles) {
        bounds.left = std::min(bounds.left, rectangle.left);
        bounds.bottom = std::min(bounds.bottom, rectangle.bottom);
        bounds.right = std::max(bounds.right, rectangle.right);
        bounds.top = std::max(bounds.top, rectangle.top);
    }
    outlined.x_min = bounds.left * units_per_pixel;
    outlined.y_min = bounds.bottom * units_per_pixel;
    outlined.x_max = bounds.right * units_per_pixel;
    outlined.y_max = bounds.top * units_per_pixel;
    return outlined;
}

struct Point {
    int x = 0;
    int y = 0;
};

// Clockwise, as TrueType wants filled contours: up the left edge, across the top, down the
// right edge.
std::vector<Point> contour_points(const OutlinedGlyph& glyph) {
    std::vector<Point> points;
    for (const InkRectangle& r : glyph.rectangles) {
        // Four corners per rectangle; this must agree with points_per_contour, from which
        // write_outline works out where contours end.
        for (const Point corner : {Point{r.left, r.bottom}, Point{r.left, r.top},
                                   Point{r.right, r.top}, Point{r.right, r.bottom}}) {
            points.push_back({corner.x * units_per_pixel, corner.y * units_per_pixel});
        }
    }
    return points;
}

// Coordinates are stored as differences from the previous point: nothing when unchanged, one
// byte and a sign flag when small, else two bytes.
struct AxisFlags {
    std::uint8_t short_delta = 0;
    // Has two meanings: with short_delta set it marks a positive byte, without it an unchanged
    // coordinate that takes no bytes.
    std::uint8_t same_or_positive = 0;
};
constexpr std::uint8_t on_curve_flag = 0x01;
constexpr AxisFlags x_flags{0x02, 0x10};
constexpr AxisFlags y_flags{0x04, 0x20};

// The range is symmetric because the sign is kept in the flags and the byte holds only the size.
bool fits_one_byte(int delta) {
    return delta >= -255 && delta <= 255;
}

// For x, a difference of 100 gives 0x12 and -100 gives 0x02, both followed by the byte 100; 0
// gives 0x10 and no byte; 300 gives 0 and two bytes.
std::uint8_t delta_flags(int delta, AxisFlags axis) {
    if (delta == 0) return axis.same_or_positive;
    if (!fits_one_byte(delta)) return 0;
    return static_cast<std::uint8_t>(axis.short_delta | (delta > 0 ? axis.same_or_positive : 0));
}

// Must choose the same size as delta_flags for every difference, or a reader would lose its place
// in the rest of the glyph.
void write_delta(BigEndianWriter& out, int delta) {
    if (delta == 0) return;
    if (fits_one_byte(delta)) {
        out.u8(std::abs(delta));
    } else {
        out.i16(delta);
    }
}

void write_outline(BigEndianWriter& glyf, const OutlinedGlyph& glyph) {
    glyf.i16(static_cast<long long>(glyph.rectangles.size()));
    glyf.i16(glyph.x_min);
    glyf.i16(glyph.y_min);
    glyf.i16(glyph.x_max);
    glyf.i16(glyph.y_max);
    for (std::size_t contour = 1; contour <= glyph.rectangles.size(); ++contour) {
        // Points are numbered through the whole glyph, so with four per contour the first ends at
        // 3 and the second at 7.
        glyf.u16(static_cast<long long>(contour * points_per_contour - 1));  // last point
    }
    glyf.u16(0);  // no instructions

    std::vector<Point> deltas = contour_points(glyph);
    // Runs backwards so that each point is reduced by a predecessor that is still absolute. Point
    // 0 is left alone, as its difference is from the origin.
    for (std::size_t i = deltas.size(); i-- > 1;) {
        deltas[i] = {deltas[i].x - deltas[i - 1].x, deltas[i].y - deltas[i - 1].y};
    }
    for (const Point delta : deltas) {
        glyf.u8(on_curve_flag | delta_flags(delta.x, x_flags) | delta_flags(delta.y, y_flags));
    }
    // The format wants all the flags, then all x differences, then all y differences, so the
    // points are walked three times.
    for (const Point delta : deltas) write_delta(glyf, delta.x);
    for (const Point delta : deltas) write_delta(glyf, delta.y);
}

}  // namespace

Outcome<std::vector<OutlinedGlyph>> outline_glyphs(const PixelFont& font) {
    // .notdef must be glyph 0, the one TrueType shows for missing characters. The rest follow in
    // the font's ascending code point order.
    std::vector<const PixelGlyph*> order{&font.notdef};
    for (const PixelGlyph& glyph : font.glyphs) order.push_back(&glyph);

    std::vector<OutlinedGlyph> outlined;
    outlined.reserve(order.size());
    for (const PixelGlyph* glyph : order) {
        auto one = outline(*glyph, font.ascent);
        if (!one) return std::unexpected(one.error());
        outlined.push_back(std::move(*one));
    }
    return outlined;
}

// loca gets one more offset than there are glyphs, so that each glyph's length is the next offset
// minus its own. If a first glyph takes 30 bytes, padded to 32, and the second is blank, the
// offsets are 0, 32, 32.
GlyphTables glyph_tables(const std::vector<OutlinedGlyph>& glyphs) {
    BigEndianWriter glyf;
    BigEndianWriter loca;
    for (const OutlinedGlyph& glyph : glyphs) {
        loca.u32(static_cast<long long>(glyf.size()));
        // A glyph without ink has no outline: its entry is empty.
        if (glyph.has_ink()) write_outline(glyf, glyph);
        // Padding comes after each glyph, so the next offset recorded is already a multiple of
        // four.
        glyf.pad_to_four();
    }
    loca.u32(static_cast<long long>(glyf.size()));
    return {std::move(glyf).take(), std::move(loca).take()};
}

}  // namespace contentc::fonts
