#pragma once
// Bounds a JSON text must keep before a reader is let loose on it. The reader builds a value
// for every level of nesting, so a few megabytes of "[[[[" take gigabytes and abort the
// program, and a huge file of plain objects takes minutes; a file far beyond anything the
// program ships or writes is refused whole instead.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lumora {

struct JsonLimits {
    std::size_t max_bytes = 16 * 1024 * 1024;  // the whole text
    std::size_t max_depth = 64;                // arrays and objects inside one another
};

// Nothing if the text keeps both bounds; otherwise which one it breaks, with the line and
// column of the bracket that nests too deep. Text that is not JSON at all passes, for the
// reader to refuse with its own message: only brackets outside strings are counted.
std::optional<std::string> json_limits_error(std::string_view text, const JsonLimits& limits = {});

}  // namespace lumora
