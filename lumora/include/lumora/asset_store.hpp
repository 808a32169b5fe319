#pragma once
// Owns every loaded asset and knows the two folders the program uses: the read-only
// content folder "./assets/" (resolved against the working directory; an installed program
// without one reads its installed content folder) and the user's data folder, where the save
// file lives.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lumora/aseprite.hpp"
#include "lumora/error.hpp"
#include "lumora/font.hpp"
#include "lumora/sound.hpp"
#include "lumora/texture.hpp"

namespace lumora {

struct DecodedSound;  // the audio platform's decoded sound; see audio/decoded_sound.hpp
class ParsedFont;     // a font file parsed by the rasteriser; see rendering/font_face.hpp

// Where the user-data folder lives: `roaming_folder` + "/" + game name + "/". An empty
// roaming folder means it could not be had, and "./" is used instead.
struct UserFolderSettings {
    std::string roaming_folder;
};

// The platform's roaming application-data folder: $XDG_DATA_HOME if it is an absolute
// path, else $HOME/.local/share; empty if neither is known.
std::string roaming_data_folder();

// The folder content is read from: "./assets/" when the working directory has an "assets"
// folder, as a program run from its build folder does; otherwise the installed content
// folder, when one is given (an absolute path ending in "/") and is a folder; otherwise still
// "./assets/", so a load fails naming the file it looked for there.
std::string choose_asset_root(const std::string& installed_folder);

class AssetStore {
public:
    // Makes the default white texture (a GL context must be current) and the user-data
    // folder with its parents. Fails naming the folder, with the operating system's text, if
    // the folder cannot be created.
    // The asset root is "./assets/" unless choose_asset_root picks the installed folder.
    // No texture side exceeds `texture_budget_side` (see EngineSettings).
    static Result<AssetStore> create(
        std::string_view game_name, const UserFolderSettings& folders = {roaming_data_folder()},
        const std::string& installed_assets = {},
        std::uint32_t texture_budget_side = default_texture_budget_side);

    AssetStore(AssetStore&&) noexcept;
    AssetStore& operator=(AssetStore&&) noexcept;
    ~AssetStore();

    const std::string& asset_root() const { return asset_root_; }
    const std::string& user_data_root() const { return user_data_root_; }

    // Reads a file under the asset root by the path rule: a path that contains the root
    // text anywhere is used unchanged, any other is appended to the root; the result is
    // joined to the working directory. Only a regular file is read, as for user files.
    Result<std::vector<std::uint8_t>> bytes(std::string_view path);
    // As bytes, and the content must be UTF-8.
    Result<std::string> string(std::string_view path);
    // Reads a file of the user-data folder (same substring rule, with the user root).
    // Only regular files are read: anything else there (a folder, a named pipe, a device)
    // fails at once with a message saying so, and never blocks.
    Result<std::vector<std::uint8_t>> user_bytes(std::string_view name);
    // As user_bytes, except that no file by that name is not a failure but none: callers
    // tell a first start from a file that is there and cannot be read. A file larger than
    // `max_bytes` fails by its size alone, before a byte of it is read.
    Result<std::optional<std::vector<std::uint8_t>>> user_bytes_if_present(
        std::string_view name, std::size_t max_bytes = std::numeric_limits<std::size_t>::max());
    // Renames a user-data file within the folder, replacing whatever has the new name.
    Status rename_user_file(std::string_view name, std::string_view new_name);
    // Replaces a user-data file whole. The bytes go to a temporary file in the same
    // folder which is flushed and then renamed over the old one, so a crash or a full
    // disk leaves either the old file or the new one, never a partial file.
    Status write_user_bytes(std::string_view name, std::span<const std::uint8_t> bytes);

    // The longest side a texture may have: the GPU's limit or the content's budget, whichever
    // is smaller.
    std::uint32_t largest_texture_side() const;

