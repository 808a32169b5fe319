/*
 * Synthesises a sine wave and encodes it in memory. Samples go into libvorbis's analysis buffer,
 * come back as blocks, become packets, and are gathered into Ogg pages whose bytes pile up in one
 * vector. The header packets must go in before the audio. An encoder serves for one encode call,
 * which ends the stream and moves the bytes out.
 */
#include "support/ogg_fixture.hpp"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace test_support {

namespace {

// libvorbis keeps its state in C structs that must be cleared in reverse order of set-up.
class VorbisEncoder {
public:
    explicit VorbisEncoder(int sample_rate) {
        vorbis_info_init(&info_);
        if (vorbis_encode_init_vbr(&info_, 1, sample_rate, 0.2f) != 0) {
            // A throwing constructor never runs the destructor, so the one struct set up so far is
            // cleared here.
            vorbis_info_clear(&info_);
            throw std::runtime_error("vorbis encoder refused its settings");
        }
        vorbis_comment_init(&comment_);
        vorbis_analysis_init(&dsp_, &info_);
        vorbis_block_init(&dsp_, &block_);
        // The serial number only tells apart streams sharing a file; with one stream, any value
        // works.
        ogg_stream_init(&stream_, 1);
    }
    ~VorbisEncoder() {
        ogg_stream_clear(&stream_);
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&dsp_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    // dsp_ keeps a pointer to info_, and block_ one to dsp_, so copied members would still refer
    // to the source object.
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;

    std::vector<std::uint8_t> encode(const std::vector<float>& samples) {
        write_headers();
        float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(samples.size()));
        std::copy(samples.begin(), samples.end(), buffer[0]);
        vorbis_analysis_wrote(&dsp_, static_cast<int>(samples.size()));
        vorbis_analysis_wrote(&dsp_, 0);  // end of stream
        drain_blocks();
        // pageout holds back a partly filled page; flush forces out whatever remains.
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0) append(page);
        return std::move(bytes_);
    }

private:
    void write_headers() {
        ogg_packet identification, comments, codebooks;
        vorbis_analysis_headerout(&dsp_, &comment_, &identification, &comments, &codebooks);
        ogg_stream_packetin(&stream_, &identification);
        ogg_stream_packetin(&stream_, &comments);
        ogg_stream_packetin(&stream_, &codebooks);
        // The audio must start on a fresh page.
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0) append(page);
    }

    // One block may yield no packet or several, since the bitrate manager sits between analysis
    // and output; hence the nested loops. vorbis_analysis gets no packet because flushpacket
    // delivers them.
    void drain_blocks() {
        ogg_packet packet;
        ogg_page page;
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) != 0) {
                ogg_stream_packetin(&stream_, &packet);
                while (ogg_stream_pageout(&stream_, &page) != 0) append(page);
            }
        }
    }

    // The page points into memory owned by the stream, so its bytes are copied before the next
    // libogg call.
    void append(const ogg_page& page) {
        bytes_.insert(bytes_.end(), page.header, page.header + page.header_len);
        bytes_.insert(bytes_.end(), page.body, page.body + page.body_len);
    }

    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state dsp_{};
    vorbis_block block_{};
    ogg_stream_state stream_{};
    std::vector<std::uint8_t> bytes_;
};

}  // namespace

std::vector<std::uint8_t> encode_ogg_tone(double seconds, double frequency_hz, int sample_rate) {
    // The fraction is cut off: 0.5 s at 22050 Hz gives 11025 samples.
    const auto count = static_cast<std::size_t>(seconds * sample_rate);
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sample_rate;
        // A peak of 0.3 stays well inside the encoder's -1 to 1 range.
        samples[i] = static_cast<float>(0.3 * std::sin(2.0 * std::numbers::pi * frequency_hz * t));
    }
    return VorbisEncoder(sample_rate).encode(samples);
}

}  // namespace test_support
