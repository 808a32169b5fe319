#pragma once
// Everything the game keeps between runs: unlocks, options, the leaderboard and achievement
// progress, in one record stored whole as the user file "sowmire_reda_vezorad.sav".
//
// GameRoot holds the one live record for the whole run; screens get copies, or GameRoot's
// own record where they change it. The file is read once at start (load_save_data) and
// rewritten whole, with GameRoot's current record, at these moments:
//   1. when the main menu is entered;
//   2. when the game-over screen is entered, before it is built;
//   3. when the options panel is closed, from the main menu or from the pause menu;
//   4. when a name has been entered on the leaderboard and the list updated;
//   5. when an achievement completes in a stage (its unlock must not wait for the stage's end);
//   6. when the run ends: Exit, Quit, or the window closed, from any screen.
// A failed write is ignored: play goes on with the record in memory and the next moment tries
// again.
//
// File layout, all numbers little-endian, no header, version or checksum: the members of
// SaveData in declaration order. Kinds are u16 numbers, bools one byte 0 or 1, texts a u64
// byte length and the UTF-8 bytes, lists a u64 count and the elements, maps a u64 count and
// key-value pairs. The default record is 77 bytes.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kinds.hpp"
#include "lumora/engine.hpp"
#include "lumora/error.hpp"

namespace game {

inline constexpr std::string_view save_file_name = "sowmire_reda_vezorad.sav";
// The window-size option runs from 1 to this.
inline constexpr std::uint64_t largest_window_scale = 5;

struct LeaderboardEntry {
    std::string name;         // UTF-8, as typed on the leaderboard screen
    std::uint64_t wave = 0;   // the wave the run reached
    std::uint64_t extra = 0;  // kept for the file's sake; the game always writes 0
    std::uint32_t score = 0;
    std::vector<PlayerPick> players;  // one pick per player, in player order
    bool operator==(const LeaderboardEntry&) const = default;
};

// Value-initialised, the record holds the defaults of a fresh game.
struct SaveData {
    std::vector<HeroKind> unlocked_heroes = {HeroKind::Sowmire};
    std::vector<SkinKind> unlocked_skins = {SkinKind::Default, SkinKind::SowmireHeroine,
                                            SkinKind::VerdantBoxing, SkinKind::CyberSniper};
    double bgm_volume = 0.4;  // gain of the "BGM" mixer, 0.0-1.0
    double sfx_volume = 0.4;  // gain of the "SFX" mixer, 0.0-1.0
    bool fullscreen = true;
    // The window is 256 x scale by 240 x scale when not full screen; usually 1-5, but a file
    // may hold anything, so apply it through effective_window_scale.
    std::uint64_t window_scale = 3;
    std::uint8_t hit_stop_level = 4;      // 0-4, a quarter of full strength per step
    std::uint8_t screen_shake_level = 4;  // 0-4, a quarter of full strength per step
    std::vector<LeaderboardEntry> leaderboard;
    std::vector<AchievementKind> achievements;  // the completed ones, in order of completion
    // Counters of achievements that need several events. Ordered, so the encoding of a record
    // is always the same bytes.
    std::map<AchievementKind, std::uint64_t> achievement_progress;
    bool operator==(const SaveData&) const = default;
};

std::vector<std::uint8_t> encode_save_data(const SaveData& save);

// The inverse of encode. Fails on: an item cut short, a kind number out of its range, a text
// that is not UTF-8. A fullscreen byte other than 0 reads as true; the u8 levels are taken as
// they are. A counter key met twice keeps the later counter. Bytes after the last item are
// ignored.
lumora::Result<SaveData> decode_save_data(std::span<const std::uint8_t> bytes);

// What a save file that cannot be read or does not decode is renamed to, beside the save file.
inline constexpr std::string_view refused_save_suffix = ".bad";

// Far beyond any save the game writes (a leaderboard entry takes some tens of bytes): a larger
// file is refused by its size, unread.
inline constexpr std::size_t save_file_max_bytes = 64 * 1024 * 1024;

// The record of the save file, or the defaults when the file is missing, empty, unreadable or
// does not decode. A missing or empty file is a first start and says nothing. A file that
// cannot be read (not a regular file, no permission, too large) or does not decode is renamed
// to "sowmire_reda_vezorad.sav.bad" (replacing an older one), so that the next write cannot
// take its scores and unlocks with it, and one line on `warnings` names it and says why.
SaveData load_save_data(lumora::AssetLoader& loader, std::ostream& warnings);

// Encodes the record and replaces the save file with it. Callers ignore a failure.
lumora::Status write_save_data(lumora::AssetLoader& loader, const SaveData& save);
// A write moment: the file is written, and a failure is let go, since the next moment
// writes the whole record again.
void write_save_at_moment(lumora::EngineHandle& handle, const SaveData& save);

// The window scale to apply: the record's value when it is 1-5, otherwise the default 3, so
// a hand-edited 0 or a huge number can neither hide the window nor ask for an impossible one.
std::uint64_t effective_window_scale(const SaveData& save);

// The volumes and levels to apply and show, by the same reasoning: a volume outside 0-1 is
// held to it (NaN gives the default), a level above 4 counts as 4. The record keeps its bytes.
double effective_bgm_volume(const SaveData& save);
double effective_sfx_volume(const SaveData& save);
std::uint8_t effective_hit_stop_level(const SaveData& save);
std::uint8_t effective_screen_shake_level(const SaveData& save);

}  // namespace game
