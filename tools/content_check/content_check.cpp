/*
 * Loads the game's content and holds it against what the code asks of it, gathering failures as a
 * file and a message instead of stopping at the first. check_content drives one checker over the
 * asset store: the game data, then the manifest, and, once that parses, its languages, the files
 * it names and what the code requires. The order matters, because loading the manifest's files
 * fills the sheet cache, the set of loaded fonts and the store's parsed fonts, which the later
 * tag, glyph and label-box checks read. At the end finish turns the sets of loaded files into
 * counts and moves the report out.
 */
#include "content_check/content_check.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <variant>

#include "lumora/aseprite.hpp"
#include "lumora/audio.hpp"
#include "lumora/font.hpp"
#include "rendering/font_atlas.hpp"
#include "rendering/font_face.hpp"
#include "rendering/label_layout.hpp"
#include "resources/game_data.hpp"
#include "resources/resource_manifest.hpp"

namespace content_check {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view manifest_file = "resources.json";
constexpr std::string_view game_data_file = "data.json";
// Stands in messages where a manifest entry's name would, when it is the code that asks for a tag
// or a label.
constexpr std::string_view the_code = "the code";
constexpr std::string_view by_path = "path in the code";

// A font that no code names is only proved to parse: any size does for that.
constexpr std::uint32_t probe_font_size = 16;

// `audio "menu_accept"`: a table's entry, as messages name what refers to a file.
std::string entry_name(std::string_view table, std::string_view key) {
    return std::string(table) + " " + lumora::quoted(key);
}

// Sorting makes the report list its problems in the same order on each run, whatever order the
// table iterates in.
template <class Table>
std::vector<std::string> sorted_keys(const Table& table) {
    std::vector<std::string> keys;
    keys.reserve(table.size());
    for (const auto& entry : table) keys.push_back(entry.first);
    std::ranges::sort(keys);
    return keys;
}

// The code points of a text. The asset store hands out only valid UTF-8, so the lead byte
// alone says how long each sequence is.
std::vector<char32_t> code_points(std::string_view text) {
    std::vector<char32_t> points;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at++]);
        // A lead below 0xC0 can only be ASCII here, since valid text never starts a sequence with
        // a continuation byte. 0xC3 is followed by one more byte, 0xE2 by two and 0xF0 by three.
        const int continuation = lead < 0xC0 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        // Shifting the mask leaves just the lead's payload: 0x1F, 0x0F or 0x07 for one, two or
        // three continuation bytes. For the bytes C3 B1 the lead gives 3, and the loop makes it (3
        // << 6) | 0x31, which is U+00F1.
        char32_t point = continuation == 0 ? lead : lead & (0x3Fu >> continuation);
        // The size test keeps a sequence cut short at the end of the text from reading past it.
        for (int k = 0; k < continuation && at < text.size(); ++k) {
            point = (point << 6) | (static_cast<unsigned char>(text[at++]) & 0x3Fu);
        }
        points.push_back(point);
    }
    return points;
}

// `"ñ" (U+00F1)`: the character itself reads better than its number, which tells apart
// look-alikes.
std::string describe_character(char32_t point) {
    std::string utf8;
    const auto byte = [&](char32_t bits) { utf8.push_back(static_cast<char>(bits)); };
    if (point < 0x80) {
        byte(point);
    } else if (point < 0x800) {
        // The reverse of code_points: U+00F1 splits into 3 and 0x31, giving the bytes C3 B1.
        byte(0xC0 | (point >> 6));
        byte(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        byte(0xE0 | (point >> 12));
        byte(0x80 | ((point >> 6) & 0x3F));
        byte(0x80 | (point & 0x3F));
    } else {
        byte(0xF0 | (point >> 18));
        byte(0x80 | ((point >> 12) & 0x3F));
        byte(0x80 | ((point >> 6) & 0x3F));
        byte(0x80 | (point & 0x3F));
    }
    // The longest result is "U+", eight hex digits and the terminator, 11 characters, so 16 are
    // enough for any 32-bit value.
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(point));
    return lumora::quoted(utf8) + " (" + code + ")";
}

// The label layout shows no glyph for line breaks and control characters, and draws a tab
// as a space.
std::optional<char32_t> drawn_as(char32_t point) {
    // The tab has to be tested first: it lies below 0x20 and would otherwise be dropped with the
    // control characters.
    if (point == U'\t') return U' ';
    if (point < 0x20) return std::nullopt;
    return point;
}

// The text with each field in braces ("{wave}") replaced by the fill, as the code fills it:
// a field's name is never drawn.
std::string filled(std::string text, const std::optional<std::string>& fill) {
    // Without a fill the braces stay in the text and are measured as written. An empty fill is
    // different: it removes the fields.
    if (!fill) return text;
    // The search goes on behind the inserted text, so a fill that holds a brace itself is not
    // filled again. With the fill "99", "Wave {wave}!" has its field at 5, becomes "Wave 99!", and
    // the next search starts at 7.
    for (std::size_t open = text.find('{'); open != std::string::npos;
         open = text.find('{', open + fill->size())) {
        const std::size_t close = text.find('}', open);
        // An opening brace with no closing one is not a field: it and the rest of the text stay as
        // they are.
        if (close == std::string::npos) break;
        text.replace(open, close - open + 1, *fill);
    }
    return text;
}

