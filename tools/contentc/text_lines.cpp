/*
 * Cuts source text into numbered lines, drops comments, splits the rest into words and prefixes
 * messages with their place in the source. Lines and words are views into the caller's text, not
 * copies, so that text must outlive them.
 */
#include "contentc/text_lines.hpp"

namespace contentc {

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::vector<TextLine> split_lines(std::string_view text) {
    std::vector<TextLine> lines;
    int number = 1;
    while (!text.empty()) {
        // Without a further '\n', end is npos and substr takes the whole rest, so an unterminated
        // last line is kept. "a\n" gives one line, with no empty second one.
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back({number++, line});
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string_view strip_comment(std::string_view line) {
    // With no '#', find returns npos and the whole line is trimmed.
    return trim(line.substr(0, line.find('#')));
}

bool is_blank(std::string_view line) {
    return trim(line).empty();
}

std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_space(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !is_space(line[i])) ++i;
        // Trailing white space leaves start equal to i at the end of the line; the test keeps that
        // from adding an empty word.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::string located(const std::string& file_name, int line, std::string_view message) {
    return file_name + ":" + std::to_string(line) + ": " + std::string(message);
}

std::string located(const std::string& file_name, int line, int column, std::string_view message) {
    return file_name + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
           std::string(message);
}

}  // namespace contentc
