/*
 * Finds, reads and writes a game's files under two roots, the content folder and the user-data
 * folder, and keeps what was loaded. A texture request goes through the textures already held,
 * then the atlas, then a PNG file of its own. Textures and fonts sit in vectors, with maps from
 * key to position, so code that moves an element must also put the positions right, and a pointer
 * from a lookup lasts only until the vector next changes. User files are written to a temporary
 * name and renamed into place, so a reader finds the old content or the new, whole.
 */
#include "lumora/asset_store.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <utility>

#include "assets/atlas_white.hpp"
#include "lumora/image.hpp"
#include "lumora/json_limits.hpp"
#include "lumora/utf8.hpp"
#include "rendering/font_face.hpp"
#include "rendering/gl_texture.hpp"

namespace lumora {

namespace {

// Takes an errno value. Callers pass errno straight away, before a destructor's close can change
// it.
std::string os_error_text(int error) {
    return std::system_category().message(error);
}

// Closes a POSIX file descriptor when it leaves scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same number twice, and by then the number may belong to another open
    // file.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Hands the descriptor to the caller and leaves -1 behind, which the destructor skips.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

std::string too_large(std::size_t max_bytes) {
    return "Larger than the " + std::to_string(max_bytes) + " bytes such a file may hold";
}

// Only a regular file is read. A named pipe would block a plain open until some writer came,
// and a device might never end: the open does not wait (which changes nothing for a regular
// file), and anything but a regular file is refused before the first read. A file beyond
// `max_bytes` is refused by its size, and one that grows past it while read stops there.
Result<std::vector<std::uint8_t>> read_whole_file(
    const std::string& path, std::size_t max_bytes = std::numeric_limits<std::size_t>::max()) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) return fail(os_error_text(errno));
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) return fail(os_error_text(errno));
    // A folder opens read-only without an error, so it is refused here, with the system's own text
    // for it.
    if (S_ISDIR(status.st_mode)) return fail(os_error_text(EISDIR));
    if (!S_ISREG(status.st_mode)) return fail("Not a regular file");
    if (static_cast<std::uintmax_t>(status.st_size) > max_bytes) return fail(too_large(max_bytes));
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
        if (got < 0) {
            // A signal came before any byte was read; the same read is simply tried again.
            if (errno == EINTR) continue;
            return fail(os_error_text(errno));
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
        // Checked after each chunk, so the buffer passes the limit by at most one chunk (65536
        // bytes) before the read is given up.
        if (bytes.size() > max_bytes) return fail(too_large(max_bytes));
    }
    return bytes;
}

// A write may take fewer bytes than offered, so the loop goes on from where the last one stopped:
// of 10 bytes with 4 taken, the next call offers the 6 from offset 4. Empty data succeeds without
// a write.
Status write_all(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (put < 0) {
            if (errno == EINTR) continue;
            return fail(os_error_text(errno));
        }
        written += static_cast<std::size_t>(put);
    }
    return {};
}

// Makes the renamed file survive a power cut as well as a crash.
void sync_folder(const std::string& folder) {
    // A folder that can't be opened or synced is not reported: the rename has already happened,
    // and only its durability is at stake.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

// One picture of the content's atlas: its path, its page's path, and its rectangle in the page
// (top row first).
struct AtlasEntry {
    std::string path;
    std::string page;
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
};

// atlas.json, if the content has one: every picture it places, and its white patch under
// atlas_white_key_text.
Result<std::vector<AtlasEntry>> read_atlas(const std::string& asset_root) {
    const std::string file = asset_root + "atlas.json";
    std::error_code error;
    // Having no atlas is not a failure: the empty list sends every path to a file of its own.
    if (!std::filesystem::exists(file, error)) return std::vector<AtlasEntry>{};
    // Read past the file count: the atlas is the store's own business, not a load's.
    const auto data = read_whole_file(file);
    if (!data) {
        return fail("Unable to read the atlas " + lumora::quoted(file) + ": " +
                    data.error().message);
    }
    const std::string_view text(reinterpret_cast<const char*>(data->data()), data->size());
    // Checked before the parse, so that text beyond the limits never reaches the parser.
    if (auto beyond = json_limits_error(text)) {
        return fail("Unable to read the atlas " + lumora::quoted(file) + ": " + *beyond);
    }
    std::vector<AtlasEntry> places;
    try {
        const nlohmann::json atlas = nlohmann::json::parse(*data);
        const auto& pages = atlas.at("pages");
        // The page is stored as an index into "pages" and becomes that page's path here: with
        // pages ["a.png", "b.png"], page 1 gives "b.png". A missing field or an index past the end
        // throws, and the catch below turns that into a failure of the whole atlas.
        const auto read_place = [&](std::string path, const nlohmann::json& place) {
            return AtlasEntry{std::move(path),
                              pages.at(place.at("page").get<std::size_t>()).get<std::string>(),
                              place.at("x").get<std::uint16_t>(),
                              place.at("y").get<std::uint16_t>(),
                              place.at("w").get<std::uint16_t>(),
                              place.at("h").get<std::uint16_t>()};
        };
        for (const auto& [picture, place] : atlas.at("images").items()) {
            places.push_back(read_place(picture, place));
        }
        // Added last, so it wins over a picture of the same name when atlas_place fills its map
        // with insert_or_assign.
        if (atlas.contains("white")) {
            places.push_back(read_place(std::string(atlas_white_key_text), atlas.at("white")));
        }
    } catch (const nlohmann::json::exception& failure) {
        return fail("Unable to read the atlas " + lumora::quoted(file) + ": " + failure.what());
    }
    return places;
}

}  // namespace

