/*
 * Takes a folder path to a working engine session in strict order: check the folder, make a
 * temporary one, enter the parent, open a small window, create the store. What must be undone is
 * recorded in the session on the way, so a return on failure runs the destructor, which restores
 * the directory and removes the temporary folder. The working directory is process-wide, so
 * relative paths resolve from the new place until the session ends.
 */
#include "content_check/content_session.hpp"

#include <stdlib.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace content_check {

namespace {

namespace fs = std::filesystem;

// The name of the folder the engine's asset store reads ("./assets/").
constexpr std::string_view assets_folder_name = "assets";

lumora::Result<fs::path> make_temporary_folder() {
    // mkdtemp writes the name it picked over the six X characters, so the string must be writable
    // and holds the real path afterwards.
    std::string pattern = (fs::temp_directory_path() / "content_check-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return lumora::fail("Unable to make a temporary folder: " +
                            std::system_category().message(errno));
    }
    return fs::path(pattern);
}

}  // namespace

lumora::Result<std::unique_ptr<ContentSession>> ContentSession::open(
    const fs::path& assets_folder) {
    std::error_code error;
    fs::path folder = fs::absolute(assets_folder, error).lexically_normal();
    // A trailing slash leaves an empty file name: "x/assets/" becomes "x/assets" here, so that the
    // name test below sees "assets".
    if (!folder.has_filename()) folder = folder.parent_path();
    if (error || !fs::is_directory(folder, error)) {
        return lumora::fail(assets_folder.string() + ": no such folder");
    }
    if (folder.filename() != assets_folder_name) {
        return lumora::fail(assets_folder.string() + ": the engine reads a folder named \"" +
                            std::string(assets_folder_name) + "\"");
    }

    std::unique_ptr<ContentSession> session(new ContentSession());
    lumora::Result<fs::path> user_folder = make_temporary_folder();
    if (!user_folder) return std::unexpected(user_folder.error());
    session->user_folder_ = *user_folder;
    // Saved before the move; while it is empty the destructor leaves the directory alone.
    session->previous_directory_ = fs::current_path();
    fs::current_path(folder.parent_path(), error);
    if (error) return lumora::fail(folder.parent_path().string() + ": " + error.message());

    auto window = lumora::Window::open(
        {.title = "content_check",
         .render_settings = {
             .resolution_width = 64, .resolution_height = 64, .resizable_window = false}});
    if (!window) return std::unexpected(window.error());
    session->window_ = std::move(*window);
    auto store = lumora::AssetStore::create("content_check", {session->user_folder_.string()});
    if (!store) return std::unexpected(store.error());
    session->store_.emplace(std::move(*store));
    return session;
}

ContentSession::~ContentSession() {
    std::error_code ignored;
    if (!previous_directory_.empty()) fs::current_path(previous_directory_, ignored);
    if (!user_folder_.empty()) fs::remove_all(user_folder_, ignored);
}

}  // namespace content_check
