/*
 * Runs a font source through three stages: text is read, parsed into pixel glyphs, and built into
 * TrueType bytes that are written out. The first stage to fail ends the run with its message, and
 * the output path is touched only after all the bytes exist in memory.
 */
#include "fonts/font_compiler.hpp"

#include <fstream>
#include <sstream>
#include <system_error>

#include "fonts/font_source.hpp"
#include "fonts/truetype_font.hpp"

namespace contentc {
namespace {

fonts::Outcome<std::string> read_source(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::unexpected(path.string() + ": cannot open the file");
    std::ostringstream contents;
    // An empty file sets a failure flag on `contents`, not on `file`, so it comes back as empty
    // text and the parser reports what is missing.
    contents << file.rdbuf();
    if (file.bad()) return std::unexpected(path.string() + ": cannot read the file");
    return std::move(contents).str();
}

// Written beside the output and renamed over it, so an interrupted build never leaves a
// truncated font that looks up to date.
std::expected<void, std::string> write_whole(const std::filesystem::path& output,
                                             const std::vector<std::uint8_t>& bytes) {
    const auto cannot_write = [&output](std::string_view why) {
        return std::unexpected(output.string() + ": cannot write the file: " + std::string{why});
    };
    std::error_code error;
    if (output.has_parent_path()) std::filesystem::create_directories(output.parent_path(), error);
    if (error) return cannot_write(error.message());

    std::filesystem::path partial = output;
    partial += ".partial";
    {
        // The stream lives in its own block so that it is gone before the rename.
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so the state is tested after it; a failed open
        // or write also shows up in that one test.
        file.close();
        if (!file) {
            std::filesystem::remove(partial, error);
            return cannot_write("the write failed");
        }
    }
    std::filesystem::rename(partial, output, error);
    if (error) {
        // A second error code, because remove would overwrite the rename's reason in `error`,
        // which the message still needs.
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return cannot_write(error.message());
    }
    return {};
}

}  // namespace

std::expected<void, std::string> compile_font(const std::filesystem::path& source,
                                              const std::filesystem::path& output) {
    const auto text = read_source(source);
    if (!text) return std::unexpected(text.error());
    const auto font = fonts::parse_pixel_font(source.string(), *text);
    if (!font) return std::unexpected(font.error());
    const auto bytes = fonts::build_truetype(*font);
    // Parse errors already carry the path and line from the source name passed above; builder
    // errors do not, so the path is put in front here.
    if (!bytes) return std::unexpected(source.string() + ": " + bytes.error());
    return write_whole(output, *bytes);
}

}  // namespace contentc
