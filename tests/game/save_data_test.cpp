/*
 * Checks the save format twice over: as bytes in memory, then as a file in the user-data folder of
 * a real engine. The byte tests build input by hand with a small chained writer, so the expected
 * layout does not come from the encoder, and they pin failure messages down to the byte offset.
 * Odd option values are decoded as stored and brought into range only by the effective_ functions.
 * The file tests make a temporary working directory, start an engine inside it and run their body
 * while the engine initialises, covering write, load, refusal and the kept .bad copy.
 */
#include "save/save_data.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless.hpp"
#include "support/named_pipe.hpp"

namespace {

using game::AchievementKind;
using game::HeroKind;
using game::LeaderboardEntry;
using game::PlayerPick;
using game::SaveData;
using game::SkinKind;
using Bytes = std::vector<std::uint8_t>;

// Builds file bytes by hand, independently of the encoder under test.
class FileBytes {
public:
    // Appends the lowest `width` bytes of the value, least significant first: le(0x0102, 2) adds
    // 02 then 01. Higher bytes are dropped silently, and width must not exceed 8, since a shift by
    // 64 or more is undefined.
    FileBytes& le(std::uint64_t value, int width) {
        for (int i = 0; i < width; ++i)
            bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        return *this;
    }
    FileBytes& u8(std::uint64_t value) { return le(value, 1); }
    FileBytes& u16(std::uint64_t value) { return le(value, 2); }
    FileBytes& u32(std::uint64_t value) { return le(value, 4); }
    FileBytes& u64(std::uint64_t value) { return le(value, 8); }
    FileBytes& raw(const Bytes& more) {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
        return *this;
    }
    // The length prefix counts bytes, not characters, and nothing checks the bytes, so the tests
    // can store names that are not UTF-8.
    FileBytes& text(const Bytes& utf8) { return u64(utf8.size()).raw(utf8); }
    // Heroes, skins, volumes, fullscreen, window scale and levels of a default record.
    FileBytes& default_head() {
        // Takes 53 bytes: 10 for one hero, 16 for four skins, 16 for two volumes, then 1 + 8 + 2
        // for fullscreen, window scale and the two levels. Offsets further down rely on this sum.
        u64(1).u16(0);
        u64(4).u16(0).u16(1).u16(3).u16(5);
        // The double 0.4 in little-endian order, spelled out so that the test does not depend on
        // how the host stores a double.
        const Bytes point_four = {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xD9, 0x3F};
        raw(point_four).raw(point_four);
        return u8(1).u64(3).u8(4).u8(4);
    }
    // One leaderboard entry: the name, wave 12, extra 0, score 4321 and one pick.
    FileBytes& entry(const Bytes& name, std::uint16_t hero = 2, std::uint16_t skin = 5) {
        return text(name).u64(12).u64(0).u32(4321).u64(1).u16(hero).u16(skin);
    }
    // Returns a copy, so a chain begun on a temporary FileBytes() can end here without leaving a
    // dangling reference.
    Bytes bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

// All six options differ from the defaults, so one that is lost on the way shows up as a
// difference. The record encodes to 182 bytes, and the worked offsets in the tests below count on
// its contents.
SaveData full_record() {
    SaveData save;
    save.unlocked_heroes = {HeroKind::Sowmire, HeroKind::Boxing, HeroKind::Sniper};
    save.unlocked_skins.push_back(SkinKind::Globule);
    save.bgm_volume = 0.8;
    save.sfx_volume = 0.0;
    save.fullscreen = false;
    save.window_scale = 5;
    save.hit_stop_level = 1;
    save.screen_shake_level = 0;
    // The first name is four letters but five bytes, as U+00CB takes two in UTF-8. The second
    // entry holds the edges: an empty name, the largest extra, a zero score and no picks.
    save.leaderboard = {
        {.name = "ZO\u00cbK",
         .wave = 23,
         .extra = 0,
         .score = 1234567,
         .players = {{HeroKind::Boxing, SkinKind::Globule},
                     {HeroKind::Sniper, SkinKind::CyberSniper}}},
        {.name = "", .wave = 1, .extra = 0xFFFFFFFFFFFFFFFF, .score = 0, .players = {}},
    };
    save.achievements = {AchievementKind::TripleKnockout, AchievementKind::KingDefeated};
    save.achievement_progress = {{AchievementKind::PopperCollector, 9}};
    return save;
}

TEST(SaveData, DefaultRecordEncodesToItsSeventySevenBytes) {
    // The three zero counts stand for an empty leaderboard, no achievements and no counters: 53 +
    // 3 * 8 = 77.
    const Bytes expected = FileBytes().default_head().u64(0).u64(0).u64(0).bytes();
    ASSERT_EQ(expected.size(), 77U);
    EXPECT_EQ(game::encode_save_data(SaveData{}), expected);
}

// A round trip cannot notice an encoder and a decoder that share the same wrong layout; the
// hand-built bytes of the test above cover that.
TEST(SaveData, RecordsSurviveEncodeAndDecode) {
    for (const SaveData& save : {SaveData{}, full_record()}) {
        const auto decoded = game::decode_save_data(game::encode_save_data(save));
        ASSERT_TRUE(decoded) << decoded.error().message;
        EXPECT_EQ(*decoded, save);
    }
}

// A file of default options and one leaderboard entry called `name`, with a pick of the given
// hero and skin numbers.
Bytes file_with_entry(const Bytes& name, std::uint16_t hero = 2, std::uint16_t skin = 5) {
    // The two closing zeros are the achievement and counter counts, so the entry is the only part
    // that can make this file fail.
    return FileBytes().default_head().u64(1).entry(name, hero, skin).u64(0).u64(0).bytes();
}

TEST(SaveData, DecodeFailsOnEveryBrokenRule) {
    const Bytes valid = file_with_entry({'A', 'B'});
    // The uncut file has to decode first, otherwise the cuts below could fail for some unrelated
    // reason.
    ASSERT_TRUE(game::decode_save_data(valid));
    // The sum is 53, the offset of the leaderboard count.
    const std::size_t leaderboard_start = 10 + 16 + 16 + 1 + 8 + 2;
    // Offset of the pick count, 91: after the entry count come the name's length and its two
    // letters, wave, extra and score. The name must stay two bytes long for this to hold.
    const std::size_t picks_start = leaderboard_start + 8 + (8 + 2) + 8 + 8 + 4;
    // Keeps the first `length` bytes of the valid file; length must not exceed its size.
    const auto cut = [&](std::size_t length) {
        return Bytes(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(length));
    };
    struct Case {
        std::string name;
        Bytes bytes;
        std::string reason;  // part of the failure's message
    };
    // Each case breaks one rule. The "hero 3" bytes stop right after the number yet must report
    // the number, so the decoder has to check it before reading on. Among the names, C0 AF is a
    // slash in two bytes instead of one, ED A0 80 would be U+D800, F4 90 80 80 would be U+110000,
    // and E2 82 lacks its third byte.
    const std::vector<Case> cases = {
        {"zero length", {}, "ends"},
        {"cut inside a count", cut(5), "ends"},
        {"cut inside a volume", cut(30), "ends"},
        {"cut before the leaderboard", cut(leaderboard_start), "ends"},
        {"cut inside a leaderboard name", cut(leaderboard_start + 8 + 9), "ends"},
        {"cut inside a leaderboard pick", cut(picks_start + 8 + 2), "ends"},
        {"cut before the counters", cut(valid.size() - 8), "ends"},
        {"hero 3", FileBytes().u64(1).u16(3).bytes(), "Unknown hero number 3"},
        {"skin 7", FileBytes().u64(1).u16(0).u64(2).u16(0).u16(7).bytes(), "Unknown skin number 7"},
        {"pick with hero 5", file_with_entry({'A'}, 5, 0), "Unknown hero number 5"},
        {"pick with skin 9", file_with_entry({'A'}, 0, 9), "Unknown skin number 9"},
        {"achievement 6", FileBytes().default_head().u64(0).u64(1).u16(6).u64(0).bytes(),
         "Unknown achievement number 6"},
        {"counter key 6", FileBytes().default_head().u64(0).u64(0).u64(1).u16(6).u64(3).bytes(),
         "Unknown achievement number 6"},
        {"counter without its value",
         FileBytes().default_head().u64(0).u64(0).u64(1).u16(0).u32(3).bytes(), "ends"},
        {"name with a stray byte", file_with_entry({'A', 0xFF}), "not UTF-8"},
        {"name with an overlong slash", file_with_entry({0xC0, 0xAF}), "not UTF-8"},
        {"name with a surrogate half", file_with_entry({0xED, 0xA0, 0x80}), "not UTF-8"},
        {"name above U+10FFFF", file_with_entry({0xF4, 0x90, 0x80, 0x80}), "not UTF-8"},
        {"name cut inside a character", file_with_entry({'A', 0xE2, 0x82}), "not UTF-8"},
        // Huge counts and lengths fail when the data runs out, without reserving for them.
        {"hero count of 2^64 - 1", FileBytes().u64(0xFFFFFFFFFFFFFFFF).u16(0).bytes(), "ends"},
        {"name length of 2^64 - 1",
         FileBytes().default_head().u64(1).u64(0xFFFFFFFFFFFFFFFF).raw({'A', 'B'}).bytes(), "ends"},
    };
    for (const Case& c : cases) {
        const auto decoded = game::decode_save_data(c.bytes);
        // Must be an ASSERT, because the next check reads error(), which only a failed result has.
        ASSERT_FALSE(decoded) << c.name;
        EXPECT_NE(decoded.error().message.find(c.reason), std::string::npos)
            << c.name << ": " << decoded.error().message;
    }
}

TEST(SaveData, EveryCutOfAFullFileFails) {
    const Bytes whole = game::encode_save_data(full_record());
    // Stops one short of the full size, as the whole file does decode. The format has no optional
    // tail: even losing the last byte cuts into the value of the last counter.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(game::decode_save_data(cut)) << "cut at " << length << " of " << whole.size();
    }
}

TEST(SaveData, DecodeFailuresNameWhatWentWrong) {
    // The offset is that of the refused number itself: 8 for the hero count, 2 for the hero, 8 for
    // the skin count and 2 for the first skin give 20.
    const auto skin =
        game::decode_save_data(FileBytes().u64(1).u16(0).u64(2).u16(0).u16(7).bytes());
    ASSERT_FALSE(skin);
    EXPECT_EQ(skin.error().message, "Unknown skin number 7 at byte 20");

    // For text the offset is where its length prefix starts, not the stray byte: 53 for the head
    // plus 8 for the entry count is 61. The letters themselves begin at 69.
    const auto name = game::decode_save_data(file_with_entry({'A', 0xFF}));
    ASSERT_FALSE(name);
    EXPECT_EQ(name.error().message, "The text at byte 61 is not UTF-8");

    // The message holds two offsets, where the data stops and where the value being read began.
    // Empty data is an error here, although loading an empty file is not.
    const auto empty = game::decode_save_data({});
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().message, "The data ends at byte 0 inside a u64 at byte 0");
}

