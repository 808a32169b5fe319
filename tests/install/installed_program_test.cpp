// The installed game: `cmake --install` into a fresh prefix lays out the program, its content,
// the menu entry, the icons and the metainfo, and the program started as the menu entry says,
// from a folder with no content of its own, finds its installed content, reaches the main
// menu and ends cleanly when the session asks it to.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/headless.hpp"

namespace {

namespace fs = std::filesystem;

const std::string app_id = SRV_APP_ID;

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The value of a key in the desktop entry's main group.
std::string desktop_key(const std::string& entry, const std::string& key) {
    std::istringstream lines(entry);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
    }
    return {};
}

class InstalledProgram : public testing::Test {
protected:
    void SetUp() override {
        const std::string command = std::string(SRV_CMAKE_COMMAND) + " --install \"" +
                                    SRV_BUILD_DIR + "\" --prefix \"" + prefix().string() +
                                    "\" > \"" + (root() / "install.log").string() + "\" 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << read_text(root() / "install.log");
    }

    fs::path root() const { return workdir_.root(); }
    fs::path prefix() const { return root() / "prefix"; }
    fs::path data() const { return prefix() / "share"; }

private:
    test_support::TempWorkdir workdir_;
};

TEST_F(InstalledProgram, LaysOutTheProgramContentMenuEntryIconsAndMetainfo) {
    EXPECT_TRUE(fs::is_regular_file(prefix() / "bin/sowmire_reda_vezorad"));
    const fs::path content = data() / "sowmire-reda-vezorad";
    for (const char* file : {"resources.json", "data.json", "fonts", "music", "sfx", "icons"}) {
        EXPECT_TRUE(fs::exists(content / file)) << file;
    }
    // The build's own bookkeeping stays behind.
    EXPECT_FALSE(fs::exists(content / ".contentc_manifest.json"));
    EXPECT_FALSE(fs::exists(content / "required_content.json"));

    const std::string entry = read_text(data() / "applications" / (app_id + ".desktop"));
    EXPECT_EQ(desktop_key(entry, "Exec"), "sowmire_reda_vezorad");
    EXPECT_EQ(desktop_key(entry, "Icon"), app_id);
    EXPECT_EQ(desktop_key(entry, "Terminal"), "false");
    EXPECT_EQ(desktop_key(entry, "Categories"), "Game;ActionGame;");
    for (const char* size : {"16x16", "32x32", "64x64"}) {
        EXPECT_TRUE(
            fs::is_regular_file(data() / "icons/hicolor" / size / "apps" / (app_id + ".png")))
            << size;
    }
    const std::string metainfo = read_text(data() / "metainfo" / (app_id + ".metainfo.xml"));
    EXPECT_NE(metainfo.find("<id>" + app_id + "</id>"), std::string::npos);
    EXPECT_NE(metainfo.find("<content_rating type=\"oars-1.1\">"), std::string::npos);
    EXPECT_EQ(metainfo.find('@'), std::string::npos) << "a value was left unconfigured";
}

TEST_F(InstalledProgram, StartsFromItsMenuEntryInAnotherFolderAndReachesTheMainMenu) {
    const std::string exec =
        desktop_key(read_text(data() / "applications" / (app_id + ".desktop")), "Exec");
    ASSERT_FALSE(exec.empty());
    const fs::path elsewhere = root() / "elsewhere";
    fs::create_directories(elsewhere);
    const fs::path user_data = root() / "user-data";
    const fs::path output = root() / "program.log";
    const fs::path save = user_data / "Sowmire Reda Vezorad" / "sowmire_reda_vezorad.sav";

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // As a desktop launches it: the program found on the PATH, the working directory
        // wherever the launcher happens to be.
        const std::string path = (prefix() / "bin").string() + ":" + std::getenv("PATH");
        setenv("PATH", path.c_str(), 1);
        setenv("XDG_DATA_HOME", user_data.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (chdir(elsewhere.c_str()) != 0) _exit(126);
        std::FILE* log = std::fopen(output.c_str(), "w");
        if (log == nullptr) _exit(126);
        dup2(fileno(log), STDOUT_FILENO);
        dup2(fileno(log), STDERR_FILENO);
        execlp(exec.c_str(), exec.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    // The save file is written as the main menu is entered, after the two-second boot logo.
    // The bound only keeps a broken program from hanging the run.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int status = 0;
    bool ended_early = false;
    while (!fs::exists(save) && std::chrono::steady_clock::now() < give_up) {
        if (waitpid(child, &status, WNOHANG) == child) {
            ended_early = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const bool reached_menu = fs::exists(save);
    if (!ended_early) {
        // What the session does at log-out, and Ctrl+C in a terminal: the program takes it
        // as the window being closed.
        kill(child, SIGTERM);
        ASSERT_EQ(waitpid(child, &status, 0), child);
    }
    const std::string said = read_text(output);
    EXPECT_TRUE(reached_menu) << said;
    EXPECT_FALSE(ended_early) << said;
    ASSERT_TRUE(WIFEXITED(status)) << said;
    EXPECT_EQ(WEXITSTATUS(status), 0) << said;
    EXPECT_FALSE(fs::exists(elsewhere / "assets"));
}

}  // namespace
