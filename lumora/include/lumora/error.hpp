#pragma once
// The engine's one error type and the result alias every fallible call returns.

#include <expected>
#include <string>
#include <string_view>

namespace lumora {

struct LumoraError {
    std::string message;
    bool operator==(const LumoraError&) const = default;
};

// `LumoraError { message: "..." }`, with quotes and backslashes in the message escaped.
std::string debug_string(const LumoraError& error);

template <class T>
using Result = std::expected<T, LumoraError>;
using Status = Result<void>;

inline std::unexpected<LumoraError> fail(std::string message) {
    return std::unexpected(LumoraError{std::move(message)});
}

// Prints "<what>: <message>" on stderr and ends the process with status 1.
// Used for the failures the engine does not recover from; no core dump, no fallback.
[[noreturn]] void fatal(std::string_view what, const LumoraError& error);

// Quotes text the way the debug forms of keys and errors show it: "a\"b".
std::string quoted(std::string_view text);

}  // namespace lumora