TEST(SaveData, DecodeTakesOddValuesAsTheyStand) {
    FileBytes file;
    // In order: no heroes, no skins, volumes 1.5 and 0.0, fullscreen 2, window scale 0, then
    // levels 9 and 200. Decoding must not clamp them.
    file.u64(0).u64(0).u64(0x3FF8000000000000).u64(0).u8(2).u64(0).u8(9).u8(200);
    file.u64(1).entry({'Z', 0xC3, 0xAB}).u64(0).u64(0);
    const auto decoded = game::decode_save_data(file.bytes());
    ASSERT_TRUE(decoded) << decoded.error().message;
    EXPECT_TRUE(decoded->unlocked_heroes.empty());
    EXPECT_TRUE(decoded->unlocked_skins.empty());
    EXPECT_EQ(decoded->bgm_volume, 1.5);
    EXPECT_EQ(decoded->sfx_volume, 0.0);
    EXPECT_TRUE(decoded->fullscreen);
    EXPECT_EQ(decoded->window_scale, 0U);
    EXPECT_EQ(decoded->hit_stop_level, 9);
    EXPECT_EQ(decoded->screen_shake_level, 200);
    const LeaderboardEntry expected_entry{.name = "Z\u00eb",
                                          .wave = 12,
                                          .extra = 0,
                                          .score = 4321,
                                          .players = {{HeroKind::Sniper, SkinKind::CyberSniper}}};
    EXPECT_EQ(decoded->leaderboard, std::vector<LeaderboardEntry>{expected_entry});

    // The fullscreen byte 2 goes back to the file as 1.
    const Bytes encoded = game::encode_save_data(*decoded);
    // With no heroes or skins, the two counts take 16 bytes and the volumes another 16, which puts
    // fullscreen at index 32.
    EXPECT_EQ(encoded[16 + 16], 1);
}

