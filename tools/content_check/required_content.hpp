#pragma once
// What the game's code names in its content, written down in content/required_content.json so
// that the build can prove the assets carry it: the sheets with the tags the code plays, the
// manifest keys it looks up, the fonts with the sizes it draws them at, the files it opens
// by path and the room its screens leave their labels. The code never checks these itself: a
// missing tag plays nothing, a missing key or file stops the game when the screen that needs
// it is first built, and a label too wide runs into its neighbours.

#include <cstdint>
#include <map>
#include <optional>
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

// The room a screen leaves some of its labels. Laid out in the font at the size, as the
// engine lays out a label, every text must be at most its max width wide, in every language:
// a wider one runs into what the screen draws beside it (or wraps onto a second line). A box
// of several lines lets its texts wrap at the max width instead, as their label does, and
// holds them to that many lines.
struct LabelBox {
    std::vector<std::string> labels;  // label keys
    // The languages' own names are drawn in it too, held to the first max width.
    bool language_names = false;
    std::string font;        // font key
    std::uint32_t size = 0;  // pixels
    // One max width in pixels for every text, or one per text, in order; texts past the
    // list are not drawn in this box.
    std::vector<float> max_widths;
    bool width_per_text = false;
    // What the code writes before each text, at its widest ("14/15 " before a count's
    // word); measured with the text.
    std::string prefix;
    // What the code fills into each of the text's fields ("{wave}" in "Wave: {wave}"), at
    // its widest; none: the text is measured as it stands.
    std::optional<std::string> fill;
    // Texts wrap at the max width and may take up to this many lines; none: one line, unwrapped.
    std::optional<std::uint64_t> max_lines;

    // The max width of the text at `index`; none when the box does not hold it.
    std::optional<float> max_width(std::size_t index) const {
        if (!width_per_text) return max_widths.front();
        if (index < max_widths.size()) return max_widths[index];
        return std::nullopt;
    }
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
    std::vector<LabelBox> label_boxes;
};

// Reads the list by the same rules as the game's content files: every section is required,
// unknown keys (such as "comment") are skipped, and errors read "Key not found <key>" or the
// JSON reader's syntax error with its line and column.
lumora::Result<RequiredContent> parse_required_content(std::string_view json);

}  // namespace content_check
