/*
 * Parses the text form of a pixel font, one line at a time, into a PixelFont. FontParser is in one
 * of two modes: until the first glyph header, lines are settings; after it, they are grid rows of
 * the glyph being drawn. A header or the end of the text closes the open glyph and checks its row
 * count. The first error stops the parse and is returned with its line number, and glyphs are
 * sorted by code point only once everything has been read.
 */
#include "fonts/font_source.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>
#include <map>

namespace contentc::fonts {
namespace {

// '\r' counts as blank, so sources with Windows line ends parse the same. '\n' is absent because
// parse has already split the lines.
constexpr std::string_view blanks = " \t\r";

std::string quoted(std::string_view text) {
    return "'" + std::string{text} + "'";
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Splits off the first blank-separated word; `rest` keeps what follows, trimmed.
std::string_view take_word(std::string_view& rest) {
    // find_first_of gives npos when the word runs to the end, and min turns that into the full
    // size. `rest` must not start with a blank, or the word would come out empty; callers pass
    // trimmed text.
    const std::size_t end = std::min(rest.find_first_of(blanks), rest.size());
    const std::string_view word = rest.substr(0, end);
    rest = trimmed(rest.substr(end));
    return word;
}

// The one character `text` encodes in UTF-8, or none when it is not exactly one valid one.
std::optional<char32_t> single_utf8_character(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t value = 0;
    // The lead byte's high bits give the sequence length, and its remaining bits are the top bits
    // of the value.
    if (lead < 0x80) {
        length = 1;
        value = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07u;
    } else {
        return std::nullopt;
    }
    // Refuses both a cut-off sequence and anything after the first character, and keeps the loop
    // below inside the text.
    if (text.size() != length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80) return std::nullopt;
        // Each continuation byte adds six bits: for "é", bytes C3 A9, the lead leaves 3, and 3 <<
        // 6 | 0x29 is 0xE9.
        value = (value << 6) | (byte & 0x3Fu);
    }
    // Indexed by length, this refuses characters spelled with more bytes than they need: C1 81
    // would decode to 0x41, but two bytes must hold at least 0x80.
    constexpr char32_t smallest_of_length[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest_of_length[length] || value > 0x10FFFF) return std::nullopt;
    return value;
}

// Digits only: from_chars would take a minus sign, and "U+-401" must not pass as a code point.
std::optional<int> parse_whole_number(std::string_view word, int base = 10) {
    if (word.starts_with('-')) return std::nullopt;
    int value = 0;
    const auto [end, status] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    // from_chars stops at the first character that is no digit, so "12px" yields 12 with `end`
    // short of the word's end. An empty word or a value too large for int is caught by `status`.
    if (status != std::errc{} || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// Holds the state of one parse: the font so far, the glyph being drawn, and the lines where
// settings and glyphs were first seen. Good for a single parse call, since finish moves the font
// out.
class FontParser {
public:
    explicit FontParser(std::string_view source_name) : source_name_(source_name) {}

    Outcome<PixelFont> parse(std::string_view text) {
        int number = 0;
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
            // Counted before blank lines are skipped, so messages give the line an editor shows.
            ++number;
            // The comment is cut off before trimming, so blanks in front of "//" go as well and a
            // line holding only a comment counts as blank.
            line = trimmed(line.substr(0, line.find("//")));
            if (line.empty()) continue;
            if (auto read = read_line(number, line); !read) return std::unexpected(read.error());
        }
        return finish(std::max(number, 1));
    }

private:
    std::unexpected<std::string> error(int line, std::string_view message) const {
        return std::unexpected(std::string{source_name_} + ":" + std::to_string(line) + ": " +
                               std::string{message});
    }

    // The word "glyph" starts a header in either mode. A setting placed after the first glyph is
    // taken for a grid row and refused there.
    Outcome<void> read_line(int number, std::string_view line) {
        std::string_view rest = line;
        if (take_word(rest) == "glyph") {
            // The previous glyph is closed first, so a grid with too few rows is reported before
            // anything about the new header.
            if (auto finished = finish_glyph(); !finished) return finished;
            if (!glyph_) {
                if (auto complete = check_settings(number); !complete) return complete;
            }
            return begin_glyph(number, rest);
        }
        if (glyph_) return add_row(number, line);
        return read_setting(number, line);
    }

    Outcome<void> read_setting(int number, std::string_view line) {
        std::string_view value = line;
        // take_word leaves in `value` all that follows the key, so a family name keeps its inner
        // spaces.
        const std::string key{take_word(value)};
        if (key == "family") return read_family(number, value);
        if (key == "size") return read_number(number, key, value, 1, font_.size);
        if (key == "ascent") return read_number(number, key, value, 0, font_.ascent);
        if (key == "descent") return read_number(number, key, value, 0, font_.descent);
        if (key == "line_gap") return read_number(number, key, value, 0, font_.line_gap);
        if (key == "advance") {
            // read_number fills a plain int, while the font's field is optional, so the value
            // passes through a local and the field stays unset on failure.
            int advance = 0;
            if (auto read = read_number(number, key, value, 1, advance); !read) return read;
            font_.monospace_advance = advance;
            return {};
        }
        return error(number, "unknown setting " + quoted(key));
    }

    Outcome<void> read_family(int number, std::string_view value) {
        // Noted before the value is checked, so a repeated setting is reported as a repeat even if
        // its new value is bad too.
        if (auto first = note_setting(number, "family"); !first) return first;
        const bool plain = std::ranges::all_of(value, [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                   c == ' ';
        });
        if (value.empty() || value.size() > 63 || !plain) {
            return error(number, "'family' expects up to 63 ASCII letters, digits and spaces");
        }
        font_.family = std::string{value};
        return {};
    }

    // Accepts `low` to max_pixels, both included, and leaves `target` untouched on error. Since
    // all of `value` must be digits, "11 3" is refused rather than read as 11.
    Outcome<void> read_number(int number, std::string_view key, std::string_view value, int low,
                              int& target) {
        if (auto first = note_setting(number, key); !first) return first;
        const std::optional<int> parsed = parse_whole_number(value);
        if (!parsed || *parsed < low || *parsed > max_pixels) {
            return error(number, quoted(key) + " expects a whole number from " +
                                     std::to_string(low) + " to " + std::to_string(max_pixels) +
                                     ", found " + quoted(value));
        }
        target = *parsed;
        return {};
    }

    Outcome<void> note_setting(int number, std::string_view key) {
        // emplace does not replace an existing entry, so on a repeat `where` still holds the line
        // of the first setting.
        const auto [where, first] = setting_lines_.emplace(std::string{key}, number);
        if (first) return {};
        return error(number,
                     quoted(key) + " is already set on line " + std::to_string(where->second));
    }

    // line_gap and advance are not required: without them the gap stays 0 and each glyph takes its
    // own width. Either ascent or descent may be 0, but not both, since every grid needs at least
    // one row.
    Outcome<void> check_settings(int number) const {
        for (const std::string_view key : {"family", "size", "ascent", "descent"}) {
            if (!setting_lines_.contains(std::string{key})) {
                return error(number, quoted(key) + " must be set before the first glyph");
            }
        }
        if (font_.ascent + font_.descent == 0) {
            return error(number, "the cell is empty: ascent + descent must be at least 1");
        }
        return {};
    }

    Outcome<void> begin_glyph(int number, std::string_view rest) {
        const std::string_view name = take_word(rest);
        char32_t code_point = 0;
        // .notdef is stored under code point 0. parse_code_point refuses U+0000, so no drawn
        // character can clash with it.
        if (name != ".notdef") {
            auto parsed = parse_code_point(number, name);
            if (!parsed) return std::unexpected(parsed.error());
            code_point = *parsed;
            // An empty optional compares unequal to any code point, so text that is not exactly
            // one valid character fails here too.
            if (!rest.empty() && single_utf8_character(rest) != code_point) {
                return error(number,
                             quoted(rest) + " is not the character " + glyph_label(code_point));
            }
        } else if (!rest.empty()) {
            return error(number, "unexpected " + quoted(rest) + " after .notdef");
        }
        // Records the header before any row is read; finish later looks up key 0 here to see
        // whether .notdef was drawn.
        const auto [where, first] = glyph_lines_.emplace(code_point, number);
        if (!first) {
            return error(number, glyph_label(code_point) + " is already drawn on line " +
                                     std::to_string(where->second));
        }
        // In a monospaced font the width is fixed from the start and every row is measured against
        // it; otherwise it stays 0 until the first row sets it.
        glyph_ = PixelGlyph{.code_point = code_point,
                            .width = font_.monospace_advance.value_or(0),
                            .height = 0,
                            .ink = {}};
        glyph_line_ = number;
        return {};
    }

    Outcome<char32_t> parse_code_point(int number, std::string_view name) const {
        // A name without the "U+" prefix gives empty digits, which the length test below turns
        // into the same error as a malformed number. Hex digits may be in either case, and
        // "U+000041" is the same as "U+0041".
        const std::string_view digits = name.starts_with("U+") ? name.substr(2) : "";
        const std::optional<int> value = digits.size() >= 4 && digits.size() <= 6
                                             ? parse_whole_number(digits, 16)
                                             : std::nullopt;
        if (!value) {
            return error(number,
                         "expected .notdef or a code point such as U+0041, found " + quoted(name));
        }
        const bool surrogate = *value >= 0xD800 && *value <= 0xDFFF;
        if (*value == 0 || *value > 0xFFFD || surrogate) {
            return error(number, std::string{name} +
                                     " cannot be drawn: code points run from U+0001 to U+FFFD, "
                                     "surrogates excluded");
        }
        return static_cast<char32_t>(*value);
    }

    // Needs an open glyph, which read_line makes sure of. Checks run before anything is stored, so
    // `ink` holds only full rows and its size stays width × height.
    Outcome<void> add_row(int number, std::string_view row) {
        PixelGlyph& glyph = *glyph_;
        const std::string label = glyph_label(glyph.code_point);
        // Extra rows are caught here, on their own line; missing ones can only be noticed by
        // finish_glyph.
        if (glyph.height == cell_height()) {
            return error(number, label + " already has its " + std::to_string(cell_height()) +
                                     " rows (ascent + descent)");
        }
        if (const std::size_t bad = row.find_first_not_of("#."); bad != std::string_view::npos) {
            return error(number, "unexpected " + quoted(row.substr(bad, 1)) + " in the grid of " +
                                     label + ": draw with '#' for ink and '.' for blank");
        }
        const int width = static_cast<int>(row.size());
        // Without a set advance, the first row decides the width for the rest of the grid.
        if (glyph.height == 0 && !font_.monospace_advance) glyph.width = width;
        if (width != glyph.width) {
            const std::string expected =
                font_.monospace_advance ? "the font's advance" : "the glyph's first row";
            return error(number, "row " + std::to_string(glyph.height + 1) + " of " + label +
                                     " is " + std::to_string(width) + " pixels wide, " + expected +
                                     " " + std::to_string(glyph.width));
        }
        // Matters only for proportional fonts, since read_number has already held a set advance to
        // this limit.
        if (width > max_pixels) {
            return error(number,
                         label + " is wider than " + std::to_string(max_pixels) + " pixels");
        }
        // Rows are appended from the top, the layout inked() reads: in a grid 5 wide, column 3 of
        // row 2 is at 2 × 5 + 3 = 13.
        for (const char pixel : row) glyph.ink.push_back(pixel == '#' ? 1 : 0);
        ++glyph.height;
        return {};
    }

    // Does nothing when no glyph is open, so it can be called before the first header and at the
    // end alike.
    Outcome<void> finish_glyph() {
        if (!glyph_) return {};
        if (glyph_->height != cell_height()) {
            // Reported on the glyph's header line, because the lack of rows is noticed only at the
            // next header or at the end of the text.
            return error(glyph_line_, glyph_label(glyph_->code_point) + " has " +
                                          std::to_string(glyph_->height) +
                                          " rows; every glyph has " +
                                          std::to_string(cell_height()) + " (ascent + descent)");
        }
        if (glyph_->code_point == 0) {
            font_.notdef = std::move(*glyph_);
        } else {
            font_.glyphs.push_back(std::move(*glyph_));
        }
        // Moving from the glyph leaves the optional engaged; without the reset, the emptied glyph
        // would still count as open.
        glyph_.reset();
        return {};
    }

    Outcome<PixelFont> finish(int last_line) {
        const bool any_glyph = !glyph_lines_.empty();
        // No header follows the last glyph, so it is closed here.
        if (auto finished = finish_glyph(); !finished) return std::unexpected(finished.error());
        // With no glyph header the settings were never checked; doing it here reports a missing
        // setting ahead of the missing .notdef.
        if (!any_glyph) {
            if (auto complete = check_settings(last_line); !complete) {
                return std::unexpected(complete.error());
            }
        }
        if (!glyph_lines_.contains(0)) {
            return error(last_line, "the font has no .notdef glyph");
        }
        // Sources may draw glyphs in any order. Code points are already unique, so the sorted
        // order is strictly ascending.
        std::ranges::sort(font_.glyphs, {}, &PixelGlyph::code_point);
        return std::move(font_);
    }

    int cell_height() const { return font_.ascent + font_.descent; }

    // A view, not a copy: the caller's name must outlive the parser.
    std::string_view source_name_;
    PixelFont font_;
    std::map<std::string, int> setting_lines_;
    // Header line of each glyph by code point, with 0 for .notdef.
    std::map<char32_t, int> glyph_lines_;
    // Empty until the first header; its presence is what switches read_line from settings to rows.
    std::optional<PixelGlyph> glyph_;
    int glyph_line_ = 0;
};

}  // namespace

std::string glyph_label(char32_t code_point) {
    if (code_point == 0) return ".notdef";
    // Eight hex digits hold any 32-bit value, so to_chars cannot run out of room.
    char digits[8] = {};
    const auto end = std::to_chars(std::begin(digits), std::end(digits),
                                   static_cast<std::uint32_t>(code_point), 16)
                         .ptr;
    std::string label{std::begin(digits), end};
    for (char& digit : label) digit = static_cast<char>(std::toupper(digit));
    // Pads to at least four digits: 0xE9 gives "E9", then "U+00E9"; longer values are kept whole.
    return "U+" + std::string(label.size() < 4 ? 4 - label.size() : 0, '0') + label;
}

Outcome<PixelFont> parse_pixel_font(std::string_view source_name, std::string_view text) {
    return FontParser(source_name).parse(text);
}

}  // namespace contentc::fonts