TEST(SaveData, DecodeIgnoresTrailingBytesAndKeepsTheLaterOfARepeatedCounter) {
    FileBytes file;
    file.default_head().u64(0).u64(1).u16(0);
    // Three counters, with key 0 given twice: first 4, then 11. The map must end with 11 and hold
    // two entries, not three.
    file.u64(3).u16(0).u64(4).u16(2).u64(1).u16(0).u64(11);
    file.raw({0xDE, 0xAD, 0xBE, 0xEF, 0xFF});
    const auto decoded = game::decode_save_data(file.bytes());
    ASSERT_TRUE(decoded) << decoded.error().message;
    EXPECT_EQ(decoded->achievements, std::vector{AchievementKind::PopperCollector});
    const std::map<AchievementKind, std::uint64_t> expected = {
        {AchievementKind::PopperCollector, 11}, {AchievementKind::TripleKnockout, 1}};
    EXPECT_EQ(decoded->achievement_progress, expected);
}

// A scale out of range falls back to 3 and is not clamped to the nearest limit: 6 gives 3, not 5.
TEST(SaveData, WindowScaleOutsideOneToFiveIsAppliedAsThree) {
    SaveData save;
    for (const std::uint64_t scale : {0ULL, 6ULL, 9ULL, 0xFFFFFFFFFFFFFFFFULL}) {
        save.window_scale = scale;
        EXPECT_EQ(game::effective_window_scale(save), 3U) << scale;
    }
    for (const std::uint64_t scale : {1ULL, 2ULL, 3ULL, 4ULL, 5ULL}) {
        save.window_scale = scale;
        EXPECT_EQ(game::effective_window_scale(save), scale);
    }
}

