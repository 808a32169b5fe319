#pragma once
// What the last build made, kept beside its outputs: for every source, a fingerprint of the
// files it was made from, those files, and the files it wrote. The next build skips a source
// whose fingerprint still holds and removes the outputs of sources that are gone.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "contentc/result.hpp"

namespace contentc {

inline constexpr std::string_view manifest_file_name = ".contentc_manifest.json";

struct SourceRecord {
    std::string fingerprint;           // empty when the last attempt failed: try again
    std::vector<std::string> inputs;   // relative to the content folder, '/' separated
    std::vector<std::string> outputs;  // relative to the assets folder, '/' separated
    bool operator==(const SourceRecord&) const = default;
};

struct BuildManifest {
    std::string compiler;                         // the compiler that made the outputs
    std::map<std::string, SourceRecord> sources;  // by source path in the content folder
    bool operator==(const BuildManifest&) const = default;
};

// No manifest yet reads as an empty one; a damaged one is an error naming the file.
Result<BuildManifest> read_manifest(const std::filesystem::path& assets_dir);
Status write_manifest(const std::filesystem::path& assets_dir, const BuildManifest& manifest);

}  // namespace contentc
