#pragma once
// The files of the content folder, in an order that does not depend on the file system.

#include <filesystem>
#include <vector>

#include "contentc/result.hpp"

namespace contentc {

// Every regular file under `content_dir`, relative to it, sorted by path; hidden files and
// folders (names starting with '.') are left out.
Result<std::vector<std::filesystem::path>> list_content(const std::filesystem::path& content_dir);

// `path` made absolute and normal, without a trailing separator, so that paths built from it
// compare and relate to one another by their text.
std::filesystem::path normal_folder(const std::filesystem::path& path);

}  // namespace contentc
