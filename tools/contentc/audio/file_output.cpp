/*
 * Builds the new file under a second name and moves it into place as the last step. A step that
 * fails returns early, naming the path and, where known, the system's reason.
 */
#include "audio/file_output.hpp"

#include <fstream>
#include <system_error>

namespace contentc::audio {

namespace {

std::unexpected<std::string> failure(const std::filesystem::path& path, std::string_view what,
                                     const std::error_code& error = {}) {
    if (!error) return std::unexpected(concat(path.string(), ": ", what));
    return std::unexpected(concat(path.string(), ": ", what, " (", error.message(), ")"));
}

}  // namespace

Outcome<void> write_file_replacing(const std::filesystem::path& output,
                                   std::span<const std::uint8_t> bytes) {
    std::error_code error;
    if (output.has_parent_path()) {
        std::filesystem::create_directories(output.parent_path(), error);
        if (error) return failure(output.parent_path(), "cannot create the folder", error);
    }

    // Appending to the full name (Shine.wav becomes Shine.wav.partial) keeps the temporary in the
    // output's folder, so the rename need not cross volumes.
    std::filesystem::path temporary = output;
    temporary += ".partial";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) return failure(temporary, "cannot create the file");
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // Writes are buffered, so a full disk may show only once they are pushed out; the check
        // has to follow the flush.
        file.flush();
        if (!file) {
            file.close();
            std::filesystem::remove(temporary, error);
            return failure(temporary, "cannot write the file");
        }
    }
    std::filesystem::rename(temporary, output, error);
    if (error) {
        // A second error code keeps the reason for the failed rename, which the message still
        // needs.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return failure(output, "cannot replace the file", error);
    }
    return {};
}

}  // namespace contentc::audio
