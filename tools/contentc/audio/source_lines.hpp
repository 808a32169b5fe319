#pragma once
// Recipes and scores are line-oriented text: each line is a key followed by its arguments,
// words are separated by blanks, and a word starting with '#' begins a comment. This module
// splits the text and reports problems as "<source>:<line>: <message>".

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/audio_format.hpp"

namespace contentc::audio {

struct SourceLine {
    // The source's name for messages; points into the caller's string, which must outlive
    // the line.
    std::string_view source;
    int number = 0;  // 1-based
    std::vector<std::string> words;

    const std::string& key() const { return words.front(); }

    std::unexpected<std::string> error(std::string_view message) const;

    // Fails unless the key has between min and max arguments.
    Outcome<void> expect_arguments(std::size_t min, std::size_t max) const;

    // The argument at index (1 = the first after the key) as a finite number in [low, high].
    Outcome<double> number_at(std::size_t index, double low, double high) const;

    // For keys that take one number: that number, in [low, high].
    Outcome<double> only_number(double low, double high) const;
};

// The words inside a section header such as "[pattern verse]", or nothing when the line is
// not a header.
std::optional<std::vector<std::string>> section_header(const SourceLine& line);

// Only lines with at least one word are kept.
std::vector<SourceLine> split_source_lines(std::string_view source, std::string_view text);

Outcome<std::string> read_text_file(const std::filesystem::path& path);

}  // namespace contentc::audio
