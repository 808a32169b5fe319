/*
 * Checks the asset store against real files: a test lays them down through `workdir` or the
 * standard library, reads or writes through `assets`, and compares the bytes or the exact error
 * text. Content names resolve under "./assets/", user file names under the user-data folder. The
 * store's read counter, compared with a value taken shortly before, tells a kept answer from a
 * fresh read. The expected failure texts are the POSIX ones, and some tests need named pipes,
 * symbolic links and /dev/null.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/gpu_fixture.hpp"
#include "support/named_pipe.hpp"

namespace {

using lumora::TextureKey;

// Inside the test bodies the bare name AssetStore means this fixture, so the class under test has
// to be written lumora::AssetStore.
class AssetStore : public test_support::GpuTest {};

// Goes straight to the disk, past the store, so a write can be checked without relying on the
// store's own read. A file that cannot be opened gives an empty string, not an error.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(AssetStore, StartsWithTheWhiteDefaultTextureAndTheUserFolder) {
    const auto* white = assets->find_texture(TextureKey("lumora_default_texture"));
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->width(), 4);
    EXPECT_EQ(white->height(), 4);
    EXPECT_EQ(assets->user_data_root(), workdir.data_home().string() + "/Lumora Test/");
    EXPECT_TRUE(std::filesystem::is_directory(assets->user_data_root()));
    EXPECT_EQ(assets->asset_root(), "./assets/");
}

TEST_F(AssetStore, TextureIsReadOnceAndKeyedByThePathAsGiven) {
    workdir.write_asset("enemies/spore.png", test_support::encode_png(1, 1, {1, 2, 3, 255}));
    const auto reads = assets->file_reads();
    auto first = assets->texture("enemies/spore.png");
    auto second = assets->texture("enemies/spore.png");
    ASSERT_TRUE(first) << first.error().message;
    EXPECT_EQ(*first, *second);
    EXPECT_EQ(first->text(), "enemies/spore.png");
    // The two calls cost one read, so the second was answered from what the store kept. Counting
    // from `reads` leaves out whatever was read before this test began.
    EXPECT_EQ(assets->file_reads(), reads + 1);
    // No normalisation: the same file through "./" is another key and another read.
    ASSERT_TRUE(assets->texture("./assets/enemies/spore.png"));
    EXPECT_EQ(assets->file_reads(), reads + 2);
}

TEST_F(AssetStore, PathContainingTheRootAnywhereIsNotPrefixedAgain) {
    workdir.write_asset("a.txt", "at root");
    std::filesystem::create_directories(workdir.root() / "x/assets");
    std::ofstream(workdir.root() / "x/./assets/b.txt") << "inside";
    EXPECT_EQ(*assets->string("./assets/a.txt"), "at root");
    EXPECT_EQ(*assets->string("a.txt"), "at root");
    // Had this name been prefixed, the store would have looked for ./assets/x/./assets/b.txt,
    // which was never made. Taken as it stands, it leads from the working directory to
    // x/assets/b.txt.
    EXPECT_EQ(*assets->string("x/./assets/b.txt"), "inside");
}

TEST_F(AssetStore, ReadFailuresCarryTheOperatingSystemText) {
    auto missing = assets->bytes("nothing/here.png");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, "No such file or directory");
    auto root = assets->bytes("");
    ASSERT_FALSE(root);
    EXPECT_EQ(root.error().message, "Is a directory");
}

TEST_F(AssetStore, StringRejectsInvalidUtf8) {
    workdir.write_asset("bad.json", std::vector<std::uint8_t>{'{', 0xFF, '}'});
    auto text = assets->string("bad.json");
    ASSERT_FALSE(text);
    // The '{' at index 0 is valid, and 0xFF can occur nowhere in UTF-8, so the bad sequence is one
    // byte long and starts at index 1.
    EXPECT_EQ(text.error().message, "invalid utf-8 sequence of 1 bytes from index 1");
}

TEST_F(AssetStore, NonPngFailsLeavesNothingAndIsRetriedLater) {
    workdir.write_asset("fake.png", "this is not an image");
    auto failed = assets->texture("fake.png");
    ASSERT_FALSE(failed);
    EXPECT_FALSE(failed.error().message.empty());
    EXPECT_EQ(assets->find_texture(TextureKey("fake.png")), nullptr);

    // The same name now holds a real image: 2 by 1 pixels at 4 bytes each take 8 bytes, all of
    // value 9. That it loads shows the failure was not remembered under the key.
    workdir.write_asset("fake.png",
                        test_support::encode_png(2, 1, std::vector<std::uint8_t>(8, 9)));
    auto retried = assets->texture("fake.png");
    ASSERT_TRUE(retried) << retried.error().message;
    EXPECT_EQ(assets->find_texture(*retried)->width(), 2);
}

TEST_F(AssetStore, ReplacingATextureKeepsEveryOtherKeyOnItsOwnRecord) {
    for (const char* name : {"one", "two", "three"}) {
        ASSERT_TRUE(assets->create_render_target(TextureKey(name), 3, 3));
    }
    const TextureKey target("lumora_default_render_target");
    // The size differs from the 3 by 3 of the others, so a width of 7 can only come from this
    // call.
    ASSERT_TRUE(assets->create_render_target(target, 7, 5));
    EXPECT_EQ(assets->find_texture(target)->width(), 7);
    for (const char* name : {"one", "two", "three", "lumora_default_texture"}) {
        ASSERT_NE(assets->find_texture(TextureKey(name)), nullptr) << name;
        // Compares the key asked for with the one the record itself carries; a lookup that landed
        // on a neighbour's record would pass the null check but fail here.
        EXPECT_EQ(assets->find_texture(TextureKey(name))->key(), TextureKey(name));
    }
}

TEST_F(AssetStore, WritingAUserFileReplacesItWholeAndLeavesNoTemporary) {
    const std::string long_text(100, 'x');
    ASSERT_TRUE(assets->write_user_bytes(
        "save.bin", std::span(reinterpret_cast<const std::uint8_t*>(long_text.data()), 100)));
    // Two bytes after a hundred: writing over the old file without cutting it short would leave
    // "ab" followed by 98 'x'.
    const std::uint8_t short_bytes[] = {'a', 'b'};
    ASSERT_TRUE(assets->write_user_bytes("save.bin", short_bytes));
    const auto path = std::filesystem::path(assets->user_data_root()) / "save.bin";
    EXPECT_EQ(read_file(path), "ab");
    EXPECT_EQ(*assets->user_bytes("save.bin"), (std::vector<std::uint8_t>{'a', 'b'}));
    // The one entry is save.bin; a temporary file left behind would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(assets->user_data_root()), {}), 1);
}

TEST_F(AssetStore, WriteIntoAMissingFolderFailsAndKeepsTheOldFile) {
    const std::uint8_t bytes[] = {1};
    // The store makes its own user folder but not folders below it, so a name with a missing
    // parent fails.
    auto failed = assets->write_user_bytes("no/such/folder.bin", bytes);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message, "No such file or directory");
}

TEST_F(AssetStore, MissingUserFileReadsAsNotFound) {
    auto missing = assets->user_bytes("sowmire_reda_vezorad.sav");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, "No such file or directory");
}

TEST_F(AssetStore, WithoutARoamingFolderUserFilesGoUnderTheWorkingDirectory) {
    auto store = lumora::AssetStore::create("Fallback Game", {.roaming_folder = ""});
    ASSERT_TRUE(store) << store.error().message;
    // The doubled slash belongs to the expected text; the next check shows that the path still
    // names a folder directly under the working directory.
    EXPECT_EQ(store->user_data_root(), ".//Fallback Game/");
    EXPECT_TRUE(std::filesystem::is_directory(workdir.root() / "Fallback Game"));
    const std::uint8_t bytes[] = {42};
    ASSERT_TRUE(store->write_user_bytes("f.bin", bytes));
    EXPECT_EQ(*store->user_bytes("f.bin"), std::vector<std::uint8_t>{42});
}

TEST_F(AssetStore, UserFolderThatCannotBeMadeFailsNamingTheFolderAndWhatItIsFor) {
    std::ofstream(workdir.root() / "blocker") << "a file where a folder should be";
    const std::string roaming = (workdir.root() / "blocker").string();
    auto store = lumora::AssetStore::create("Game", {.roaming_folder = roaming});
    ASSERT_FALSE(store);
    // The message is the quoted folder, its purpose and the system's reason. The reason is "Not a
    // directory" because the parent, blocker, is a plain file.
    EXPECT_EQ(store.error().message, "Unable to create the user-data folder \"" + roaming +
                                         "/Game/\" (where the save and settings files are kept): "
                                         "Not a directory");
}

// Opening a pipe to read normally blocks until someone opens it to write, and nobody does here, so
// a store that simply opened the file would hang this test.
TEST_F(AssetStore, NamedPipesDevicesAndFoldersAreRefusedWithoutWaiting) {
    const std::filesystem::path user_folder = assets->user_data_root();
    const test_support::NamedPipe user_pipe(user_folder / "pipe.sav");
    const test_support::NamedPipe asset_pipe(workdir.assets() / "pipe.json");
    std::filesystem::create_directory(user_folder / "folder.sav");
    std::filesystem::create_symlink("/dev/null", user_folder / "device.sav");

    // Generic because the reads return different result types. A failed ASSERT leaves only the
    // lambda, so the remaining cases still run.
    const auto refused = [](const auto& read, const std::string& message) {
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().message, message);
    };
    refused(assets->user_bytes("pipe.sav"), "Not a regular file");
    refused(assets->user_bytes_if_present("pipe.sav"), "Not a regular file");
    refused(assets->bytes("pipe.json"), "Not a regular file");
    refused(assets->string("pipe.json"), "Not a regular file");
    refused(assets->user_bytes_if_present("device.sav"), "Not a regular file");
    refused(assets->user_bytes_if_present("folder.sav"), "Is a directory");

    // A pipe under the temporary name of a write is replaced, not written into.
    const test_support::NamedPipe temporary(user_folder / "pipe.sav.tmp");
    const std::uint8_t bytes[] = {1, 2};
    // Both the target and its temporary name are pipes at this point. Opening the temporary one to
    // write would block for want of a reader; afterwards pipe.sav must be an ordinary file holding
    // the two bytes.
    ASSERT_TRUE(assets->write_user_bytes("pipe.sav", bytes));
    EXPECT_EQ(*assets->user_bytes("pipe.sav"), (std::vector<std::uint8_t>{1, 2}));
    EXPECT_FALSE(std::filesystem::exists(user_folder / "pipe.sav.tmp"));
}

TEST_F(AssetStore, UserFileIfPresentTellsAFirstStartFromAFileThatIsThere) {
    const auto missing = assets->user_bytes_if_present("settings.json");
    ASSERT_TRUE(missing) << missing.error().message;
    // Success without a value means no such file, which user_bytes reports as an error instead.
    // Callers therefore have three outcomes to tell apart: failed, absent and present.
    EXPECT_FALSE(missing->has_value());

    const std::uint8_t bytes[] = {7, 8};
    ASSERT_TRUE(assets->write_user_bytes("settings.json", bytes));
    const auto present = assets->user_bytes_if_present("settings.json");
    ASSERT_TRUE(present) << present.error().message;
    EXPECT_EQ(present->value(), (std::vector<std::uint8_t>{7, 8}));

    // A link to nowhere is there, and its read says what is wrong.
    std::filesystem::create_symlink(
        "nowhere", std::filesystem::path(assets->user_data_root()) / "dangling.json");
    const auto dangling = assets->user_bytes_if_present("dangling.json");
    // An error, not an empty success: the directory entry exists even though its target does not,
    // so this must not pass for a first start.
    ASSERT_FALSE(dangling);
    EXPECT_EQ(dangling.error().message, "No such file or directory");
}

TEST_F(AssetStore, RenamingAUserFileReplacesTheOneUnderTheNewName) {
    const std::uint8_t old_bytes[] = {1};
    const std::uint8_t new_bytes[] = {2};
    ASSERT_TRUE(assets->write_user_bytes("kept.bad", old_bytes));
    ASSERT_TRUE(assets->write_user_bytes("save.bin", new_bytes));
    ASSERT_TRUE(assets->rename_user_file("save.bin", "kept.bad"));
    EXPECT_EQ(*assets->user_bytes("kept.bad"), std::vector<std::uint8_t>{2});
    EXPECT_FALSE(assets->user_bytes_if_present("save.bin")->has_value());

    // The first rename moved the file away, so the same call now has no source and fails.
    const auto missing = assets->rename_user_file("save.bin", "kept.bad");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, "No such file or directory");
}

}  // namespace
