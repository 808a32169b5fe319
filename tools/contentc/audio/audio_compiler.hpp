#pragma once
// The content compiler's audio entry points. Both read a text source, synthesise it and write
// the compiled file, replacing it only once the whole file is written. Errors name the source
// file (and the line, for parse errors): "content/sfx/Shine.sfx:7: unknown key 'sustian'".

#include <expected>
#include <filesystem>
#include <string>

namespace contentc {

// A sound-effect recipe (content/**/*.sfx) to a 16-bit PCM mono WAV at 44100 Hz.
std::expected<void, std::string> compile_sfx(const std::filesystem::path& source,
                                             const std::filesystem::path& output);

// A music score (content/**/*.score) to Ogg Vorbis, stereo at 44100 Hz. A looping score
// becomes a file whose end joins its start, so a player looping the whole file hears no seam.
std::expected<void, std::string> compile_music(const std::filesystem::path& source,
                                               const std::filesystem::path& output);

}  // namespace contentc
