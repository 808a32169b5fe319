#pragma once
// The compiler's error convention: a fallible step returns its value or a message ready to
// print, shaped "<file>:<line>: <what is wrong>" whenever a source line is to blame.

#include <expected>
#include <string>

namespace contentc {

template <class T>
using Result = std::expected<T, std::string>;
using Status = Result<void>;

inline std::unexpected<std::string> fail(std::string message) {
    return std::unexpected(std::move(message));
}

}  // namespace contentc
