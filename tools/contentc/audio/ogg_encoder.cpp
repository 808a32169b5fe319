/*
 * Feeds float samples to libvorbisenc block by block and collects the finished Ogg stream in a
 * byte vector. Data moves from the analysis buffer into blocks, from blocks into packets and from
 * packets into pages, which are appended as they fill up. encode_ogg_vorbis sets up one
 * VorbisStream, writes the three header packets, alternates between filling and draining, then
 * signals the end, drains once more and flushes. The order matters: a decoder needs the headers
 * before any audio packet.
 */
#include "audio/ogg_encoder.hpp"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace contentc::audio {

namespace {

// Any constant works; a varying one (the usual random serial) would make builds differ.
constexpr int stream_serial = 0x53525644;

// Samples handed to the encoder at a time.
constexpr int block_frames = 4096;

// The encoder's state, torn down in the reverse order of its set-up whatever happens.
class VorbisStream {
public:
    // Neither call reports failure, so the destructor clears both without a flag; the later stages
    // have one each.
    VorbisStream() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~VorbisStream() {
        if (stream_ready) ogg_stream_clear(&stream);
        if (block_ready) vorbis_block_clear(&block);
        if (dsp_ready) vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // libvorbis keeps pointers between these members (the block to the dsp state, the dsp state to
    // the info), so a copy would point into the original and free its memory a second time.
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    bool dsp_ready = false;
    bool block_ready = false;
    bool stream_ready = false;
};

// The page only points into memory the Ogg stream owns and reuses, so its bytes are copied out
// before the next call on that stream.
void append_page(const ogg_page& page, std::vector<std::uint8_t>& bytes) {
    bytes.insert(bytes.end(), page.header, page.header + page.header_len);
    bytes.insert(bytes.end(), page.body, page.body + page.body_len);
}

// Moves every packet the encoder has finished into Ogg pages.
void drain_packets(VorbisStream& vorbis, std::vector<std::uint8_t>& bytes) {
    while (vorbis_analysis_blockout(&vorbis.dsp, &vorbis.block) == 1) {
        // No packet is taken here: the block goes through the bitrate manager, which hands out the
        // packets in the loop below.
        vorbis_analysis(&vorbis.block, nullptr);
        vorbis_bitrate_addblock(&vorbis.block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&vorbis.dsp, &packet) == 1) {
            ogg_stream_packetin(&vorbis.stream, &packet);
            ogg_page page;
            while (ogg_stream_pageout(&vorbis.stream, &page) != 0) append_page(page, bytes);
        }
    }
}

Outcome<void> write_headers(VorbisStream& vorbis, std::vector<std::uint8_t>& bytes) {
    ogg_packet identification;
    ogg_packet comments;
    ogg_packet codebooks;
    if (vorbis_analysis_headerout(&vorbis.dsp, &vorbis.comment, &identification, &comments,
                                  &codebooks) != 0) {
        return std::unexpected("the Vorbis encoder could not write its headers");
    }
    ogg_stream_packetin(&vorbis.stream, &identification);
    ogg_stream_packetin(&vorbis.stream, &comments);
    ogg_stream_packetin(&vorbis.stream, &codebooks);
    // The audio must start on a fresh page, as the Ogg Vorbis mapping requires.
    ogg_page page;
    while (ogg_stream_flush(&vorbis.stream, &page) != 0) append_page(page, bytes);
    return {};
}

}  // namespace

Outcome<std::vector<std::uint8_t>> encode_ogg_vorbis(std::span<const std::vector<float>> channels,
                                                     float quality) {
    if (channels.empty() || channels.size() > 2) {
        return std::unexpected("Ogg Vorbis output takes one or two channels");
    }
    const std::size_t frames = channels.front().size();
    for (const auto& channel : channels) {
        if (channel.size() != frames) return std::unexpected("channels differ in length");
    }

    VorbisStream vorbis;
    const int status = vorbis_encode_init_vbr(&vorbis.info, static_cast<long>(channels.size()),
                                              sample_rate, quality);
    if (status != 0) {
        return std::unexpected(concat("the Vorbis encoder refused its settings (", status, ")"));
    }
    vorbis_comment_add_tag(&vorbis.comment, "ENCODER", "contentc");
    // Each flag is set only when its step succeeds, so an early return tears down just what was
    // set up. The block needs a working dsp state and is skipped without one.
    vorbis.dsp_ready = vorbis_analysis_init(&vorbis.dsp, &vorbis.info) == 0;
    vorbis.block_ready = vorbis.dsp_ready && vorbis_block_init(&vorbis.dsp, &vorbis.block) == 0;
    vorbis.stream_ready = ogg_stream_init(&vorbis.stream, stream_serial) == 0;
    if (!vorbis.dsp_ready || !vorbis.block_ready || !vorbis.stream_ready) {
        return std::unexpected("the Vorbis encoder could not start");
    }

    std::vector<std::uint8_t> bytes;
    if (auto headers = write_headers(vorbis, bytes); !headers) {
        return std::unexpected(headers.error());
    }
    for (std::size_t done = 0; done < frames;) {
        // 10000 frames go in as 4096, 4096 and 1808. The count is never 0 here, which matters
        // because 0 tells the encoder that the stream has ended.
        const std::size_t count = std::min<std::size_t>(block_frames, frames - done);
        float** buffer = vorbis_analysis_buffer(&vorbis.dsp, static_cast<int>(count));
        for (std::size_t c = 0; c < channels.size(); ++c) {
            std::copy_n(channels[c].begin() + static_cast<std::ptrdiff_t>(done), count, buffer[c]);
        }
        vorbis_analysis_wrote(&vorbis.dsp, static_cast<int>(count));
        drain_packets(vorbis, bytes);
        done += count;
    }
    // Announcing the end makes the last packet carry the exact length, so a decoder trims
    // the final block's padding and a looped file keeps its beat.
    vorbis_analysis_wrote(&vorbis.dsp, 0);
    // The end signal releases the audio the encoder was still holding back to overlap with a
    // following block.
    drain_packets(vorbis, bytes);
    ogg_page page;
    while (ogg_stream_flush(&vorbis.stream, &page) != 0) append_page(page, bytes);
    return bytes;
}

}  // namespace contentc::audio
