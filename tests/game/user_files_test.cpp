// The whole game started on a user folder that holds odd things: named pipes where its files
// belong, settings nested or sized far beyond any the game writes, a save the decoder refuses.
// The start goes on each time, with one line on stderr per file, and nothing is lost.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "save/save_data.hpp"
#include "save/settings_file.hpp"
#include "support/named_pipe.hpp"
#include "support/scenario.hpp"

namespace {

namespace fs = std::filesystem;
using game::SaveData;
using test_support::NamedPipe;
using test_support::Scenario;
using Bytes = std::vector<std::uint8_t>;

Bytes file_bytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

std::size_t lines(const std::string& text) {
    return static_cast<std::size_t>(std::ranges::count(text, '\n'));
}

const game::EnvironmentLookup spanish_system = [](const char* name) -> const char* {
    return std::string_view(name) == "LANG" ? "es_ES.UTF-8" : nullptr;
};

TEST(HostileUserFiles, PipesForTheSaveAndTheSettingsLeaveTheStartGoingWithOneLineEach) {
    std::vector<std::unique_ptr<NamedPipe>> pipes;  // outlives the game that must not wait
    testing::internal::CaptureStderr();
    Scenario s({.prepare_user_folder = [&](const fs::path& folder) {
        pipes.push_back(std::make_unique<NamedPipe>(folder / game::save_file_name));
        pipes.push_back(std::make_unique<NamedPipe>(folder / game::settings_file_name));
    }});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lines(said), 2u) << said;
    for (const std::string_view name : {game::save_file_name, game::settings_file_name}) {
        EXPECT_NE(said.find((s.user_folder() / name).string() + " cannot be read"),
                  std::string::npos)
            << said;
    }
    EXPECT_EQ(s.root().save_data(), SaveData{});

    // The main menu's write puts a save file in the pipe's place.
    s.run_for(2.05);
    ASSERT_EQ(s.root().state(), game::ScreenState::MainMenu);
    EXPECT_TRUE(fs::is_regular_file(s.save_path()));
    EXPECT_TRUE(game::decode_save_data(file_bytes(s.save_path())));
}

TEST(HostileUserFiles, SettingsBeyondTheLimitsGiveTheLocalesLanguageWithOneLine) {
    std::string nested_objects;
    for (int i = 0; i < 10'000'000; ++i) nested_objects += R"({"a":)";
    const struct {
        const char* what;
        std::string text;
        std::string reason;
    } cases[] = {
        {"50 MB of nested lists", std::string(50'000'000, '['), "Larger than the 65536 bytes"},
        {"50 MB of nested objects", nested_objects, "Larger than the 65536 bytes"},
        {"a small file nested 17 deep",
         R"({"language": "English", "later": )" + std::string(16, '[') + std::string(16, ']') + "}",
         "nested deeper than 16 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        Scenario s({.settings_file = c.text, .environment = spanish_system});
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(s.root().resources().current_language(), "Español");
        EXPECT_EQ(lines(said), 1u) << said.substr(0, 200);
        EXPECT_NE(said.find((s.user_folder() / game::settings_file_name).string()),
                  std::string::npos)
            << said.substr(0, 200);
        EXPECT_NE(said.find(c.reason), std::string::npos) << said.substr(0, 200);
        EXPECT_TRUE(s.step());
    }
}

// Files of 8 GiB that take no room (sparse): read whole, either would stall the start and take
// the memory; they are refused by their size at once, and the save is kept aside.
TEST(HostileUserFiles, HugeFilesAreRefusedByTheirSizeUnreadAndTheSaveIsKept) {
    constexpr std::uintmax_t huge = 8ULL << 30;
    testing::internal::CaptureStderr();
    Scenario s({.prepare_user_folder = [&](const fs::path& folder) {
        for (const std::string_view name : {game::save_file_name, game::settings_file_name}) {
            std::ofstream(folder / name).put('[');
            fs::resize_file(folder / name, huge);
        }
    }});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lines(said), 2u) << said;
    EXPECT_NE(said.find(s.save_path().string() + " cannot be read (Larger than the 67108864"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("the unread file is kept as sowmire_reda_vezorad.sav.bad"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("Larger than the 65536 bytes"), std::string::npos) << said;
    EXPECT_EQ(fs::file_size(s.save_path().string() + ".bad"), huge);
    EXPECT_EQ(s.root().save_data(), SaveData{});
    EXPECT_TRUE(s.step());
}

TEST(HostileUserFiles, ARefusedSaveIsKeptBesideTheOneTheMainMenuWrites) {
    // Every unlock and a leaderboard, refused whole for one stray byte in one name.
    SaveData precious;
    precious.unlocked_heroes = {game::HeroKind::Sowmire, game::HeroKind::Boxing};
    precious.leaderboard = {{.name = "ZOEK", .wave = 23, .extra = 0, .score = 1234, .players = {}},
                            {.name = "OK", .wave = 3, .extra = 0, .score = 12, .players = {}}};
    Bytes refused = game::encode_save_data(precious);
    const std::string stray = "OK";
    const auto name = std::search(refused.begin(), refused.end(), stray.begin(), stray.end());
    ASSERT_NE(name, refused.end());
    *name = 0xFF;
    ASSERT_FALSE(game::decode_save_data(refused));

    testing::internal::CaptureStderr();
    Scenario s(refused);
    const std::string said = testing::internal::GetCapturedStderr();
    const fs::path kept = s.save_path().string() + ".bad";
    EXPECT_EQ(lines(said), 1u) << said;
    EXPECT_NE(said.find(s.save_path().string() + " is damaged"), std::string::npos) << said;
    EXPECT_NE(said.find("kept as sowmire_reda_vezorad.sav.bad"), std::string::npos) << said;
    EXPECT_EQ(s.root().save_data(), SaveData{});

    s.run_for(2.05);
    ASSERT_EQ(s.root().state(), game::ScreenState::MainMenu);
    EXPECT_EQ(file_bytes(kept), refused);
    EXPECT_EQ(game::decode_save_data(file_bytes(s.save_path())), SaveData{});
}

}  // namespace
