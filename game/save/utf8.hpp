#pragma once
// UTF-8 validation for texts read from untrusted bytes.

#include <string_view>

namespace game {

// True when the bytes are well-formed UTF-8: shortest forms only, no surrogate halves,
// nothing above U+10FFFF.
bool is_valid_utf8(std::string_view bytes);

}  // namespace game