TEST(SaveData, VolumesAndLevelsAreHeldToTheirRangesWhereApplied) {
    struct Case {
        double stored;
        double applied;
    };
    // Unlike the window scale, volumes are clamped to 0 through 1. NaN has no nearest limit and
    // gives 0.4, the volume of a default record.
    for (const Case c : {Case{1e9, 1.0}, Case{5.0, 1.0}, Case{-0.5, 0.0}, Case{0.7, 0.7},
                         Case{std::nan(""), 0.4}, Case{-INFINITY, 0.0}}) {
        SaveData save;
        save.bgm_volume = c.stored;
        save.sfx_volume = c.stored;
        EXPECT_EQ(game::effective_bgm_volume(save), c.applied) << c.stored;
        EXPECT_EQ(game::effective_sfx_volume(save), c.applied) << c.stored;
    }
    // Levels are capped at 4. Only the first element names std::pair; the braces after it take
    // their type from it.
    for (const auto& [stored, applied] : {std::pair{0, 0}, {4, 4}, {5, 4}, {255, 4}}) {
        SaveData save;
        save.hit_stop_level = static_cast<std::uint8_t>(stored);
        save.screen_shake_level = static_cast<std::uint8_t>(stored);
        EXPECT_EQ(game::effective_hit_stop_level(save), applied) << stored;
        EXPECT_EQ(game::effective_screen_shake_level(save), applied) << stored;
    }
}