std::string roaming_data_folder() {
    // Only an absolute path counts; an empty or relative value falls through to HOME.
    if (const char* data_home = std::getenv("XDG_DATA_HOME"); data_home && data_home[0] == '/') {
        return data_home;
    }
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0') {
        return std::string(home) + "/.local/share";
    }
    // Empty means that neither variable gave a folder.
    return {};
}

// A folder named assets in the working directory wins over the installed one. The installed folder
// must end with a slash because file names are appended to the root as they are: root +
// "atlas.json". If neither exists the working path is still returned, and the failure shows at the
// first read of a file.
std::string choose_asset_root(const std::string& installed_folder) {
    const std::string working = "./assets/";
    std::error_code error;
    if (std::filesystem::is_directory(working, error)) return working;
    if (!installed_folder.empty() && installed_folder.ends_with('/') &&
        std::filesystem::path(installed_folder).is_absolute() &&
        std::filesystem::is_directory(installed_folder, error)) {
        return installed_folder;
    }
    return working;
}

Result<AssetStore> AssetStore::create(std::string_view game_name, const UserFolderSettings& folders,
                                      const std::string& installed_assets,
                                      std::uint32_t texture_budget_side) {
    AssetStore store;
    store.texture_budget_side_ = texture_budget_side;
    store.asset_root_ = choose_asset_root(installed_assets);
    // 4 x 4 pixels of 4 bytes each, 64 bytes in all.
    const std::vector<std::uint8_t> opaque_white(4 * 4 * 4, 0xFF);
    auto default_texture =
        make_texture(TextureKey(std::string(default_texture_key_text)), 4, 4, opaque_white);
    if (!default_texture) return std::unexpected(default_texture.error());
    store.textures_.reserve(100);
    store.fonts_.reserve(100);
    store.parsed_fonts_.reserve(100);
    // Copied out first: arguments are evaluated in no fixed order, so reading the key in the call
    // below could find a record already moved from.
    TextureKey key = default_texture->key();
    store.insert_texture(std::move(key), std::move(*default_texture));

    // path_under refuses any path that is not valid UTF-8, so a folder with such a name would make
    // every later read of user files fail. The working directory serves instead.
    const bool roaming_known =
        !folders.roaming_folder.empty() && !utf8_error(folders.roaming_folder);
    const std::string base = roaming_known ? folders.roaming_folder : "./";
    // The slash may be doubled (".//name/"), which POSIX paths allow. The one at the end matters,
    // as names are appended directly.
    store.user_data_root_ = base + "/" + std::string(game_name) + "/";

    std::error_code error;
    if (!std::filesystem::exists(store.user_data_root_, error)) {
        // Creates missing parent folders too, and resets `error`, so what exists() left in it is
        // not mistaken for a failure here.
        std::filesystem::create_directories(store.user_data_root_, error);
        if (error) {
            return fail("Unable to create the user-data folder " +
                        lumora::quoted(store.user_data_root_) +
                        " (where the save and settings files are kept): " + error.message());
        }
    }
    return store;
}

// Destroying a unique_ptr<ParsedFont> needs the complete type, so these are defined where it is
// known.
AssetStore::AssetStore(AssetStore&&) noexcept = default;
AssetStore& AssetStore::operator=(AssetStore&&) noexcept = default;
AssetStore::~AssetStore() = default;

