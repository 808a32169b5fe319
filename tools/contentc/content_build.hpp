#pragma once
// The whole build: content/<path>.<ext> becomes assets/<path>.<out-ext>. Only sources whose
// inputs changed since the last build are made again; outputs whose source is gone are removed.

#include <filesystem>
#include <string>
#include <vector>

namespace contentc {

struct BuildOptions {
    std::filesystem::path content_dir;
    std::filesystem::path assets_dir;
    // Names the compiler itself; outputs made by a different compiler are all made again.
    std::string compiler_id;
};

struct BuildReport {
    std::vector<std::string> made;        // sources compiled or copied, relative paths
    std::vector<std::string> up_to_date;  // sources skipped because nothing they read changed
    std::vector<std::string> removed;     // outputs deleted because their source is gone
    std::vector<std::string> warnings;
    std::vector<std::string> errors;  // each names the file (and line) at fault

    bool succeeded() const { return errors.empty(); }
};

// A failing source does not stop the others; it is tried again by the next build.
BuildReport build_content(const BuildOptions& options);

}  // namespace contentc