// Runs `body` with the asset loader of a real engine whose user-data folder lies in the
// temporary working directory.
void with_loader(const std::function<void(lumora::AssetLoader&)>& body) {
    auto script = std::make_unique<test_support::ScriptedGame>();
    script->on_initialize = [&](lumora::EngineHandle& handle) {
        lumora::AssetLoader loader = handle.loader();
        body(loader);
    };
    lumora::EngineSettings settings;
    // The same text is the folder name in the paths the file tests build, so the two must change
    // together.
    settings.title = "Save Test";
    settings.render_settings.resolution_width = 64;
    settings.render_settings.resolution_height = 48;
    auto engine = lumora::Engine::start(std::move(script), settings);
    ASSERT_TRUE(engine) << engine.error().message;
}

// A file that cannot be opened reads as empty, so comparing against non-empty bytes also catches a
// missing file.
Bytes file_bytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Replaces any earlier content but does not create folders; if the folder is missing, the write
// fails without a word.
void write_file(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// What a start-up load says on stderr.
std::string load_saying(lumora::AssetLoader& loader, SaveData& loaded) {
    std::ostringstream said;
    loaded = game::load_save_data(loader, said);
    return said.str();
}

TEST(SaveFile, WrittenRecordLoadsBackFromTheUserFolder) {
    test_support::TempWorkdir workdir;
    const auto path = workdir.data_home() / "Save Test" / "sowmire_reda_vezorad.sav";
    with_loader([&](lumora::AssetLoader& loader) {
        const auto written = game::write_save_data(loader, full_record());
        ASSERT_TRUE(written) << written.error().message;
        EXPECT_EQ(file_bytes(path), game::encode_save_data(full_record()));
        SaveData loaded;
        EXPECT_EQ(load_saying(loader, loaded), "");
        EXPECT_EQ(loaded, full_record());

        // A second write replaces the file whole.
        ASSERT_TRUE(game::write_save_data(loader, SaveData{}));
        // The size matters here: 77 default bytes written over 182 without truncation would still
        // load as defaults, because the decoder ignores trailing bytes.
        EXPECT_EQ(file_bytes(path).size(), 77U);
        EXPECT_EQ(load_saying(loader, loaded), "");
        EXPECT_EQ(loaded, SaveData{});
    });
}

TEST(SaveFile, MissingOrEmptyFileIsAFirstStartSilently) {
    test_support::TempWorkdir workdir;
    const auto path = workdir.data_home() / "Save Test" / "sowmire_reda_vezorad.sav";
    with_loader([&](lumora::AssetLoader& loader) {
        // Starts from a full record so that a load which leaves its target untouched is noticed.
        SaveData loaded = full_record();
        EXPECT_EQ(load_saying(loader, loaded), "");
        EXPECT_EQ(loaded, SaveData{});
        EXPECT_FALSE(std::filesystem::exists(path));

        // A file of zero bytes counts as a first start: nothing is said, and it stays where it is
        // instead of being moved to .bad.
        write_file(path, {});
        loaded = full_record();
        EXPECT_EQ(load_saying(loader, loaded), "");
        EXPECT_EQ(loaded, SaveData{});
        EXPECT_TRUE(std::filesystem::exists(path));
        EXPECT_FALSE(std::filesystem::exists(path.string() + ".bad"));
    });
}

TEST(SaveFile, RefusedFileIsKeptAsBadBesideTheNextWriteWithOneLine) {
    test_support::TempWorkdir workdir;
    const auto folder = workdir.data_home() / "Save Test";
    const auto path = folder / "sowmire_reda_vezorad.sav";
    const auto kept = folder / "sowmire_reda_vezorad.sav.bad";
    // A whole leaderboard and every unlock, refused for one stray byte in one name.
    SaveData precious = full_record();
    precious.leaderboard[1].name = "OK";
    Bytes refused = game::encode_save_data(precious);
    const std::string ok = "OK";
    // Finds the second entry's name. The first name cannot match, since its O and K are separated
    // by the two bytes of U+00CB.
    const auto name = std::search(refused.begin(), refused.end(), ok.begin(), ok.end());
    // The iterator is written through next, which would be undefined at the end of the vector.
    ASSERT_NE(name, refused.end());
    *name = 0xFF;
    const Bytes whole = game::encode_save_data(full_record());
    // Half of 182 is 91 bytes, a cut inside the first entry's extra, so this file is refused for
    // ending early.
    const Bytes half(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));

    with_loader([&](lumora::AssetLoader& loader) {
        write_file(path, refused);
        SaveData loaded;
        const std::string said = load_saying(loader, loaded);
        EXPECT_EQ(loaded, SaveData{});
        // Byte 116 is the length prefix of the second name: 59 for the head with three heroes and
        // five skins, 8 for the entry count and 49 for the first entry.
        EXPECT_EQ(said, path.string() +
                            " is damaged (The text at byte 116 is not UTF-8), the "
                            "game starts from the defaults; the damaged file is kept "
                            "as sowmire_reda_vezorad.sav.bad\n");
        EXPECT_EQ(file_bytes(kept), refused);

        // The next write moment puts a fresh file beside the kept one.
        ASSERT_TRUE(game::write_save_data(loader, loaded));
        EXPECT_EQ(file_bytes(path), game::encode_save_data(SaveData{}));
        EXPECT_EQ(file_bytes(kept), refused);

        // Another refused file replaces the one kept before: the newest is kept.
        write_file(path, half);
        EXPECT_NE(load_saying(loader, loaded).find("kept as sowmire_reda_vezorad.sav.bad"),
                  std::string::npos);
        EXPECT_EQ(file_bytes(kept), half);
        // The refused file was moved, not copied, so the save path stays free until the next
        // write.
        EXPECT_FALSE(std::filesystem::exists(path));
    });
}

