// content_check: proves that an assets folder holds everything the game's code names.
//
//   content_check <assets-dir> <required-content.json>
//
// Loads every file of the manifest with the engine's own loaders, looks for every key, tag,
// label and file of the list and measures the labels against their boxes. Prints one line per
// problem and exits 1, or a one-line summary.

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "content_check/content_check.hpp"
#include "content_check/content_session.hpp"
#include "content_check/required_content.hpp"

namespace {

constexpr const char* usage = "usage: content_check <assets-dir> <required-content.json>\n";

std::optional<std::string> read_text(const char* path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

int fail(const std::string& message) {
    std::fprintf(stderr, "error: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs(usage, stderr);
        return 2;
    }
    // A build step cannot count on a display or a sound card; the offscreen and dummy drivers
    // still give a real GL context and a real audio device.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);

    const char* list_path = argv[2];
    const std::optional<std::string> list = read_text(list_path);
    if (!list) return fail(std::string(list_path) + ": cannot be read");
    const auto required = content_check::parse_required_content(*list);
    if (!required) return fail(std::string(list_path) + ": " + required.error().message);

    auto session = content_check::ContentSession::open(argv[1]);
    if (!session) return fail(session.error().message);
    const content_check::CheckReport report =
        content_check::check_content((*session)->store(), *required);
    for (const content_check::ContentProblem& problem : report.problems) {
        std::fprintf(stderr, "error: %s\n", problem.line().c_str());
    }
    if (!report.passed()) {
        std::fprintf(stderr, "content_check: %s; %s\n",
                     content_check::counted(report.problems.size(), "problem").c_str(),
                     report.summary().c_str());
        return 1;
    }
    std::printf("content_check: %s\n", report.summary().c_str());
    return 0;
}
