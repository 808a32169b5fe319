#pragma once
// Splitting source text into numbered lines and words, shared by the text formats.

#include <string>
#include <string_view>
#include <vector>

namespace contentc {

struct TextLine {
    int number = 0;         // from 1
    std::string_view text;  // without the line break (\n or \r\n)
};

std::vector<TextLine> split_lines(std::string_view text);

// The text before the first '#', without surrounding white space.
std::string_view strip_comment(std::string_view line);

bool is_blank(std::string_view line);

// Words separated by spaces or tabs.
std::vector<std::string_view> split_words(std::string_view line);

// "<file>:<line>: <message>", and with a column "<file>:<line>:<column>: <message>".
std::string located(const std::string& file_name, int line, std::string_view message);
std::string located(const std::string& file_name, int line, int column, std::string_view message);

}  // namespace contentc
