/*
 * Holds the floating-point and text items of the byte streams, and the bounds check beneath the
 * reads. Reads claim their bytes through take(), which alone moves the position.
 */
#include "save/little_endian.hpp"

#include <bit>

#include "lumora/utf8.hpp"

namespace game {

void ByteWriter::f64(double value) {
    u64(std::bit_cast<std::uint64_t>(value));
}

void ByteWriter::text(std::string_view value) {
    // "abc" takes 11 bytes: 03, seven zero bytes, then 61 62 63.
    u64(value.size());
    bytes_.insert(bytes_.end(), value.begin(), value.end());
}

double ByteReader::f64() {
    return std::bit_cast<double>(unsigned_value<std::uint64_t>("an f64"));
}

std::string ByteReader::text() {
    // Noted before the length is read, so the UTF-8 error points at the start of the item.
    const std::size_t start = position_;
    const std::uint64_t length = u64();
    const auto taken = take(length, "a text of " + std::to_string(length) + " bytes");
    if (!taken) return {};
    std::string value(taken->begin(), taken->end());
    if (lumora::utf8_error(value)) {
        fail("The text at byte " + std::to_string(start) + " is not UTF-8");
        return {};
    }
    return value;
}

void ByteReader::fail(std::string message) {
    if (!error_) error_ = lumora::LumoraError{std::move(message)};
}

std::optional<std::span<const std::uint8_t>> ByteReader::take(std::uint64_t count,
                                                              std::string_view what) {
    if (failed()) return std::nullopt;
    const std::size_t remaining = bytes_.size() - position_;
    // Comparing with what remains, not adding count to the position, keeps a huge count from
    // wrapping round.
    if (count > remaining) {
        fail("The data ends at byte " + std::to_string(bytes_.size()) + " inside " +
             std::string(what) + " at byte " + std::to_string(position_));
        return std::nullopt;
    }
    const auto taken = bytes_.subspan(position_, static_cast<std::size_t>(count));
    position_ += static_cast<std::size_t>(count);
    return taken;
}

}  // namespace game
