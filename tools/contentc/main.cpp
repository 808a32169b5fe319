// contentc: compiles the game's content folder into the assets folder the game reads.
//
//   contentc <content-dir> <assets-dir>
//   contentc --contact-sheet <out.png> <content-dir>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "contentc/contact_sheet.hpp"
#include "contentc/content_build.hpp"
#include "contentc/content_hash.hpp"
#include "contentc/files.hpp"

namespace {

constexpr const char* usage =
    "usage: contentc <content-dir> <assets-dir>\n"
    "       contentc --contact-sheet <out.png> <content-dir>\n";

// The program's own bytes: rebuilding the compiler remakes every output it made before.
std::string compiler_identity(const char* program) {
    // On Linux /proc/self/exe opens the running executable however it was started. argv[0] is the
    // fallback, since a program found through PATH may have only a bare name there.
    auto bytes = contentc::read_bytes("/proc/self/exe");
    if (!bytes) bytes = contentc::read_bytes(program);
    contentc::ContentHash hash;
    if (bytes) hash.add(*bytes);
    return hash.hex();
}

int build(const char* program, const char* content_dir, const char* assets_dir) {
    const contentc::BuildReport report =
        contentc::build_content({content_dir, assets_dir, compiler_identity(program)});
    for (const std::string& source : report.made)
        std::printf("contentc: made %s\n", source.c_str());
    for (const std::string& output : report.removed) {
        std::printf("contentc: removed %s\n", output.c_str());
    }
    for (const std::string& warning : report.warnings) {
        std::fprintf(stderr, "warning: %s\n", warning.c_str());
    }
    for (const std::string& error : report.errors)
        std::fprintf(stderr, "error: %s\n", error.c_str());
    // The made and removed lists and these totals go to stdout, warnings and errors to stderr, so
    // the two can be redirected apart.
    std::printf("contentc: %zu made, %zu up to date, %zu removed, %zu failed\n", report.made.size(),
                report.up_to_date.size(), report.removed.size(), report.errors.size());
    return report.succeeded() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    // Checked before the build form. The command line names the image first, but
    // write_contact_sheet() takes the content folder first, hence argv[3] before argv[2].
    if (arguments.size() == 3 && arguments[0] == "--contact-sheet") {
        const contentc::Status written = contentc::write_contact_sheet(argv[3], argv[2]);
        if (!written) {
            std::fprintf(stderr, "error: %s\n", written.error().c_str());
            return 1;
        }
        return 0;
    }
    // A first argument starting with "--" falls through to the usage text, so "--contact-sheet
    // out.png" without a content folder is not built as if it were a folder.
    if (arguments.size() == 2 && !arguments[0].starts_with("--")) {
        return build(argv[0], argv[1], argv[2]);
    }
    std::fputs(usage, stderr);
    // Exit code 2 means a wrong command line; 1 means the work itself failed.
    return 2;
}
