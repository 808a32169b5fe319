#pragma once
// The fixed palette every sprite and sheet is painted with: a letter per colour.
//
// File format, one colour per line: a letter (A–Z, a–z, 0–9), a hex colour RRGGBB or RRGGBBAA,
// then the colour's name for people. '#' starts a comment; blank lines are skipped.
//
//     b  0070ec  player 1 blue

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "contentc/result.hpp"

namespace contentc {

// Straight (not premultiplied) RGBA, one byte per channel.
struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    bool operator==(const Rgba&) const = default;
};

class Palette {
public:
    // `file_name` only labels error messages.
    static Result<Palette> parse(std::string_view text, const std::string& file_name);

    // The colour of a letter; '.' is fully transparent; none for a letter not in the palette.
    std::optional<Rgba> color(char letter) const;
    bool has(char letter) const { return color(letter).has_value(); }
    int size() const { return size_; }

    static bool is_palette_letter(char letter);

private:
    std::array<std::optional<Rgba>, 128> colors_{};
    int size_ = 0;
};

// Reads and parses a palette file.
Result<Palette> load_palette(const std::filesystem::path& file);

}  // namespace contentc