// A text the code draws in a font, and where it comes from for the messages.
struct DrawnText {
    std::string text;
    std::string source;  // `label "exit" in "English"`
};

// How wide the engine lays out a text in the font at the size, on a line of its own: from
// the line's start to the end of its last visible glyph (the widest line, if the text has
// several).
lumora::Result<float> laid_out_width(lumora::ParsedFont& font, std::string text,
                                     std::uint32_t size) {
    lumora::Label label(std::move(text), {}, static_cast<std::uint16_t>(size));
    // With the limit cleared the text cannot wrap, so the result is its full width, to be compared
    // with the box by the caller.
    label.max_width = std::nullopt;
    lumora::TextLayout layout;
    // The error goes back to the caller, which knows the label and the language and can name them
    // in the message.
    if (lumora::Status laid = lumora::lay_out(layout, font, label); !laid) {
        return std::unexpected(laid.error());
    }
    layout.arrange();
    return layout.widest_line();
}

// How many lines the engine breaks a text into when its label wraps at the max width.
lumora::Result<std::size_t> laid_out_lines(lumora::ParsedFont& font, std::string text,
                                           std::uint32_t size, float max_width) {
    lumora::Label label(std::move(text), {}, static_cast<std::uint16_t>(size));
    // Here the limit stays on, unlike in laid_out_width: a wrapped text is narrowed to its box by
    // the breaks, so its line count is what tells whether it fits.
    label.max_width = max_width;
    lumora::TextLayout layout;
    if (lumora::Status laid = lumora::lay_out(layout, font, label); !laid) {
        return std::unexpected(laid.error());
    }
    layout.arrange();
    return layout.line_count();
}

// "117", "84.5": whole pixels read without a fraction.
std::string pixels(float width) {
    char text[32];
    // %g keeps six significant digits and drops trailing zeros, so 1234.5678 reads as 1234.57.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(width));
    return text;
}

// The extension with its dot, or nothing when the name has none. In "music/a.ogg" it is ".ogg"; in
// "v1.2/readme" a slash follows the last dot, so the dot belongs to a folder and the result is
// empty. Case is kept, and the view points into the caller's path.
std::string_view extension_of(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos) return {};
    return path.substr(dot);
}

// The state of one run: the report so far, the distinct files that loaded and the sheets already
// tried. It holds the store by reference, so the store has to outlive it. A check reports its own
// failures, which lets callers carry on with the next item.
class ContentChecker {
public:
    explicit ContentChecker(lumora::AssetStore& store)
        : store_(store), working_directory_(fs::current_path()) {
        // An empty path resolves to the asset root itself. This relies on working_directory_,
        // which the initialiser list has set by now.
        assets_folder_ = resolve("");
        // A root written with a trailing slash normalises to a path whose last part is empty; its
        // parent is the same folder without the slash, so /game/assets/ becomes /game/assets.
        if (!assets_folder_.has_filename()) assets_folder_ = assets_folder_.parent_path();
    }

    void check_game_data();
    std::optional<game::ResourceManifest> read_manifest();
    void check_languages(const game::ResourceManifest& manifest);
    void load_manifest_files(const game::ResourceManifest& manifest,
                             const RequiredContent& required);
    void check_required(const game::ResourceManifest& manifest, const RequiredContent& required);
    CheckReport finish();

private:
    fs::path resolve(std::string_view path) const;
    void problem(const fs::path& file, std::string message);
    void problem_in_manifest(std::string message) {
        problem(resolve(manifest_file), std::move(message));
    }
    void load_failed(std::string_view path, std::string_view named_by,
                     const lumora::LumoraError& error);

    bool present(std::string_view path, std::string_view named_by);
    void load_sound(std::string_view path, std::string_view named_by);
    void load_image(std::string_view path, std::string_view named_by);
    void load_font(std::string_view path, std::uint32_t size, std::string_view named_by);
    const lumora::AsepriteSheet* load_sheet(const game::AsepriteFiles& files,
                                            std::string_view named_by);
    void check_sheet_layout(const lumora::Aseprite& sheet, std::string_view json_path);
    void check_tag(const lumora::AsepriteSheet& sheet, std::string_view json_path,
                   std::string_view sheet_name, std::string_view tag, std::string_view player);
    void load_story_card_sets(const game::ResourceManifest& manifest);