// A path that already contains the root is kept, any other gets the root in front: with
// "./assets/", both "ui/a.png" and "./assets/ui/a.png" give "./assets/ui/a.png". The working
// directory then goes before it, unless the result is absolute, in which case operator/ keeps it
// alone. The path is not normalised, so "./" stays inside it.
Result<std::string> AssetStore::path_under(const std::string& root, std::string_view path) const {
    const std::string full = std::string_view(path).find(root) != std::string_view::npos
                                 ? std::string(path)
                                 : root + std::string(path);
    std::error_code error;
    const std::filesystem::path working_directory = std::filesystem::current_path(error);
    if (error) return fail(error.message());
    std::string joined = (working_directory / full).string();
    if (utf8_error(joined)) return fail("Unable to parse string out of OsString");
    return joined;
}

Result<std::vector<std::uint8_t>> AssetStore::read_under(const std::string& root,
                                                         std::string_view path) {
    const Result<std::string> joined = path_under(root, path);
    if (!joined) return std::unexpected(joined.error());
    // Counts attempts, not successes: a missing file adds one too, but a path that could not be
    // formed does not.
    ++file_reads_;
    return read_whole_file(*joined);
}

Result<std::vector<std::uint8_t>> AssetStore::bytes(std::string_view path) {
    return read_under(asset_root_, path);
}

// The same read as bytes(), then a check that the content is UTF-8; a failure carries the
// decoder's description of the first fault.
Result<std::string> AssetStore::string(std::string_view path) {
    auto data = bytes(path);
    if (!data) return std::unexpected(data.error());
    std::string text(data->begin(), data->end());
    if (auto error = utf8_error(text)) return fail(*error);
    return text;
}

Result<std::vector<std::uint8_t>> AssetStore::user_bytes(std::string_view name) {
    return read_under(user_data_root_, name);
}

Result<std::optional<std::vector<std::uint8_t>>> AssetStore::user_bytes_if_present(
    std::string_view name, std::size_t max_bytes) {
    const Result<std::string> joined = path_under(user_data_root_, name);
    if (!joined) return std::unexpected(joined.error());
    // lstat, so that a link pointing nowhere counts as there, and its read says what is wrong.
    struct stat status {};
    // Only ENOENT means absent. Any other lstat error goes on to the read, which fails with a
    // message instead of passing for a file that was never written.
    if (::lstat(joined->c_str(), &status) != 0 && errno == ENOENT) return std::nullopt;
    ++file_reads_;
    auto bytes = read_whole_file(*joined, max_bytes);
    if (!bytes) return std::unexpected(bytes.error());
    return std::optional(std::move(*bytes));
}

// Replaces a file already there under the new name, as POSIX rename does. The folder is synced
// afterwards because the rename changes the folder, not the file.
Status AssetStore::rename_user_file(std::string_view name, std::string_view new_name) {
    const std::string from = user_data_root_ + std::string(name);
    const std::string to = user_data_root_ + std::string(new_name);
    if (::rename(from.c_str(), to.c_str()) != 0) return fail(os_error_text(errno));
    sync_folder(user_data_root_);
    return {};
}

// The order matters: write, fsync, close, rename, then sync the folder. Until the rename the file
// under `name` is untouched, so a failure at any earlier step leaves the previous content in
// place.
Status AssetStore::write_user_bytes(std::string_view name, std::span<const std::uint8_t> data) {
    const std::string path = user_data_root_ + std::string(name);
    const std::string temporary = path + ".tmp";
    // Always a new file: whatever a crash or a hand left under the temporary name (a named pipe
    // would block the open until some reader came) goes first.
    ::unlink(temporary.c_str());
    // O_EXCL makes the open fail if something has taken the temporary name again since the unlink.
    FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (file.get() < 0) return fail(os_error_text(errno));
    Status written = write_all(file.get(), data);
    // The data must be on disk before the rename; otherwise a power cut could leave the final name
    // on an incomplete file.
    if (written && ::fsync(file.get()) != 0) written = fail(os_error_text(errno));
    // Closed by hand because close can report a late write error, which the destructor would drop.
    // release() keeps the destructor from closing the number again.
    const int closed = ::close(file.release());
    if (written && closed != 0) written = fail(os_error_text(errno));
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
        written = fail(os_error_text(errno));
    }
    // The first error is the one returned, since each later step runs or reports only while
    // `written` still holds success.
    if (!written) {
        ::unlink(temporary.c_str());
        return written;
    }
    sync_folder(user_data_root_);
    return {};
}

