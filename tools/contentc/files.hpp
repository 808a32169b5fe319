#pragma once
// Whole-file reads and safe whole-file writes; errors name the file and the system's reason.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "contentc/result.hpp"

namespace contentc {

Result<std::vector<std::uint8_t>> read_bytes(const std::filesystem::path& file);
Result<std::string> read_text(const std::filesystem::path& file);

// Creates missing folders, writes a temporary file beside the target and renames it over the
// target, so an interrupted build never leaves half a file under the real name.
Status write_file(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
Status write_file(const std::filesystem::path& file, std::string_view text);

}  // namespace contentc