    void check_label(const game::ResourceManifest& manifest, std::string_view key,
                     std::uint64_t texts_read, std::string_view reader);
    void check_font_use(const game::ResourceManifest& manifest, std::string_view key,
                        const FontUse& use);
    void check_glyphs(std::string_view key, std::string_view path, std::uint32_t size,
                      const std::vector<DrawnText>& texts);
    void check_file(std::string_view path);
    void check_label_box(const game::ResourceManifest& manifest, const RequiredContent& required,
                         const LabelBox& box);
    void check_text_fits(lumora::ParsedFont& font, const LabelBox& box, const DrawnText& drawn,
                         float max_width);
    void check_text_lines(lumora::ParsedFont& font, const LabelBox& box, const DrawnText& drawn,
                          float max_width);

    // Also where the glyph and layout checks find the fonts that load_font had parsed, by path and
    // size.
    lumora::AssetStore& store_;
    // Read once, at construction: resolve puts relative paths under it for the whole run.
    fs::path working_directory_;
    fs::path assets_folder_;
    // Problems stand in the order they were found. Languages, tags, labels and measured texts are
    // tallied along the way; finish adds the counts of files and sheets.
    CheckReport report_;
    // Every distinct file loaded, by where the engine read it.
    std::set<fs::path> sounds_;
    std::set<fs::path> images_;
    // One entry per file, however many sizes were loaded. check_label_box also asks it whether a
    // font loaded at all.
    std::set<fs::path> fonts_;
    // Sheets by (image, JSON) path: empty once a sheet failed, so it is reported once.
    std::map<std::pair<std::string, std::string>, std::optional<lumora::Aseprite>> sheets_;
    // What was already reported of a font, so one missing letter is not a hundred lines.
    std::set<std::pair<std::string, char32_t>> missing_glyphs_;
};

// Where the engine reads a path (AssetStore's rule): one that already holds the asset root's
// text is taken as it stands, any other is put under the root; both from the working directory.
fs::path ContentChecker::resolve(std::string_view path) const {
    const std::string& root = store_.asset_root();
    // With the root "assets/", "fonts/a.ttf" becomes "assets/fonts/a.ttf", and a path already
    // written that way is not prefixed a second time.
    const std::string full =
        path.find(root) != std::string_view::npos ? std::string(path) : root + std::string(path);
    // Normalising works on the text alone and folds "." and "..", so two spellings of one file
    // become one entry in the sets of loaded files. An absolute path replaces the working
    // directory instead of being appended to it.
    return (working_directory_ / full).lexically_normal();
}

void ContentChecker::problem(const fs::path& file, std::string message) {
    report_.problems.push_back({file.string(), std::move(message)});
}

// For a file that is there but that a loader rejects: the message joins who names the file with
// the loader's own reason.
void ContentChecker::load_failed(std::string_view path, std::string_view named_by,
                                 const lumora::LumoraError& error) {
    problem(resolve(path),
            "does not load (named by " + std::string(named_by) + "): " + error.message);
}

// The parsed data is dropped again, as it matters here only whether parsing succeeds. A file that
// cannot be read is reported with the store's error and not parsed.
void ContentChecker::check_game_data() {
    const lumora::Result<std::string> text = store_.string(game_data_file);
    if (!text) return problem(resolve(game_data_file), text.error().message);
    if (const auto data = game::parse_game_data(*text); !data) {
        problem(resolve(game_data_file), data.error().message);
    }
}

// Returns nothing when the file cannot be read or does not parse. The reason is in the report by
// then, and check_content leaves out the checks that need a manifest.
std::optional<game::ResourceManifest> ContentChecker::read_manifest() {
    const lumora::Result<std::string> text = store_.string(manifest_file);
    if (!text) {
        problem_in_manifest(text.error().message);
        return std::nullopt;
    }
    lumora::Result<game::ResourceManifest> manifest = game::parse_resource_manifest(*text);
    if (!manifest) {
        problem_in_manifest(manifest.error().message);
        return std::nullopt;
    }
    return std::move(*manifest);
}

// The first label lookup of the game stops it when the cursor names no language.
void ContentChecker::check_languages(const game::ResourceManifest& manifest) {
    report_.tally.languages = manifest.labels.size();
    if (manifest.labels.empty()) return problem_in_manifest("labels holds no language");
    // The cursor is a zero-based index: with 3 languages 0 to 2 pass and 3 is reported. An empty
    // list was dealt with above, so it does not lead to a second message here.
    if (manifest.language_cursor >= manifest.labels.size()) {
        problem_in_manifest("language_cursor " + std::to_string(manifest.language_cursor) +
                            " is past the last of the " + std::to_string(manifest.labels.size()) +
                            " languages");
    }
    // A code under a name no language has would never let the locale pick anything.
    for (const auto& [language, code] : manifest.language_codes) {
        // The names are compared exactly, so a difference in case or spacing counts as an unknown
        // language.
        if (std::ranges::find(manifest.labels, language, &game::LanguageLabels::language) ==
            manifest.labels.end()) {
            problem_in_manifest("language_codes names " + lumora::quoted(language) +
                                ", which labels does not have");
        }
    }
}

