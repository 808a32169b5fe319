/*
 * Converts SaveData to and from its byte form, and loads and stores that form as the user's save
 * file. The format has no field names or tags, so encode_save_data and decode_save_data must
 * handle the same fields in the same order and widths. Loading always yields a usable SaveData: a
 * file that cannot be read or decoded is renamed aside, with a warning, and the defaults are
 * returned. Decoding keeps out-of-range settings as stored, and the effective_ functions bound
 * them when they are asked for.
 */
#include "save/save_data.hpp"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <utility>

#include "save/little_endian.hpp"

namespace game {

namespace {

constexpr std::uint64_t default_window_scale = 3;
constexpr std::uint8_t largest_level = 4;

double bounded_volume(double stored, double fallback) {
    if (std::isnan(stored)) return fallback;
    return std::clamp(stored, 0.0, 1.0);
}

// Stores the enumerator's number, so renumbering or reordering the members of a kind changes what
// existing files mean.
template <class Kind>
void write_kind(ByteWriter& out, Kind kind) {
    out.u16(static_cast<std::uint16_t>(kind));
}

template <class T, class WriteOne>
void write_list(ByteWriter& out, const std::vector<T>& items, WriteOne write_one) {
    out.u64(items.size());
    for (const T& item : items) write_one(out, item);
}

void write_pick(ByteWriter& out, const PlayerPick& pick) {
    write_kind(out, pick.hero);
    write_kind(out, pick.skin);
}

void write_entry(ByteWriter& out, const LeaderboardEntry& entry) {
    out.text(entry.name);
    out.u64(entry.wave);
    out.u64(entry.extra);
    out.u32(entry.score);
    write_list(out, entry.players, write_pick);
}

// A kind's u16 number; a number of `count` or more names no member and fails the read.
template <class Kind>
Kind read_kind(ByteReader& in, std::uint8_t count, std::string_view label) {
    // Taken before the read moves on, so the message gives the byte where the number starts. With
    // a count of 5, numbers 0 to 4 are accepted and 5 fails.
    const std::size_t start = in.position();
    const std::uint16_t number = in.u16();
    if (number >= count) {
        in.fail("Unknown " + std::string(label) + " number " + std::to_string(number) +
                " at byte " + std::to_string(start));
        return Kind{};
    }
    return static_cast<Kind>(number);
}

HeroKind read_hero(ByteReader& in) {
    return read_kind<HeroKind>(in, hero_kind_count, "hero");
}

SkinKind read_skin(ByteReader& in) {
    return read_kind<SkinKind>(in, skin_kind_count, "skin");
}

AchievementKind read_achievement(ByteReader& in) {
    return read_kind<AchievementKind>(in, achievement_kind_count, "achievement");
}

// Nothing is reserved from the count: a count larger than the data fails when the data runs
// out, so a corrupt count cannot ask for a huge allocation.
template <class ReadOne>
auto read_list(ByteReader& in, ReadOne read_one) {
    std::vector<decltype(read_one(in))> items;
    const std::uint64_t count = in.u64();
    for (std::uint64_t i = 0; i < count && !in.failed(); ++i) {
        // An item may fail halfway through, so the error is checked again before it is added. If
        // the count says 1000 but the data holds three whole items, the fourth read fails and the
        // loop ends there.
        auto item = read_one(in);
        if (!in.failed()) items.push_back(std::move(item));
    }
    return items;
}

PlayerPick read_pick(ByteReader& in) {
    // Hero before skin, as write_pick wrote them; both are u16, so a swap would not be noticed by
    // the byte count.
    const HeroKind hero = read_hero(in);
    const SkinKind skin = read_skin(in);
    return {.hero = hero, .skin = skin};
}

LeaderboardEntry read_entry(ByteReader& in) {
    LeaderboardEntry entry;
    entry.name = in.text();
    entry.wave = in.u64();
    entry.extra = in.u64();
    entry.score = in.u32();
    entry.players = read_list(in, read_pick);
    return entry;
}

std::map<AchievementKind, std::uint64_t> read_progress(ByteReader& in) {
    std::map<AchievementKind, std::uint64_t> progress;
    const std::uint64_t count = in.u64();
    for (std::uint64_t i = 0; i < count && !in.failed(); ++i) {
        const AchievementKind kind = read_achievement(in);
        const std::uint64_t counter = in.u64();
        // When a kind occurs twice, the later counter replaces the earlier one. The counter is
        // read before this test, so each pass takes a whole pair of 10 bytes.
        if (!in.failed()) progress.insert_or_assign(kind, counter);
    }
    return progress;
}

}  // namespace

// With empty lists and no progress the result is 67 bytes: 40 for the five counts, 16 for the
// volumes, 8 for the window scale and 3 for the single-byte fields.
std::vector<std::uint8_t> encode_save_data(const SaveData& save) {
    ByteWriter out;
    write_list(out, save.unlocked_heroes, write_kind<HeroKind>);
    write_list(out, save.unlocked_skins, write_kind<SkinKind>);
    out.f64(save.bgm_volume);
    out.f64(save.sfx_volume);
    out.u8(save.fullscreen ? 1 : 0);
    out.u64(save.window_scale);
    out.u8(save.hit_stop_level);
    out.u8(save.screen_shake_level);
    write_list(out, save.leaderboard, write_entry);
    write_list(out, save.achievements, write_kind<AchievementKind>);
    // The same layout as write_list, a count and then the items, written out here because that
    // helper takes a vector. The map is walked in key order, so equal saves give equal bytes.
    out.u64(save.achievement_progress.size());
    for (const auto& [kind, counter] : save.achievement_progress) {
        write_kind(out, kind);
        out.u64(counter);
    }
    return std::move(out).take();
}

lumora::Result<SaveData> decode_save_data(std::span<const std::uint8_t> bytes) {
    ByteReader in(bytes);
    // The reads need no checks in between: after a failure the rest return zeros or empty lists,
    // and finish() gives the error instead of this half-filled save.
    SaveData save;
    save.unlocked_heroes = read_list(in, read_hero);
    save.unlocked_skins = read_list(in, read_skin);
    save.bgm_volume = in.f64();
    save.sfx_volume = in.f64();
    // Any byte other than 0 counts as true, and the next encode writes it as 1.
    save.fullscreen = in.u8() != 0;
    save.window_scale = in.u64();
    save.hit_stop_level = in.u8();
    save.screen_shake_level = in.u8();
    save.leaderboard = read_list(in, read_entry);
    save.achievements = read_list(in, read_achievement);
    save.achievement_progress = read_progress(in);
    return in.finish(std::move(save));
}

namespace {

// The next write would replace the file, and with it every score and unlock a reader could
// not reach: it is moved aside first, over any file kept there before.
void keep_aside(lumora::AssetLoader& loader, std::string_view which, std::ostream& warnings) {
    // Both outcomes complete the warning that the caller began and left open after "; ". A failed
    // rename is only reported, and the game still starts.
    const std::string kept_name = std::string(save_file_name) + std::string(refused_save_suffix);
    const lumora::Status kept = loader.rename_user_file(save_file_name, kept_name);
    if (kept) {
        warnings << "the " << which << " file is kept as " << kept_name << "\n";
    } else {
        warnings << "it could not be kept aside (" << kept.error().message << ")\n";
    }
}

}  // namespace

SaveData load_save_data(lumora::AssetLoader& loader, std::ostream& warnings) {
    const std::string path = loader.store().user_data_root() + std::string(save_file_name);
    // Two layers are unwrapped in turn: a failed result means the file could not be read, and an
    // empty optional inside a good result means there is no file. An empty file has to be sorted
    // out before decoding, since the first u64 would fail and it would be reported as damaged.
    const auto bytes = loader.user_bytes_if_present(save_file_name, save_file_max_bytes);
    if (!bytes) {
        warnings << path << " cannot be read (" << bytes.error().message
                 << "), the game starts from the defaults; ";
        keep_aside(loader, "unread", warnings);
        return SaveData{};
    }
    // No file is a first start, and an empty one holds nothing to keep.
    if (!*bytes || (*bytes)->empty()) return SaveData{};
    auto decoded = decode_save_data(**bytes);
    if (decoded) return std::move(*decoded);
    warnings << path << " is damaged (" << decoded.error().message
             << "), the game starts from the defaults; ";
    keep_aside(loader, "damaged", warnings);
    return SaveData{};
}

lumora::Status write_save_data(lumora::AssetLoader& loader, const SaveData& save) {
    // The whole save is encoded in memory before the store is asked to write anything.
    const std::vector<std::uint8_t> bytes = encode_save_data(save);
    return loader.write_user_bytes(save_file_name, bytes);
}

// A scale outside the range gives the default of 3, not the nearest limit: a stored 0 gives 3, not
// 1.
std::uint64_t effective_window_scale(const SaveData& save) {
    if (save.window_scale < 1 || save.window_scale > largest_window_scale) {
        return default_window_scale;
    }
    return save.window_scale;
}

void write_save_at_moment(lumora::EngineHandle& handle, const SaveData& save) {
    lumora::AssetLoader loader = handle.loader();
    (void)write_save_data(loader, save);
}

// The fallback for NaN comes from a fresh SaveData, so the default volume is defined in one place.
double effective_bgm_volume(const SaveData& save) {
    return bounded_volume(save.bgm_volume, SaveData{}.bgm_volume);
}

double effective_sfx_volume(const SaveData& save) {
    return bounded_volume(save.sfx_volume, SaveData{}.sfx_volume);
}

// Levels above the range drop to the largest, so a stored 9 counts as 4. No lower check is needed
// because the type is unsigned.
std::uint8_t effective_hit_stop_level(const SaveData& save) {
    return std::min(save.hit_stop_level, largest_level);
}

std::uint8_t effective_screen_shake_level(const SaveData& save) {
    return std::min(save.screen_shake_level, largest_level);
}

}  // namespace game
