// The engine plays an unknown tag by restarting the current animation, so a misspelt tag
// shows nothing and stops nothing. The content check proves that every tag of the required
// list is in its sheet; this proves that every tag the game's code plays by name is in the
// list, so a tag the code plays and the list forgot fails the build's tests too.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "content_check/required_content.hpp"

namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

struct PlayedTag {
    std::string file;  // under the game's source folder
    std::string tag;
};

// Tags written as whole literals at the sheet calls that take a tag name, or as the tag a
// builder starts a sheet on (`.tag = "walk"`). Names put together at run time (a prefix and a
// facing) are not seen here.
std::vector<PlayedTag> tags_played_in(const fs::path& folder) {
    static const std::regex call(
        R"re(\b(?:play|play_and_loop|animation_duration)\(\s*"([^"]*)"\s*\)|\.tag\s*=\s*"([^"]*)")re");
    std::vector<PlayedTag> played;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".hpp") continue;
        const std::string source = read_text(entry.path());
        for (auto match = std::sregex_iterator(source.begin(), source.end(), call);
             match != std::sregex_iterator(); ++match) {
            const std::string tag = (*match)[1].matched ? (*match)[1] : (*match)[2];
            played.push_back({entry.path().lexically_relative(folder).string(), tag});
        }
    }
    return played;
}

TEST(PlayedTags, EveryTagTheGamePlaysByNameIsInTheRequiredList) {
    const auto required =
        content_check::parse_required_content(read_text(SHIPPED_REQUIRED_CONTENT));
    ASSERT_TRUE(required) << required.error().message;
    std::set<std::string> listed;
    for (const auto& [sheet, tags] : required->aseprites) listed.insert(tags.begin(), tags.end());
    for (const content_check::SheetFiles& files : required->sheet_files) {
        listed.insert(files.tags.begin(), files.tags.end());
    }

    const std::vector<PlayedTag> played = tags_played_in(GAME_SOURCE_DIR);
    // The scan must see the calls it is meant to see, or it proves nothing.
    ASSERT_THAT(played, testing::Contains(testing::Field(&PlayedTag::tag, "flash")));
    for (const PlayedTag& use : played) {
        EXPECT_TRUE(listed.contains(use.tag))
            << use.file << " plays the tag \"" << use.tag
            << "\", which content/required_content.json does not list";
    }
}

}  // namespace