// The gate in front of the loaders: true when the path lies in the assets folder and names a
// regular file. When it returns false the reason is already reported, so a caller can simply stop.
bool ContentChecker::present(std::string_view path, std::string_view named_by) {
    const fs::path file = resolve(path);
    // Compared as text, without following links. With the folder /game/assets, /game/shared/a.png
    // becomes ../shared/a.png, and a first part of ".." means outside. The result is empty when no
    // relative path can be formed, which has to be tested before begin() is read.
    const fs::path inside = file.lexically_relative(assets_folder_);
    if (inside.empty() || *inside.begin() == "..") {
        problem(file, "lies outside the assets folder, which is all the game ships (named by " +
                          std::string(named_by) + ")");
        return false;
    }
    // The overload with an error code does not throw; if the file cannot be queried the answer is
    // false, and it is reported as missing.
    std::error_code ignored;
    if (!fs::is_regular_file(file, ignored)) {
        problem(file, "missing (named by " + std::string(named_by) + ")");
        return false;
    }
    return true;
}

// load_image and load_font follow the same steps: check that the file is there, load it through
// the engine, and note its resolved path only on success. A file named by two keys therefore
// counts once, and a broken one not at all.
void ContentChecker::load_sound(std::string_view path, std::string_view named_by) {
    if (!present(path, named_by)) return;
    const lumora::Result<lumora::SoundKey> sound = lumora::load_sound(store_, path);
    if (!sound) return load_failed(path, named_by, sound.error());
    sounds_.insert(resolve(path));
}

void ContentChecker::load_image(std::string_view path, std::string_view named_by) {
    if (!present(path, named_by)) return;
    const lumora::Result<lumora::TextureKey> texture = store_.texture(path);
    if (!texture) return load_failed(path, named_by, texture.error());
    images_.insert(resolve(path));
}

// Called once for each size, because the store keeps parsed fonts by path and size. check_glyphs
// and check_label_box must ask with the same pair to find what was loaded here.
void ContentChecker::load_font(std::string_view path, std::uint32_t size,
                               std::string_view named_by) {
    if (!present(path, named_by)) return;
    const lumora::Result<lumora::FontKey> font = lumora::load_font(store_, path, size);
    if (!font) return load_failed(path, named_by, font.error());
    fonts_.insert(resolve(path));
}

// Loads a sheet once, image first so that a broken PNG is blamed on the PNG. Nothing when
// either file is missing or broken; that is reported the first time.
const lumora::AsepriteSheet* ContentChecker::load_sheet(const game::AsepriteFiles& files,
                                                        std::string_view named_by) {
    const auto key = std::pair(files.sprite, files.animation);
    // A sheet that was tried before is answered from the map, and an empty slot gives a null
    // pointer without a new message.
    if (const auto loaded = sheets_.find(key); loaded != sheets_.end()) {
        return loaded->second ? &loaded->second->sheet : nullptr;
    }
    // This puts an empty slot in the map before anything can fail, so each early return below
    // leaves the failure remembered.
    std::optional<lumora::Aseprite>& slot = sheets_[key];
    // load_image returns nothing, so a longer list of problems is how its failure shows.
    const std::size_t problems_before = report_.problems.size();
    load_image(files.sprite, named_by);
    // Asked before the early return, so that a missing image and a missing JSON file are both
    // reported in the same run.
    const bool json_present = present(files.animation, named_by);
    if (report_.problems.size() != problems_before || !json_present) return nullptr;

    lumora::Result<lumora::Aseprite> sheet =
        lumora::load_aseprite(store_, files.sprite, files.animation);
    if (!sheet) {
        load_failed(files.animation, named_by, sheet.error());
        return nullptr;
    }
    // Problems found in the layout do not discard the sheet. It is still stored and returned, so
    // its tags are checked as well.
    check_sheet_layout(*sheet, files.animation);
    // A std::map does not move its elements when others are inserted, so the slot is still valid
    // here, and the returned pointer stays good while later sheets are loaded.
    slot = std::move(*sheet);
    return &slot->sheet;
}