    // Loads a PNG under the asset root once; the key is the path exactly as given. A file
    // that does not decode, or whose header claims a side longer than largest_texture_side,
    // fails with the decoder's text after the path.
    // When the content has an atlas ("atlas.json" under the asset root: see
    // tools/contentc/atlas.hpp) that places the path in one of its pages, the texture is that
    // part of the page instead, and pictures of one page are drawn together.
    Result<TextureKey> texture(std::string_view path);
    // Makes an RGBA8 render target of the given size under the given key (replacing one).
    Result<TextureKey> create_render_target(TextureKey key, std::uint32_t width,
                                            std::uint32_t height,
                                            TextureFilter filter = TextureFilter::Nearest);
    // Makes a texture from raw RGBA8 pixels, top row first, under the given key.
    Result<TextureKey> create_texture_rgba(TextureKey key, std::uint32_t width,
                                           std::uint32_t height,
                                           std::span<const std::uint8_t> rgba);

    const TextureRecord* find_texture(const TextureKey& key) const;
    // Replaces the record under an equal key (re-indexing the rest) or appends it.
    void insert_texture(TextureKey key, TextureRecord record);
    std::size_t texture_count() const { return textures_.size(); }

    // Parsed sheets by their JSON path exactly as given (see load_aseprite). A sheet is kept
    // for the store's life at a stable address; inserting under a path already held keeps
    // the first.
    const AsepriteSheet* find_sheet(std::string_view json_path) const;
    const AsepriteSheet& insert_sheet(std::string_view json_path, AsepriteSheet sheet);

    const DecodedSound* find_sound(const SoundKey& key) const;
    void insert_sound(const SoundKey& key, std::shared_ptr<const DecodedSound> sound);

    // Fonts by key (see font.hpp): the glyph atlas of each, and each parsed font file.
    const FontRecord* find_font(const FontKey& key) const;
    FontRecord* find_font(const FontKey& key);
    void insert_font(FontKey key, FontRecord record);
    ParsedFont* find_parsed_font(const FontKey& key);
    void insert_parsed_font(FontKey key, std::unique_ptr<ParsedFont> font);
    // The key of a font already loaded from that file, at whichever size came first.
    const FontKey* find_font_of_file(std::string_view path) const;
    // Lets `alias` name the font record and the parsed font that `existing` names.
    void alias_font(const FontKey& existing, FontKey alias);

    // How many files the store has read from disk: lets callers see that caches hold.
    std::size_t file_reads() const { return file_reads_; }

private:
    AssetStore() = default;
    // The path rule above: the full path of `path` read from `root`.
    Result<std::string> path_under(const std::string& root, std::string_view path) const;
    Result<std::vector<std::uint8_t>> read_under(const std::string& root, std::string_view path);
    // Where the atlas puts a picture: the page's path and the picture's rectangle in it, top
    // row first.
    struct AtlasPlace {
        std::string page;
        std::uint16_t x = 0;
        std::uint16_t y = 0;
        std::uint16_t width = 0;
        std::uint16_t height = 0;
    };
    // The atlas's place for a path, if it has one; the atlas is read on first use.
    Result<const AtlasPlace*> atlas_place(std::string_view path);
    Result<TextureKey> texture_in_atlas(TextureKey key, const AtlasPlace& place);

    std::vector<TextureRecord> textures_;
    std::unordered_map<TextureKey, std::size_t> texture_index_;
    // Looked up by string_view, so a spawn that finds its sheet allocates no key.
    struct PathHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view path) const noexcept {
            return std::hash<std::string_view>{}(path);
        }
    };
    std::unordered_map<std::string, AsepriteSheet, PathHash, std::equal_to<>> sheets_;
    std::optional<std::unordered_map<std::string, AtlasPlace, PathHash, std::equal_to<>>> atlas_;
    std::unordered_map<SoundKey, std::shared_ptr<const DecodedSound>> sounds_;
    std::vector<FontRecord> fonts_;
    std::unordered_map<FontKey, std::size_t> font_index_;
    std::vector<std::unique_ptr<ParsedFont>> parsed_fonts_;
    std::unordered_map<FontKey, std::size_t> parsed_font_index_;
    std::string asset_root_ = "./assets/";
    std::string user_data_root_;
    std::uint32_t texture_budget_side_ = 0;
    std::size_t file_reads_ = 0;
};

}  // namespace lumora
