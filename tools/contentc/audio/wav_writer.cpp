/*
 * Encodes mono float samples as a complete WAV file in memory: a 44-byte header, then 16-bit
 * integer samples. encode_wav appends the fields in file order through a small byte writer, so the
 * order of its calls is the file layout.
 */
#include "audio/wav_writer.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "audio/audio_format.hpp"

namespace contentc::audio {

namespace {

class LittleEndianWriter {
public:
    explicit LittleEndianWriter(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

    void tag(std::string_view four_letters) {
        bytes_.insert(bytes_.end(), four_letters.begin(), four_letters.end());
    }
    void u16(std::uint16_t value) { append(value, 2); }
    void u32(std::uint32_t value) { append(value, 4); }

private:
    // Puts the low byte first whatever the host's byte order: 0x1234 with a count of 2 appends
    // 0x34, then 0x12.
    void append(std::uint32_t value, int byte_count) {
        for (int i = 0; i < byte_count; ++i) {
            bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }

    std::vector<std::uint8_t>& bytes_;
};

// The scale is the same for both signs, so 1.0 gives 32767 and -1.0 gives -32767.
std::int16_t to_pcm16(float sample) {
    const double clamped = std::clamp(double{sample}, -1.0, 1.0);
    return static_cast<std::int16_t>(std::lround(clamped * 32767.0));
}

}  // namespace

std::vector<std::uint8_t> encode_wav(std::span<const float> samples) {
    constexpr std::uint16_t channels = 1;
    constexpr std::uint16_t bytes_per_sample = 2;
    const auto data_size = static_cast<std::uint32_t>(samples.size() * bytes_per_sample);

    std::vector<std::uint8_t> bytes;
    bytes.reserve(44 + data_size);
    LittleEndianWriter out(bytes);
    out.tag("RIFF");
    // This size counts what follows the field: the other 36 header bytes plus the samples, so 100
    // samples give 236.
    out.u32(36 + data_size);
    out.tag("WAVE");

    out.tag("fmt ");
    out.u32(16);
    out.u16(1);  // integer PCM
    out.u16(channels);
    out.u32(sample_rate);
    out.u32(sample_rate * channels * bytes_per_sample);
    out.u16(channels * bytes_per_sample);
    out.u16(16);

    out.tag("data");
    out.u32(data_size);
    for (const float sample : samples) out.u16(static_cast<std::uint16_t>(to_pcm16(sample)));
    return bytes;
}

}  // namespace contentc::audio
