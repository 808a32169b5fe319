#pragma once
// What the check needs of the engine, without a game: a window for its GL context (textures
// and glyph atlases live on the GPU) and an asset store that reads the folder under check.
// The audio device opens with the first sound decoded.

#include <filesystem>
#include <memory>
#include <optional>

#include "core/window.hpp"
#include "lumora/asset_store.hpp"
#include "lumora/error.hpp"

namespace content_check {

class ContentSession {
public:
    // The engine reads "./assets/" in the working directory, as the game does, so the folder
    // must be named assets: the session works from its parent until it ends. The store's
    // user-data folder is a temporary one, removed at the end: the check never touches the
    // player's files.
    static lumora::Result<std::unique_ptr<ContentSession>> open(
        const std::filesystem::path& assets_folder);
    ~ContentSession();
    ContentSession(const ContentSession&) = delete;
    ContentSession& operator=(const ContentSession&) = delete;

    lumora::AssetStore& store() { return *store_; }

private:
    ContentSession() = default;

    std::filesystem::path previous_directory_;
    std::filesystem::path user_folder_;
    // Declared after the paths and before the store: the store's textures need the context.
    std::unique_ptr<lumora::Window> window_;
    std::optional<lumora::AssetStore> store_;
};

}  // namespace content_check
