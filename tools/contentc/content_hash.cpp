/*
 * Folds bytes into one running 64-bit state and prints it as hex. Each add continues from the
 * state the last one left, so the order of calls matters; add_sized("ab") feeds in "2:ab".
 */
#include "contentc/content_hash.hpp"

#include <cstdio>

namespace contentc {

void ContentHash::add(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) {
        state_ ^= byte;
        // The product wraps modulo 2^64, as the hash expects of unsigned arithmetic.
        state_ *= 0x100000001b3u;
    }
}

void ContentHash::add(std::string_view text) {
    add(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void ContentHash::add_sized(std::span<const std::uint8_t> bytes) {
    add(std::to_string(bytes.size()) + ":");
    add(bytes);
}

void ContentHash::add_sized(std::string_view text) {
    add(std::to_string(text.size()) + ":");
    add(text);
}

std::string ContentHash::hex() const {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(state_));
    return digits;
}

}  // namespace contentc
