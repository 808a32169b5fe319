// Where content is read from: the working directory's assets/ first, then the installed folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lumora/asset_store.hpp"
#include "support/headless.hpp"

namespace {

namespace fs = std::filesystem;

TEST(AssetRoot, TheWorkingDirectorysAssetsComeFirstThenAnInstalledFolderThatIsThere) {
    test_support::TempWorkdir workdir;  // the working directory, with an assets/ folder
    const fs::path installed_path = workdir.root() / "prefix/share/game";
    fs::create_directories(installed_path);
    const std::string installed = installed_path.string() + "/";
    const std::string missing = (workdir.root() / "nowhere").string() + "/";

    EXPECT_EQ(lumora::choose_asset_root(installed), "./assets/") << "assets/ beside the program";

    fs::remove(workdir.assets());
    const struct {
        const char* name;
        std::string installed;
        std::string root;
    } cases[] = {
        {"no assets/ here: the installed folder", installed, installed},
        {"an installed folder that is not there", missing, "./assets/"},
        {"none given", "", "./assets/"},
        {"a relative folder is never taken", "prefix/share/game/", "./assets/"},
        {"a folder without its closing slash", installed_path.string(), "./assets/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lumora::choose_asset_root(c.installed), c.root) << c.name;
    }

    // A file called assets is no content folder.
    std::ofstream(workdir.assets()) << "not a folder";
    EXPECT_EQ(lumora::choose_asset_root(installed), installed);
}

}  // namespace
