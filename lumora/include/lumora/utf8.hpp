#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumora {

// Nothing if the bytes are valid UTF-8; otherwise the decoder's description of the first
// fault, e.g. "invalid utf-8 sequence of 1 bytes from index 3".
std::optional<std::string> utf8_error(std::string_view bytes);

}  // namespace lumora