// What would stop the game or show the wrong picture once a frame is drawn: frames outside
// the image, tags outside the frames, an image that is not the size the sheet was made for.
void ContentChecker::check_sheet_layout(const lumora::Aseprite& aseprite,
                                        std::string_view json_path) {
    const fs::path file = resolve(json_path);
    const lumora::AsepriteSheet& sheet = aseprite.sheet;
    const lumora::SheetSize size = sheet.meta.size;
    const auto dimensions = [](std::uint64_t w, std::uint64_t h) {
        return std::to_string(w) + " x " + std::to_string(h);
    };
    if (sheet.frames.empty()) problem(file, "the sheet has no frames");
    const lumora::TextureRecord* image = store_.find_texture(aseprite.sprite.texture);
    // When the store has no record of the image the comparison is skipped; the frames are still
    // held against the size the JSON states.
    if (image && (image->width() != size.w || image->height() != size.h)) {
        problem(file, "the sheet's image should be " + dimensions(size.w, size.h) + " but is " +
                          dimensions(image->width(), image->height()));
    }
    for (std::size_t i = 0; i < sheet.frames.size(); ++i) {
        const lumora::SheetRect& r = sheet.frames[i].frame;
        // The sum is made in 64 bits so that two large narrower values cannot wrap round and pass.
        // Touching the edge is allowed: in an image 64 wide a frame of width 16 passes at x 48 and
        // is reported at x 49.
        if (std::uint64_t{r.x} + r.w > size.w || std::uint64_t{r.y} + r.h > size.h) {
            problem(file, "frame " + std::to_string(i) + " at (" + std::to_string(r.x) + ", " +
                              std::to_string(r.y) + ") of " + dimensions(r.w, r.h) +
                              " reaches outside the " + dimensions(size.w, size.h) + " image");
        }
    }
    for (const lumora::FrameTag& tag : sheet.meta.frame_tags) {
        // Both ends belong to the tag, so to must be below the frame count: in a sheet of 4 frames
        // 0 to 3 passes and 2 to 4 is reported. A sheet without frames fails for any tag.
        if (tag.from > tag.to || tag.to >= sheet.frames.size()) {
            problem(file, "tag " + lumora::quoted(tag.name) + " runs over frames " +
                              std::to_string(tag.from) + " to " + std::to_string(tag.to) +
                              " of a sheet of " + std::to_string(sheet.frames.size()) + " frames");
        }
    }
}

// Looks for a tag by its exact name. sheet_name and player serve only the message, saying which
// sheet lacks the tag and who plays it.
void ContentChecker::check_tag(const lumora::AsepriteSheet& sheet, std::string_view json_path,
                               std::string_view sheet_name, std::string_view tag,
                               std::string_view player) {
    const bool found = std::ranges::any_of(
        sheet.meta.frame_tags,
        [&](const lumora::FrameTag& frame_tag) { return frame_tag.name == tag; });
    if (!found) {
        return problem(resolve(json_path), std::string(sheet_name) + " has no tag " +
                                               lumora::quoted(tag) + ", which " +
                                               std::string(player) + " plays");
    }
    // Counts uses, not distinct tags: one that two actors play adds two. A missing tag has
    // returned above.
    ++report_.tally.tags;
}

// Loads what the manifest names even if the code never asks for it, so an unused broken file is
// reported too. It has to run before check_required, which looks only for keys in most tables and
// takes fonts and sheets from what was loaded here.
void ContentChecker::load_manifest_files(const game::ResourceManifest& manifest,
                                         const RequiredContent& required) {
    for (const std::string& key : sorted_keys(manifest.audio)) {
        load_sound(manifest.audio.at(key), entry_name("audio", key));
    }
    for (const std::string& key : sorted_keys(manifest.sprites)) {
        load_image(manifest.sprites.at(key), entry_name("sprite", key));
    }
    for (const std::string& key : sorted_keys(manifest.fonts)) {
        const auto use = required.fonts.find(key);
        // A font the code draws with is loaded at each size it uses, since the glyph check looks
        // fonts up by size. Any other is loaded once, at the probe size.
        const std::vector<std::uint32_t> sizes = use != required.fonts.end()
                                                     ? use->second.sizes
                                                     : std::vector<std::uint32_t>{probe_font_size};
        for (const std::uint32_t size : sizes) {
            load_font(manifest.fonts.at(key), size, entry_name("font", key));
        }
    }
    for (const std::string& key : sorted_keys(manifest.aseprites)) {
        // The returned sheet is not needed here: the call leaves it in sheets_, and check_required
        // gets it from there without loading it again.
        load_sheet(manifest.aseprites.at(key), entry_name("sheet", key));
    }
    load_story_card_sets(manifest);
}

void ContentChecker::load_story_card_sets(const game::ResourceManifest& manifest) {
    for (const std::string& name : sorted_keys(manifest.story_card_scenes)) {
        const game::StoryCardSet& set = manifest.story_card_scenes.at(name);
        const std::string by = entry_name("story card set", name);
        // bgm is a key of the audio table, not a path. The file behind it was loaded with that
        // table, so only the key is left to check.
        if (set.bgm && !manifest.audio.contains(*set.bgm)) {
            problem_in_manifest(by + " plays bgm " + lumora::quoted(*set.bgm) +
                                ", which is not a key of audio");
        }
        for (const game::StoryCardActor& actor : set.stack) {
            // A still actor needs one image, an animated one a sheet and a tag in it. An actor of
            // another kind has no file loaded here, but its label is still checked below.
            if (const auto* still = std::get_if<game::StaticActor>(&actor.actor_type)) {
                load_image(still->image_path, by);
            } else if (const auto* animated = std::get_if<game::AnimatedActor>(&actor.actor_type)) {
                const game::AsepriteFiles files{animated->image_path, animated->animation_path};
                // A null sheet was reported when it failed to load, so its tag is not looked up
                // and no second message follows.
                if (const lumora::AsepriteSheet* sheet = load_sheet(files, by)) {
                    check_tag(*sheet, files.animation, "the sheet", animated->animation_name, by);
                }
            }
            // A count of 0 asks just that the label exists in each language: no list is shorter
            // than 0, so any number of texts will do.
            if (actor.textlines_name) check_label(manifest, *actor.textlines_name, 0, by);
        }
    }
}