// Loads at most once per key: a texture already held is returned without touching a file. The path
// itself is the key, so two spellings of one file make two textures.
Result<TextureKey> AssetStore::texture(std::string_view path) {
    TextureKey key{std::string(path)};
    if (find_texture(key)) return key;
    auto place = atlas_place(path);
    if (!place) return std::unexpected(place.error());
    // An entry that names itself as its page is read as a plain file; texture_in_atlas would ask
    // for the same path again without end.
    if (*place && (*place)->page != path) return texture_in_atlas(std::move(key), **place);
    auto data = bytes(path);
    if (!data) return std::unexpected(data.error());
    // An image no texture may hold is never unpacked: a header of a few bytes can claim any
    // size, and the decoder takes the memory for it before it finds the pixels missing.
    auto image = decode_png(*data, largest_texture_side());
    if (!image) return fail("Unable to decode " + quoted(path) + ": " + image.error().message);
    return create_texture_rgba(std::move(key), image->width, image->height, image->rgba);
}

// The smaller of the two limits holds: 4096 and a budget of 2048 give 2048.
std::uint32_t AssetStore::largest_texture_side() const {
    return std::min(max_texture_side(), texture_budget_side_);
}

// Reads the atlas on the first call and keeps it. A null pointer means the atlas does not place
// this path; an error means the atlas could not be used. After a failed read `atlas_` stays empty,
// so the next call reads again.
Result<const AssetStore::AtlasPlace*> AssetStore::atlas_place(std::string_view path) {
    if (!atlas_) {
        auto entries = read_atlas(asset_root_);
        if (!entries) return std::unexpected(entries.error());
        // Set before the white patch is made: texture() below comes back into this method, and
        // must find the atlas present instead of reading it anew.
        atlas_.emplace();
        for (AtlasEntry& entry : *entries) {
            atlas_->insert_or_assign(
                std::move(entry.path),
                AtlasPlace{std::move(entry.page), entry.x, entry.y, entry.width, entry.height});
        }
        const bool has_white = atlas_->contains(atlas_white_key_text);
        // The white patch is made at once: rectangles look for it without loading anything.
        if (has_white) {
            if (auto patch = texture(atlas_white_key_text); !patch) {
                return std::unexpected(patch.error());
            }
        }
    }
    const auto place = atlas_->find(path);
    return place == atlas_->end() ? nullptr : &place->second;
}

Result<TextureKey> AssetStore::texture_in_atlas(TextureKey key, const AtlasPlace& place) {
    auto page_key = texture(place.page);
    if (!page_key) return std::unexpected(page_key.error());
    // texture() has just found or inserted this key, so the lookup succeeds. The reference points
    // into `textures_` and is good only until the next insert.
    const TextureRecord& page = *find_texture(*page_key);
    // The sums are made in int, so 16-bit values can't wrap: x 1000 with width 100 gives 1100,
    // refused on a page 1024 wide. TextureRecord::region relies on this check, as its bottom-up
    // origin would otherwise go negative.
    if (place.width == 0 || place.height == 0 || place.x + place.width > page.width() ||
        place.y + place.height > page.height()) {
        return fail("The atlas places " + lumora::quoted(key.text()) + " outside its page " +
                    lumora::quoted(place.page));
    }
    // The region is built as an argument, before insert_texture can move the page's record.
    insert_texture(key,
                   TextureRecord::region(key, page, place.x, place.y, place.width, place.height));
    return key;
}

// A texture already held under the key is replaced, but only once the new target has been made; on
// failure the old one stays.
Result<TextureKey> AssetStore::create_render_target(TextureKey key, std::uint32_t width,
                                                    std::uint32_t height, TextureFilter filter) {
    auto record = make_render_target(key, width, height, filter);
    if (!record) return std::unexpected(record.error());
    insert_texture(key, std::move(*record));
    return key;
}

Result<TextureKey> AssetStore::create_texture_rgba(TextureKey key, std::uint32_t width,
                                                   std::uint32_t height,
                                                   std::span<const std::uint8_t> rgba) {
    auto record = make_texture(key, width, height, rgba);
    if (!record) return std::unexpected(record.error());
    insert_texture(key, std::move(*record));
    return key;
}

