#pragma once
// Writing a compiled file so that a failure never leaves a truncated asset behind: the bytes
// go to a temporary file beside the output, which then replaces the output in one rename.

#include <cstdint>
#include <filesystem>
#include <span>

#include "audio/audio_format.hpp"

namespace contentc::audio {

// Creates the output's folder if needed. On failure the previous output, if any, is kept.
Outcome<void> write_file_replacing(const std::filesystem::path& output,
                                   std::span<const std::uint8_t> bytes);

}  // namespace contentc::audio