// In every language, since the player may pick any of them.
void ContentChecker::check_label(const game::ResourceManifest& manifest, std::string_view key,
                                 std::uint64_t texts_read, std::string_view reader) {
    for (const game::LanguageLabels& language : manifest.labels) {
        const auto texts = language.texts.find(key);
        if (texts == language.texts.end()) {
            // A missing label is reported once per language that lacks it, and the too-few test is
            // then skipped for that language.
            problem_in_manifest("label " + lumora::quoted(key) + ", which " + std::string(reader) +
                                " reads, is missing in " + lumora::quoted(language.language));
        } else if (texts->second.size() < texts_read) {
            // If the code reads 3 texts, a label with 2 is reported as having 2 of the 3. One with
            // 4 passes, since extra texts are simply not read.
            problem_in_manifest(
                "label " + lumora::quoted(key) + " in " + lumora::quoted(language.language) +
                " has " + std::to_string(texts->second.size()) + " of the " +
                std::to_string(texts_read) + " texts " + std::string(reader) + " reads");
        }
    }
}

void ContentChecker::check_required(const game::ResourceManifest& manifest,
                                    const RequiredContent& required) {
    // The manifest's files are loaded by now: what is left is whether the keys are there.
    const auto needs_key = [&](const auto& table, std::string_view table_name,
                               std::string_view key) {
        // The answer tells the caller whether it may look the key up. Audio and sprites ignore it,
        // because nothing further is checked for them.
        if (table.contains(key)) return true;
        problem_in_manifest(std::string(table_name) + " has no key " + lumora::quoted(key) +
                            ", which the code looks up");
        return false;
    };
    for (const std::string& key : required.audio) needs_key(manifest.audio, "audio", key);
    for (const std::string& key : required.sprites) needs_key(manifest.sprites, "sprites", key);
    for (const auto& [key, tags] : required.aseprites) {
        if (!needs_key(manifest.aseprites, "aseprites", key)) continue;
        // The iterator can be used without a test, because needs_key has just confirmed the key.
        const game::AsepriteFiles& files = manifest.aseprites.find(key)->second;
        const lumora::AsepriteSheet* sheet = load_sheet(files, entry_name("sheet", key));
        if (!sheet) continue;
        for (const std::string& tag : tags) {
            check_tag(*sheet, files.animation, entry_name("sheet", key), tag, the_code);
        }
    }
    for (const SheetFiles& files : required.sheet_files) {
        // These sheets need not be in the manifest, so this may be their first load. If a manifest
        // entry names the same two paths, the sheet comes from sheets_.
        const lumora::AsepriteSheet* sheet = load_sheet({files.sprite, files.animation}, by_path);
        if (!sheet) continue;
        for (const std::string& tag : files.tags) {
            check_tag(*sheet, files.animation, "the sheet", tag, the_code);
        }
    }
    for (const auto& [key, use] : required.fonts) {
        // check_font_use reads the font's path without testing for it, so it must not be called
        // for a key the manifest lacks.
        if (needs_key(manifest.fonts, "fonts", key)) check_font_use(manifest, key, use);
    }
    for (const auto& [key, texts_read] : required.labels) {
        check_label(manifest, key, texts_read, the_code);
    }
    // Counts each required label once, not once per language, and includes those just reported as
    // missing.
    report_.tally.labels = required.labels.size();
    for (const std::string& path : required.files) check_file(path);
    for (const LabelBox& box : required.label_boxes) check_label_box(manifest, required, box);
}

