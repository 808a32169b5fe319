// The contentc program as the build runs it: arguments, output and exit status.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "content_folder.hpp"

namespace {

using contentc_test::ContentFolder;

// The -1 default is outside the 0 to 255 range of a real exit status, so a run that gave no exit
// status can't pass for success.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// std::system hands back no output, so the shell sends both streams to files under the folder's
// root and they are read back afterwards. A second run in the same folder overwrites them. The
// arguments go into the shell command as they stand, so a caller quotes its own paths.
ProgramRun run_contentc(const ContentFolder& folder, const std::string& arguments) {
    const std::filesystem::path out = folder.root() / "stdout.txt";
    const std::filesystem::path err = folder.root() / "stderr.txt";
    const std::string command = std::string("'") + CONTENTC_PROGRAM + "' " + arguments + " >'" +
                                out.string() + "' 2>'" + err.string() + "'";
    const int result = std::system(command.c_str());
    // std::system returns a wait status, not the exit code: on Linux an exit with 1 comes back as
    // 256, and WEXITSTATUS turns it into 1.
    return {WIFEXITED(result) ? WEXITSTATUS(result) : -1, ContentFolder::read(out),
            ContentFolder::read(err)};
}

// The order matters: the content folder is read from, the assets folder written to.
std::string folders(const ContentFolder& folder) {
    return "'" + folder.content().string() + "' '" + folder.assets().string() + "'";
}

TEST(Program, CompilesThenReportsNothingLeftToDo) {
    ContentFolder folder;
    folder.write("ui/cursor.sprite", "frame cursor\nkb\n");
    const ProgramRun first = run_contentc(folder, folders(folder));
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("made ui/cursor.sprite"), std::string::npos) << first.out;
    EXPECT_TRUE(std::filesystem::exists(folder.assets() / "ui/cursor.png"));

    // Nothing changed between the runs, so the one source counts as up to date.
    const ProgramRun second = run_contentc(folder, folders(folder));
    EXPECT_EQ(second.status, 0);
    EXPECT_NE(second.out.find("0 made, 1 up to date"), std::string::npos) << second.out;
}

TEST(Program, ABadSourceExitsNonZeroNamingFileAndLine) {
    ContentFolder folder;
    folder.write("ui/cursor.sprite", "frame cursor\nkb\n\nframe extra\nbk\n");
    const ProgramRun run = run_contentc(folder, folders(folder));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find((folder.content() / "ui/cursor.sprite").string() +
                           ":4: a sprite holds one frame"),
              std::string::npos)
        << run.err;
}

TEST(Program, WritesTheContactSheetAndRejectsWrongArguments) {
    ContentFolder folder;
    folder.write("ui/cursor.sprite", "frame cursor\nkb\n");
    const std::filesystem::path picture = folder.root() / "contact.png";
    const ProgramRun sheet = run_contentc(
        folder, "--contact-sheet '" + picture.string() + "' '" + folder.content().string() + "'");
    EXPECT_EQ(sheet.status, 0) << sheet.err;
    EXPECT_TRUE(std::filesystem::exists(picture));

    // Wrong arguments give status 2, which keeps them apart from the 1 of a bad source.
    const ProgramRun wrong = run_contentc(folder, "only-one-folder");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("usage: contentc"), std::string::npos);
}

}  // namespace