const TextureRecord* AssetStore::find_texture(const TextureKey& key) const {
    auto it = texture_index_.find(key);
    if (it == texture_index_.end() || it->second >= textures_.size()) return nullptr;
    return &textures_[it->second];
}

// Replacing erases the old record, which shifts the later ones down, so the whole index is
// rebuilt. With A, B, C at 0, 1, 2, a new A leaves B at 0, C at 1 and A at 2.
void AssetStore::insert_texture(TextureKey key, TextureRecord record) {
    if (auto it = texture_index_.find(key); it != texture_index_.end()) {
        textures_.erase(textures_.begin() + static_cast<std::ptrdiff_t>(it->second));
        texture_index_.clear();
        for (std::size_t i = 0; i < textures_.size(); ++i) {
            texture_index_.emplace(textures_[i].key(), i);
        }
    }
    textures_.push_back(std::move(record));
    texture_index_.insert_or_assign(std::move(key), textures_.size() - 1);
}

const AsepriteSheet* AssetStore::find_sheet(std::string_view json_path) const {
    auto it = sheets_.find(json_path);
    return it == sheets_.end() ? nullptr : &it->second;
}

// The first sheet under a path stays: a second insert changes nothing and returns the one already
// held.
const AsepriteSheet& AssetStore::insert_sheet(std::string_view json_path, AsepriteSheet sheet) {
    return sheets_.try_emplace(std::string(json_path), std::move(sheet)).first->second;
}

const DecodedSound* AssetStore::find_sound(const SoundKey& key) const {
    auto it = sounds_.find(key);
    return it == sounds_.end() ? nullptr : it->second.get();
}

// Keeps the first sound under a key, as insert_sheet does, so sounds already shared out remain the
// stored ones.
void AssetStore::insert_sound(const SoundKey& key, std::shared_ptr<const DecodedSound> sound) {
    sounds_.try_emplace(key, std::move(sound));
}

const FontRecord* AssetStore::find_font(const FontKey& key) const {
    auto it = font_index_.find(key);
    return it == font_index_.end() ? nullptr : &fonts_[it->second];
}

FontRecord* AssetStore::find_font(const FontKey& key) {
    auto it = font_index_.find(key);
    return it == font_index_.end() ? nullptr : &fonts_[it->second];
}

// A known key is overwritten in its place, unlike a texture. Positions never shift, so aliases to
// that position see the new record.
void AssetStore::insert_font(FontKey key, FontRecord record) {
    if (auto it = font_index_.find(key); it != font_index_.end()) {
        fonts_[it->second] = std::move(record);
        return;
    }
    fonts_.push_back(std::move(record));
    font_index_.emplace(std::move(key), fonts_.size() - 1);
}

// The vector holds pointers, so a ParsedFont keeps its address when the vector grows; only
// replacing it under its key, or an alias of it, destroys it.
ParsedFont* AssetStore::find_parsed_font(const FontKey& key) {
    auto it = parsed_font_index_.find(key);
    return it == parsed_font_index_.end() ? nullptr : parsed_fonts_[it->second].get();
}

void AssetStore::insert_parsed_font(FontKey key, std::unique_ptr<ParsedFont> font) {
    if (auto it = parsed_font_index_.find(key); it != parsed_font_index_.end()) {
        parsed_fonts_[it->second] = std::move(font);
        return;
    }
    parsed_fonts_.push_back(std::move(font));
    parsed_font_index_.emplace(std::move(key), parsed_fonts_.size() - 1);
}

// Searches in insertion order, so of several fonts from one file the first is returned. The
// pointer leads into `fonts_`.
const FontKey* AssetStore::find_font_of_file(std::string_view path) const {
    for (const FontRecord& font : fonts_) {
        if (font.key.path == path) return &font.key;
    }
    return nullptr;
}

// Lets a second key share the position of an existing font; no record is copied, and the record
// keeps its own key. The two indexes are handled apart, so a font present in just one is aliased
// there alone, and an unknown `existing` changes nothing.
void AssetStore::alias_font(const FontKey& existing, FontKey alias) {
    if (auto it = font_index_.find(existing); it != font_index_.end()) {
        font_index_.insert_or_assign(alias, it->second);
    }
    if (auto it = parsed_font_index_.find(existing); it != parsed_font_index_.end()) {
        parsed_font_index_.insert_or_assign(std::move(alias), it->second);
    }
}

}  // namespace lumora