// Every text the box holds, in every language, is measured as the engine lays it out.
void ContentChecker::check_label_box(const game::ResourceManifest& manifest,
                                     const RequiredContent& required, const LabelBox& box) {
    const auto font_entry = manifest.fonts.find(box.font);
    if (font_entry == manifest.fonts.end()) {
        return problem_in_manifest("fonts has no key " + lumora::quoted(box.font) +
                                   ", which a label box names");
    }
    const std::string& path = font_entry->second;
    // A font file that does not load is reported once, by the manifest's own pass.
    if (!fonts_.contains(resolve(path))) return;
    const lumora::FontKey key{path, box.size};
    // A box may draw at a size that the fonts table of the required content does not list, so that
    // size is loaded on demand. If the font is still absent afterwards, load_font has reported
    // why.
    if (!store_.find_parsed_font(key)) load_font(path, box.size, entry_name("font", box.font));
    lumora::ParsedFont* font = store_.find_parsed_font(key);
    if (!font) return;

    // Collects the measured texts, prefix and fill included, so that their glyphs are checked at
    // the box's size at the end.
    std::vector<DrawnText> drawn;
    const auto measure = [&](DrawnText text, float max_width) {
        // Measuring comes first because the next line moves the text away.
        check_text_fits(*font, box, text, max_width);
        drawn.push_back(std::move(text));
    };
    for (const game::LanguageLabels& language : manifest.labels) {
        for (const std::string& label : box.labels) {
            const auto found = language.texts.find(label);
            if (found == language.texts.end()) {
                // A label the code also reads is reported by the label check.
                if (!required.labels.contains(label)) {
                    problem_in_manifest("label " + lumora::quoted(label) +
                                        ", which a label box holds, is missing in " +
                                        lumora::quoted(language.language));
                }
                continue;
            }
            const std::vector<std::string>& texts = found->second;
            // Each text of a label may have its own width. The first index without one ends the
            // loop, so the texts from there on are not measured.
            for (std::size_t i = 0; i < texts.size() && box.max_width(i); ++i) {
                const std::string which =
                    texts.size() == 1 ? "label " : "text " + std::to_string(i + 1) + " of label ";
                // The prefix is put in front after the fields are filled, so braces in the prefix
                // itself stay. With the prefix "> " the text "Exit" is measured as "> Exit".
                measure(
                    {box.prefix + filled(texts[i], box.fill),
                     which + lumora::quoted(label) + " in " + lumora::quoted(language.language)},
                    *box.max_width(i));
            }
        }
        if (box.language_names) {
            // Language names are held to the first width, so a box that sets language_names must
            // have at least one.
            measure({language.language, "the language name"}, box.max_widths.front());
        }
    }
    check_glyphs(box.font, path, box.size, drawn);
}

void ContentChecker::check_text_fits(lumora::ParsedFont& font, const LabelBox& box,
                                     const DrawnText& drawn, float max_width) {
    // Counted before the text is laid out, so one that does not fit, or cannot be laid out, is
    // still in the tally.
    ++report_.tally.measured;
    // A box with a line limit wraps its text and is judged by the number of lines. Any other box
    // holds its text to the width without wrapping.
    if (box.max_lines) return check_text_lines(font, box, drawn, max_width);
    const lumora::Result<float> width = laid_out_width(font, drawn.text, box.size);
    if (!width) {
        return problem_in_manifest(drawn.source + " cannot be laid out in font " +
                                   lumora::quoted(box.font) + ": " + width.error().message);
    }
    // An exact fit passes: a text 117 px wide is fine in a box that leaves 117 px.
    if (*width <= max_width) return;
    problem_in_manifest(drawn.source + ", " + lumora::quoted(drawn.text) + ", is " +
                        pixels(*width) + " px wide in font " + lumora::quoted(box.font) + " at " +
                        std::to_string(box.size) + " px, but its box leaves " + pixels(max_width) +
                        " px");
}

void ContentChecker::check_text_lines(lumora::ParsedFont& font, const LabelBox& box,
                                      const DrawnText& drawn, float max_width) {
    const lumora::Result<std::size_t> lines = laid_out_lines(font, drawn.text, box.size, max_width);
    if (!lines) {
        return problem_in_manifest(drawn.source + " cannot be laid out in font " +
                                   lumora::quoted(box.font) + ": " + lines.error().message);
    }
    // The limit itself is allowed: with max_lines 2 a text of two lines passes and one of three is
    // reported.
    if (*lines <= *box.max_lines) return;
    problem_in_manifest(drawn.source + ", " + lumora::quoted(drawn.text) + ", takes " +
                        std::to_string(*lines) + " lines at " + pixels(max_width) + " px in font " +
                        lumora::quoted(box.font) + " at " + std::to_string(box.size) +
                        " px, but its box shows " + std::to_string(*box.max_lines));
}

// Every text drawn in the font must have its glyphs there, in every language, at every size
// the code draws it: a missing one shows as the font's empty box.
void ContentChecker::check_font_use(const game::ResourceManifest& manifest, std::string_view key,
                                    const FontUse& use) {
    // The texts do not depend on the size, so they are gathered once and then checked at each
    // size.
    std::vector<DrawnText> texts;
    for (const game::LanguageLabels& language : manifest.labels) {
        for (const std::string& label : use.labels) {
            const auto found = language.texts.find(label);
            if (found == language.texts.end()) continue;  // the label check reports it
            for (const std::string& text : found->second) {
                // The empty fill removes the fields: "Wave {wave}" is checked as "Wave ", so the
                // font is not asked for the letters of a name that is never drawn. The value that
                // takes the field's place is not covered here.
                texts.push_back({filled(text, ""), "label " + lumora::quoted(label) + " in " +
                                                       lumora::quoted(language.language)});
            }
        }
        if (use.language_names) texts.push_back({language.language, "the language names"});
    }
    const std::string& path = manifest.fonts.find(key)->second;
    for (const std::uint32_t size : use.sizes) check_glyphs(key, path, size, texts);
}

