/*
 * Checks JSON text against a size limit and a nesting limit in one pass, without parsing it, and
 * returns a message for the first limit broken. Brackets inside strings do not count, and
 * malformed JSON is not reported as such.
 */
#include "lumora/json_limits.hpp"

namespace lumora {

std::optional<std::string> json_limits_error(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.max_bytes) {
        return "JSON text of " + std::to_string(text.size()) + " bytes exceeds the limit of " +
               std::to_string(limits.max_bytes);
    }
    std::size_t depth = 0;
    std::size_t line = 1;
    std::size_t column = 0;
    bool in_string = false;
    bool escaped = false;
    for (const char c : text) {
        ++column;
        if (c == '\n') {
            ++line;
            column = 0;
        }
        if (in_string) {
            // An escaped character is skipped, so the quote in \" does not end the string.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limits.max_depth) {
                return "JSON nested deeper than " + std::to_string(limits.max_depth) +
                       " levels at line " + std::to_string(line) + ", column " +
                       std::to_string(column);
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

}  // namespace lumora
