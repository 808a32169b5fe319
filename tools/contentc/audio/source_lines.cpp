/*
 * Splits text into numbered lines of words and offers the checks with which parsers read a line's
 * arguments. Comments are cut before the words are separated, and lines left without words are
 * dropped, so the methods can rely on a key being there. Failures come back as message strings
 * that carry the source name and line number.
 */
#include "audio/source_lines.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace contentc::audio {

std::unexpected<std::string> SourceLine::error(std::string_view message) const {
    return std::unexpected(concat(source, ":", number, ": ", message));
}

Outcome<void> SourceLine::expect_arguments(std::size_t min, std::size_t max) const {
    // The key is not an argument. The subtraction needs at least one word, which
    // split_source_lines ensures for the lines it returns.
    const std::size_t count = words.size() - 1;
    if (count >= min && count <= max) return {};
    if (min == max) {
        return error(concat("'", key(), "' takes ", min, " argument(s), found ", count));
    }
    return error(concat("'", key(), "' takes ", min, " to ", max, " arguments, found ", count));
}

Outcome<double> SourceLine::number_at(std::size_t index, double low, double high) const {
    // Callers check the argument count first; at() throws when the index is past the last word.
    const std::string& word = words.at(index);
    double value = 0.0;
    const auto [end, status] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be a number, so "0.5s" fails. from_chars also reads "inf" and "nan", and
    // NaN would slip through the range comparison below, hence the test for finite values.
    if (status != std::errc{} || end != word.data() + word.size() || !std::isfinite(value)) {
        return error(concat("'", key(), "' expects a number, found '", word, "'"));
    }
    if (value < low || value > high) {
        return error(
            concat("'", key(), "' expects a value from ", low, " to ", high, ", found ", word));
    }
    return value;
}

Outcome<double> SourceLine::only_number(double low, double high) const {
    if (auto count = expect_arguments(1, 1); !count) return std::unexpected(count.error());
    return number_at(1, low, high);
}

namespace {

// A comment starts with a '#' at the start of a word, so that sharps ("F#5") stay notes.
std::string_view without_comment(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        // In "F#5 # high" the first '#' follows an F and stays, while the second follows a blank
        // and starts the comment.
        const bool word_start = i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t';
        if (line[i] == '#' && word_start) return line.substr(0, i);
    }
    return line;
}

}  // namespace

std::optional<std::vector<std::string>> section_header(const SourceLine& line) {
    // The brackets may stand apart from the words, as in "[ voice lead ]", because only the ends
    // of the line are tested.
    if (!line.words.front().starts_with('[') || !line.words.back().ends_with(']')) {
        return std::nullopt;
    }
    std::string joined;
    for (const std::string& word : line.words) joined += word + ' ';
    // The 3 characters left out are '[', ']' and the blank added after the last word. "[voice a] "
    // has 10 characters, and the 7 from position 1 on are "voice a". "[]" gives an empty list, not
    // nullopt.
    std::istringstream inside(joined.substr(1, joined.size() - 3));
    std::vector<std::string> words;
    for (std::string word; inside >> word;) words.push_back(std::move(word));
    return words;
}

std::vector<SourceLine> split_source_lines(std::string_view source, std::string_view text) {
    std::vector<SourceLine> lines;
    int number = 0;
    // A final newline leaves the text empty and so adds no extra line. Empty text gets one pass,
    // which yields no words and keeps nothing.
    while (!text.empty() || number == 0) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Counted before blank lines are dropped, so messages match the line numbers of the text.
        ++number;
        line = without_comment(line);

        std::istringstream words(std::string{line});
        SourceLine parsed{.source = source, .number = number, .words = {}};
        // Extraction skips any white space, including the carriage return of a Windows line
        // ending.
        for (std::string word; words >> word;) parsed.words.push_back(std::move(word));
        if (!parsed.words.empty()) lines.push_back(std::move(parsed));
    }
    return lines;
}

Outcome<std::string> read_text_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::unexpected(concat(path.string(), ": cannot open the file"));
    std::ostringstream contents;
    // An empty file sets the fail state of contents, not of file, so it gives an empty string and
    // no error.
    contents << file.rdbuf();
    if (file.bad()) return std::unexpected(concat(path.string(), ": cannot read the file"));
    return std::move(contents).str();
}

}  // namespace contentc::audio
