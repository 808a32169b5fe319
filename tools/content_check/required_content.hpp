#pragma once
// What the game's code names in its content, written down in content/required_content.json so
// that the build can prove the assets carry it: the sheets with the tags the code plays, the
// manifest keys it looks up, the fonts with the sizes it draws them at and the files it opens
// by path. The code never checks these itself: a missing tag plays nothing, a missing key or
// file stops the game when the screen that needs it is first built.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "lumora/error.hpp"

namespace content_check {

// A sheet the code opens by its two paths rather than by a manifest key.
struct SheetFiles {
    std::string sprite;             // the PNG image, under the asset root
    std::string animation;          // the sheet's JSON, under the asset root
    std::vector<std::string> tags;  // the tags the code plays on it
};

// How the code draws with a font.
struct FontUse {
    std::vector<std::uint32_t> sizes;  // pixel sizes the code loads it at
    // Label keys drawn in this font: every character of every language needs a glyph.
    std::vector<std::string> labels;
    bool language_names = false;  // the languages' own names are drawn in it too
};

// Maps are ordered so that problems are reported in the same order on every run.
struct RequiredContent {
    std::map<std::string, std::vector<std::string>> aseprites;  // sheet key → tags played
    std::vector<SheetFiles> sheet_files;
    std::vector<std::string> audio;    // sound keys
    std::vector<std::string> sprites;  // sprite keys
    std::map<std::string, FontUse> fonts;
    // Label key → the number of texts the code reads from it (1 for most: the first).
    std::map<std::string, std::uint64_t> labels;
    // Files the code opens by path: PNG images and WAV or Ogg Vorbis sounds.
    std::vector<std::string> files;
};

// Reads the list by the same rules as the game's content files: every section is required,
// unknown keys (such as "comment") are skipped, and errors read "Key not found <key>" or the
// JSON reader's syntax error with its line and column.
lumora::Result<RequiredContent> parse_required_content(std::string_view json);

}  // namespace content_check
