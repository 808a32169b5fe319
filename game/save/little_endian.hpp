#pragma once
// Little-endian byte streams: the writer builds a whole buffer in memory, the reader walks
// one with a read position and stops at the first problem.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lumora/error.hpp"

namespace game {

class ByteWriter {
public:
    void u8(std::uint8_t value) { bytes_.push_back(value); }
    void u16(std::uint16_t value) { unsigned_value(value); }
    void u32(std::uint32_t value) { unsigned_value(value); }
    void u64(std::uint64_t value) { unsigned_value(value); }
    // IEEE-754 binary64, bit for bit.
    void f64(double value);
    // A u64 byte length, then the bytes, no terminator.
    void text(std::string_view value);

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t> take() && { return std::move(bytes_); }

private:
    template <class T>
    void unsigned_value(T value) {
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }

    std::vector<std::uint8_t> bytes_;
};

// Reads items in order. The first failure is kept and every later read returns zero (or an
// empty text) without moving, so a record reads top to bottom with one check at the end, and
// a loop over a count read from the data stops as soon as the data runs out.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t u8() { return unsigned_value<std::uint8_t>("a u8"); }
    std::uint16_t u16() { return unsigned_value<std::uint16_t>("a u16"); }
    std::uint32_t u32() { return unsigned_value<std::uint32_t>("a u32"); }
    std::uint64_t u64() { return unsigned_value<std::uint64_t>("a u64"); }
    double f64();
    // A u64 byte length and that many bytes, which must be well-formed UTF-8.
    std::string text();

    // Keeps the first failure only; later ones follow from it.
    void fail(std::string message);
    bool failed() const { return error_.has_value(); }
    // Where the next item starts; failure messages name it.
    std::size_t position() const { return position_; }

    // The value read, or the first failure met while reading it.
    template <class T>
    lumora::Result<T> finish(T value) const {
        if (error_) return std::unexpected(*error_);
        return value;
    }

private:
    // Claims `count` bytes at the read position and moves past them; fails naming `what`
    // when fewer remain.
    std::optional<std::span<const std::uint8_t>> take(std::uint64_t count, std::string_view what);

    template <class T>
    T unsigned_value(std::string_view what) {
        const auto taken = take(sizeof(T), what);
        if (!taken) return T{0};
        T value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            value = static_cast<T>(value | static_cast<T>(static_cast<T>((*taken)[i]) << (8 * i)));
        }
        return value;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    std::optional<lumora::LumoraError> error_;
};

}  // namespace game
