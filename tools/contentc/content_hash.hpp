#pragma once
// A fingerprint of everything an output was made from, to tell whether it must be made again.
// 64-bit FNV-1a: not a defence against tampering, only a detector of edits.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace contentc {

class ContentHash {
public:
    void add(std::span<const std::uint8_t> bytes);
    void add(std::string_view text);
    // Lengths go in before variable-sized pieces, so ("ab", "c") and ("a", "bc") differ.
    void add_sized(std::span<const std::uint8_t> bytes);
    void add_sized(std::string_view text);

    // Sixteen lower-case hex digits.
    std::string hex() const;

private:
    std::uint64_t state_ = 0xcbf29ce484222325u;
};

}  // namespace contentc
