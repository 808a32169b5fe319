/*
 * Chains the stages that turn one text source into one finished audio file. Each stage returns its
 * result or a message, and the first message ends the chain and is passed up unchanged. The output
 * path is touched only in the last step, so a source that fails to parse or render leaves an
 * existing compiled file as it was.
 */
#include "audio/audio_compiler.hpp"

#include "audio/file_output.hpp"
#include "audio/music_renderer.hpp"
#include "audio/ogg_encoder.hpp"
#include "audio/score_parser.hpp"
#include "audio/sfx_recipe.hpp"
#include "audio/sfx_renderer.hpp"
#include "audio/source_lines.hpp"
#include "audio/wav_writer.hpp"

namespace contentc {

namespace {

// Vorbis quality 0.4 (about 128 kbit/s in stereo) keeps chip timbres clean at a modest size.
constexpr float music_quality = 0.4f;

}  // namespace

std::expected<void, std::string> compile_sfx(const std::filesystem::path& source,
                                             const std::filesystem::path& output) {
    using namespace audio;
    const std::string name = source.string();
    const auto text = read_text_file(source);
    if (!text) return std::unexpected(text.error());
    const auto recipe = parse_sfx_recipe(name, *text);
    if (!recipe) return std::unexpected(recipe.error());
    const auto samples = render_sfx(*recipe, name);
    if (!samples) return std::unexpected(samples.error());
    return write_file_replacing(output, encode_wav(*samples));
}

std::expected<void, std::string> compile_music(const std::filesystem::path& source,
                                               const std::filesystem::path& output) {
    using namespace audio;
    // The name serves the messages: a score whose mix comes out empty fails as "menu.score: the
    // sound is silent".
    const std::string name = source.string();
    const auto text = read_text_file(source);
    if (!text) return std::unexpected(text.error());
    const auto score = parse_score(name, *text);
    if (!score) return std::unexpected(score.error());
    const auto channels = render_score(*score, name);
    if (!channels) return std::unexpected(channels.error());
    // The left and right sample lists convert to the span the encoder takes, so music is written
    // with two channels.
    const auto bytes = encode_ogg_vorbis(*channels, music_quality);
    if (!bytes) return std::unexpected(bytes.error());
    return write_file_replacing(output, *bytes);
}

}  // namespace contentc
