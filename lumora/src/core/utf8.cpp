#include "lumora/utf8.hpp"

#include <cstdint>

namespace lumora {

namespace {

// Length of the sequence a lead byte starts, or 0 if it cannot start one.
std::size_t sequence_length(std::uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The valid range of the second byte depends on the lead (no overlongs, no surrogates,
// nothing above U+10FFFF); every later byte is a plain continuation byte.
bool second_byte_ok(std::uint8_t lead, std::uint8_t b) {
    switch (lead) {
        case 0xE0: return b >= 0xA0 && b <= 0xBF;
        case 0xED: return b >= 0x80 && b <= 0x9F;
        case 0xF0: return b >= 0x90 && b <= 0xBF;
        case 0xF4: return b >= 0x80 && b <= 0x8F;
        default: return b >= 0x80 && b <= 0xBF;
    }
}

std::string invalid(std::size_t valid_bytes, std::size_t index) {
    return "invalid utf-8 sequence of " + std::to_string(valid_bytes) + " bytes from index " +
           std::to_string(index);
}

}  // namespace

std::optional<std::string> utf8_error(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const std::size_t length = sequence_length(bytes[i]);
        if (length == 0) return invalid(1, i);
        for (std::size_t k = 1; k < length; ++k) {
            if (i + k >= size) {
                return "incomplete utf-8 byte sequence from index " + std::to_string(i);
            }
            const std::uint8_t b = bytes[i + k];
            const bool ok = k == 1 ? second_byte_ok(bytes[i], b) : (b >= 0x80 && b <= 0xBF);
            if (!ok) return invalid(k, i);
        }
        i += length;
    }
    return std::nullopt;
}

}  // namespace lumora
