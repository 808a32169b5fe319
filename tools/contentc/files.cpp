/*
 * Moves whole files between disk and memory and turns failures into messages that name the path.
 * Reads gather the full contents before returning. Writes go through write_all into a ".partial"
 * neighbour, which write_file then renames over the target; when the write or the rename fails,
 * the neighbour is removed and the target is not replaced.
 */
#include "contentc/files.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace contentc {

namespace {

// unique_ptr calls this only for a non-null pointer, so a failed fopen never reaches fclose. The
// result of fclose is lost here, which is why write_all closes by hand.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

std::string system_reason() {
    return std::generic_category().message(errno);
}

std::string quoted_path(const std::filesystem::path& file) {
    return "'" + file.string() + "'";
}

Status write_all(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    FileHandle handle(std::fopen(file.c_str(), "wb"));
    if (!handle) return fail("cannot write " + quoted_path(file) + ": " + system_reason());
    // fwrite may only fill the stream's buffer; the flush brings out errors such as a full disk.
    if (std::fwrite(bytes.data(), 1, bytes.size(), handle.get()) != bytes.size() ||
        std::fflush(handle.get()) != 0) {
        return fail("cannot write " + quoted_path(file) + ": " + system_reason());
    }
    // release() gives up ownership first, so the handle's destructor does not close the file
    // again.
    if (std::fclose(handle.release()) != 0) {
        return fail("cannot write " + quoted_path(file) + ": " + system_reason());
    }
    return {};
}

}  // namespace

Result<std::vector<std::uint8_t>> read_bytes(const std::filesystem::path& file) {
    FileHandle handle(std::fopen(file.c_str(), "rb"));
    if (!handle) return fail("cannot read " + quoted_path(file) + ": " + system_reason());
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[16384];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, handle.get())) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + count);
    }
    // fread returns 0 both at the end of the file and on failure; only ferror tells them apart.
    if (std::ferror(handle.get())) {
        return fail("cannot read " + quoted_path(file) + ": " + system_reason());
    }
    return bytes;
}

Result<std::string> read_text(const std::filesystem::path& file) {
    Result<std::vector<std::uint8_t>> bytes = read_bytes(file);
    if (!bytes) return std::unexpected(bytes.error());
    return std::string(bytes->begin(), bytes->end());
}

Status write_file(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    std::error_code error;
    // A bare file name has no parent path, and there is then no folder to create.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (error)
        return fail("cannot create the folder of " + quoted_path(file) + ": " + error.message());

    std::filesystem::path temporary = file;
    temporary += ".partial";
    if (Status written = write_all(temporary, bytes); !written) {
        std::filesystem::remove(temporary, error);
        return written;
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        // Taken before the clean-up, because remove overwrites `error`.
        const std::string reason = error.message();
        std::filesystem::remove(temporary, error);
        return fail("cannot write " + quoted_path(file) + ": " + reason);
    }
    return {};
}

Status write_file(const std::filesystem::path& file, std::string_view text) {
    return write_file(file,
                      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace contentc