TEST(SaveFile, PipeOrFolderInItsPlaceGivesTheDefaultsWithOneLineAndNeverWaits) {
    test_support::TempWorkdir workdir;
    const auto path = workdir.data_home() / "Save Test" / "sowmire_reda_vezorad.sav";
    with_loader([&](lumora::AssetLoader& loader) {
        {
            // Opening a named pipe for reading normally blocks until a writer appears, so a load
            // that simply opened it would hang this test.
            const test_support::NamedPipe pipe(path);
            SaveData loaded = full_record();
            EXPECT_EQ(load_saying(loader, loaded),
                      path.string() +
                          " cannot be read (Not a regular file), the game starts from the "
                          "defaults; the unread file is kept as sowmire_reda_vezorad.sav.bad\n");
            EXPECT_EQ(loaded, SaveData{});
            EXPECT_FALSE(std::filesystem::exists(path)) << "the pipe is moved aside";
            // The next write takes the pipe's place.
            ASSERT_TRUE(game::write_save_data(loader, full_record()));
            EXPECT_EQ(load_saying(loader, loaded), "");
            EXPECT_EQ(loaded, full_record());
        }
        // The write above left a regular file here, which has to go before a folder can take its
        // name.
        std::filesystem::remove(path);
        std::filesystem::create_directory(path);
        SaveData loaded = full_record();
        // Compared only up to "defaults; ", so this test leaves open what the line says became of
        // the folder.
        EXPECT_NE(load_saying(loader, loaded)
                      .find(" cannot be read (Is a directory), the game starts from the "
                            "defaults; "),
                  std::string::npos);
        EXPECT_EQ(loaded, SaveData{});
    });
}

TEST(SaveFile, FailedWriteReturnsTheStoresError) {
    test_support::TempWorkdir workdir;
    // A folder where the save file should be: no file can be written there.
    std::filesystem::create_directories(workdir.data_home() / "Save Test" /
                                        "sowmire_reda_vezorad.sav");
    with_loader([&](lumora::AssetLoader& loader) {
        const auto written = game::write_save_data(loader, full_record());
        ASSERT_FALSE(written);
        EXPECT_FALSE(written.error().message.empty());
        SaveData loaded = full_record();
        // The returned text is dropped on purpose; what counts is that the load after a failed
        // write still ends in the defaults.
        load_saying(loader, loaded);
        EXPECT_EQ(loaded, SaveData{});
    });
}

}  // namespace
