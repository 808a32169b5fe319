/*
 * Walks the content folder into a sorted list of relative paths and brings folder paths to one
 * comparable form. Failures to open or walk the folder come back as an error rather than a partial
 * list.
 */
#include "contentc/content_tree.hpp"

#include <algorithm>
#include <system_error>

namespace contentc {

namespace fs = std::filesystem;

Result<std::vector<fs::path>> list_content(const fs::path& content_dir) {
    std::error_code error;
    if (!fs::is_directory(content_dir, error)) {
        return fail("cannot read the content folder '" + content_dir.string() +
                    "': " + (error ? error.message() : "not a folder"));
    }
    std::vector<fs::path> files;
    fs::recursive_directory_iterator walk(content_dir, error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        const bool hidden = walk->path().filename().native().starts_with('.');
        if (hidden) {
            // Skipping the entry alone would still descend into it, so a hidden folder's contents
            // have to be cut off here.
            if (walk->is_directory()) walk.disable_recursion_pending();
            continue;
        }
        if (walk->is_regular_file()) files.push_back(walk->path().lexically_relative(content_dir));
    }
    if (error) {
        return fail("cannot read the content folder '" + content_dir.string() +
                    "': " + error.message());
    }
    // Compares plain text with '/' separators, so "a-b" comes before "a/b".
    std::ranges::sort(files, {}, [](const fs::path& file) { return file.generic_string(); });
    return files;
}

fs::path normal_folder(const fs::path& path) {
    fs::path normal = fs::absolute(path).lexically_normal();
    // "/a/x/../b/" normalises to "/a/b/", which has no filename; its parent path is "/a/b".
    return normal.has_filename() ? normal : normal.parent_path();
}

}  // namespace contentc
