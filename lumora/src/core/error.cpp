/*
 * Formats errors as quoted text and ends the process on those that cannot be handled.
 */
#include "lumora/error.hpp"

#include <cstdio>
#include <cstdlib>

namespace lumora {

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // The text a"b comes out as "a\"b".
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

std::string debug_string(const LumoraError& error) {
    return "LumoraError { message: " + quoted(error.message) + " }";
}

void fatal(std::string_view what, const LumoraError& error) {
    // A string_view need not end in a null, so its length bounds the read.
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(what.size()), what.data(),
                 error.message.c_str());
    std::fflush(stderr);
    std::exit(EXIT_FAILURE);
}

}  // namespace lumora
