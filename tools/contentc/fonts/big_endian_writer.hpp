#pragma once
// Bytes of a font file under construction: every number in a TrueType file is big-endian.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace contentc::fonts {

class BigEndianWriter {
public:
    // Each value must fit the field it is written to; the callers' figures are bounded by
    // the pixel limits of a source, far inside every field.
    void u8(long long value) { bytes_.push_back(static_cast<std::uint8_t>(value)); }
    void u16(long long value) {
        u8(value >> 8 & 0xFF);
        u8(value & 0xFF);
    }
    void i16(long long value) { u16(value & 0xFFFF); }
    void u32(long long value) {
        u16(value >> 16 & 0xFFFF);
        u16(value & 0xFFFF);
    }
    void tag(std::string_view four_letters) {
        for (const char letter : four_letters) u8(letter);
    }
    void append(const std::vector<std::uint8_t>& bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }
    // Tables and glyphs start on four-byte boundaries.
    void pad_to_four() {
        while (bytes_.size() % 4 != 0) u8(0);
    }
    void patch_u32(std::size_t offset, std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes_[offset++] = static_cast<std::uint8_t>(value >> shift);
        }
    }

    std::size_t size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t> take() && { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace contentc::fonts
