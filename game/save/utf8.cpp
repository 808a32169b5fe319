#include "save/utf8.hpp"

#include <cstddef>
#include <cstdint>

namespace game {

namespace {

bool is_continuation(std::uint8_t byte) {
    return (byte & 0xC0U) == 0x80U;
}

// The length of the sequence a lead byte starts and the range its second byte must lie in;
// the narrowed second-byte ranges are what rule out overlong forms, surrogates and code
// points above U+10FFFF (the Unicode standard's table of well-formed byte sequences).
struct SequenceShape {
    std::size_t length = 0;  // 0: not a lead byte
    std::uint8_t second_low = 0x80;
    std::uint8_t second_high = 0xBF;
};

SequenceShape shape_of(std::uint8_t lead) {
    if (lead <= 0x7F) return {.length = 1};
    if (lead >= 0xC2 && lead <= 0xDF) return {.length = 2};
    if (lead == 0xE0) return {.length = 3, .second_low = 0xA0};
    if (lead == 0xED) return {.length = 3, .second_high = 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF) return {.length = 3};
    if (lead == 0xF0) return {.length = 4, .second_low = 0x90};
    if (lead >= 0xF1 && lead <= 0xF3) return {.length = 4};
    if (lead == 0xF4) return {.length = 4, .second_high = 0x8F};
    return {};
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const SequenceShape shape = shape_of(static_cast<std::uint8_t>(bytes[at]));
        if (shape.length == 0 || bytes.size() - at < shape.length) return false;
        if (shape.length > 1) {
            const auto second = static_cast<std::uint8_t>(bytes[at + 1]);
            if (second < shape.second_low || second > shape.second_high) return false;
            for (std::size_t i = 2; i < shape.length; ++i) {
                if (!is_continuation(static_cast<std::uint8_t>(bytes[at + i]))) return false;
            }
        }
        at += shape.length;
    }
    return true;
}

}  // namespace game
