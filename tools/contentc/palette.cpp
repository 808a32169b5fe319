/*
 * Turns palette text into a table indexed by character code and answers colour lookups from it.
 * load_palette() reads the file and hands its text to Palette::parse(), which fills one slot per
 * letter and stops at the first bad line with a message naming file and line. color() reads that
 * table, but answers the transparent letter before looking, because parse() never gives it a slot.
 */
#include "contentc/palette.hpp"

#include <charconv>

#include "contentc/files.hpp"
#include "contentc/grid.hpp"
#include "contentc/text_lines.hpp"

namespace contentc {

namespace {

std::optional<Rgba> parse_hex_color(std::string_view hex) {
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    std::uint32_t value = 0;
    // from_chars stops quietly at the first character that is no hex digit, so "12345g" is caught
    // only by comparing `end` below. Eight digits at most always fit the 32 bits.
    const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    if (error != std::errc{} || end != hex.data() + hex.size()) return std::nullopt;
    // Six digits get an opaque alpha: 0070ec becomes 0070ecff, which splits into r 00, g 70, b ec,
    // a ff.
    if (hex.size() == 6) value = (value << 8) | 0xFFu;
    return Rgba{static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

}  // namespace

bool Palette::is_palette_letter(char letter) {
    return (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z') ||
           (letter >= '0' && letter <= '9');
}

std::optional<Rgba> Palette::color(char letter) const {
    if (letter == transparent_letter) return Rgba{0, 0, 0, 0};
    // char may be signed; the cast turns bytes above 127 into 128 to 255, which the bounds check
    // rejects.
    const auto index = static_cast<unsigned char>(letter);
    if (index >= colors_.size()) return std::nullopt;
    return colors_[index];
}

Result<Palette> Palette::parse(std::string_view text, const std::string& file_name) {
    Palette palette;
    for (const TextLine& line : split_lines(text)) {
        const std::vector<std::string_view> words = split_words(strip_comment(line.text));
        if (words.empty()) continue;
        const auto error = [&](const std::string& message) {
            return fail(located(file_name, line.number, message));
        };
        // Words after the second are the colour's name and are not looked at.
        if (words.size() < 2)
            return error("expected a letter and a colour, as in \"b 0070ec blue\"");
        const std::string_view letter = words[0];
        if (letter.size() != 1 || !is_palette_letter(letter[0])) {
            return error("'" + std::string(letter) +
                         "' is not a palette letter (one of A-Z, a-z, 0-9; '.' is transparent)");
        }
        const std::optional<Rgba> color = parse_hex_color(words[1]);
        if (!color) {
            return error("'" + std::string(words[1]) + "' is not a colour (RRGGBB or RRGGBBAA)");
        }
        // In range for the 128 slots, because is_palette_letter() has let only ASCII letters and
        // digits through.
        auto& slot = palette.colors_[static_cast<unsigned char>(letter[0])];
        if (slot) return error("letter '" + std::string(letter) + "' is already in the palette");
        slot = color;
        ++palette.size_;
    }
    return palette;
}

Result<Palette> load_palette(const std::filesystem::path& file) {
    Result<std::string> text = read_text(file);
    if (!text) return std::unexpected(text.error());
    return Palette::parse(*text, file.string());
}

}  // namespace contentc