void ContentChecker::check_glyphs(std::string_view key, std::string_view path, std::uint32_t size,
                                  const std::vector<DrawnText>& texts) {
    // Looks the font up and does not load it, so the caller must have had it loaded at this very
    // size.
    lumora::ParsedFont* font = store_.find_parsed_font(lumora::FontKey{std::string(path), size});
    if (!font) return;  // it did not load, which is reported already
    // The size is clamped to what 16 bits hold: 70000 becomes 65535, where a plain cast would wrap
    // it to 4464.
    const auto pixels = static_cast<std::uint16_t>(std::min<std::uint32_t>(size, UINT16_MAX));
    // Lives for one call, so a glyph is tried again at each size, where the outcome may differ.
    std::set<std::uint32_t> rasterised;
    for (const DrawnText& drawn : texts) {
        for (const char32_t point : code_points(drawn.text)) {
            const std::optional<char32_t> shown = drawn_as(point);
            if (!shown) continue;
            const std::uint32_t glyph = font->glyph_index(*shown);
            // Index 0 is the font's entry for characters it does not have.
            if (glyph == 0) {
                // insert-style emplace tells whether the pair is new, so a missing character is
                // reported once per font file, with the first text that needs it, however many
                // sizes and languages follow.
                if (missing_glyphs_.emplace(std::string(path), *shown).second) {
                    problem(resolve(path), "font " + lumora::quoted(key) + " has no glyph for " +
                                               describe_character(point) + ", drawn in " +
                                               drawn.source);
                }
                continue;
            }
            // Tracked by glyph and not by character, since two characters can share one glyph; it
            // needs drawing only once per size.
            if (!rasterised.insert(glyph).second) continue;
            const lumora::GlyphId id{glyph, pixels};
            // Having a glyph is not enough: drawing it at this size, within the largest side the
            // store allows, can still fail. The message names the first character that led to the
            // glyph.
            if (auto bitmap = font->rasterise(id, lumora::largest_glyph_side(store_)); !bitmap) {
                problem(resolve(path), "font " + lumora::quoted(key) + " cannot draw " +
                                           describe_character(point) + " at " +
                                           std::to_string(size) + " px: " + bitmap.error().message);
            }
        }
    }
}

// Files the code opens by path are loaded the way the code loads them.
void ContentChecker::check_file(std::string_view path) {
    const std::string_view extension = extension_of(path);
    if (extension == ".png") return load_image(path, by_path);
    if (extension == ".wav" || extension == ".ogg") return load_sound(path, by_path);
    // For any other extension it is enough that the file exists inside the assets folder; its
    // contents are not read. The result can be ignored because present reports a failure itself.
    present(path, by_path);
}

// Has to be the last call on the checker, because it moves the report out.
CheckReport ContentChecker::finish() {
    report_.tally.sounds = sounds_.size();
    report_.tally.images = images_.size();
    report_.tally.fonts = fonts_.size();
    // Sheets that failed are still in the map as empty slots, so its size would count too many;
    // only slots that hold a sheet are counted.
    report_.tally.sheets = static_cast<std::size_t>(
        std::ranges::count_if(sheets_, [](const auto& entry) { return entry.second.has_value(); }));
    return std::move(report_);
}

}  // namespace

// Only a count of 1 takes the singular: "0 sounds", "1 sound", "2 sounds". The thing must be a
// word whose plural just adds an s.
std::string counted(std::size_t count, std::string_view thing) {
    return std::to_string(count) + " " + std::string(thing) + (count == 1 ? "" : "s");
}

// States how much was checked, not whether it passed: the problems are not mentioned, so a caller
// has to look at those separately.
std::string CheckReport::summary() const {
    const ContentTally& t = tally;
    return counted(t.sounds, "sound") + ", " + counted(t.images, "image") + ", " +
           counted(t.fonts, "font") + ", " + counted(t.sheets, "sheet") + ", " +
           counted(t.labels, "label") + " in " + counted(t.languages, "language") + ", " +
           counted(t.tags, "tag") + " and " + counted(t.measured, "label width") + " checked";
}

// The game data is checked on its own, so a fault there does not hold back the manifest's checks.
// The store's root is resolved against the working directory at the time of this call.
CheckReport check_content(lumora::AssetStore& store, const RequiredContent& required) {
    ContentChecker checker(store);
    checker.check_game_data();
    if (const std::optional<game::ResourceManifest> manifest = checker.read_manifest()) {
        checker.check_languages(*manifest);
        // Comes before check_required, so that a broken file is blamed on the manifest entry that
        // names it before the code's own needs are looked at.
        checker.load_manifest_files(*manifest, required);
        checker.check_required(*manifest, required);
    }
    return checker.finish();
}

}  // namespace content_check
