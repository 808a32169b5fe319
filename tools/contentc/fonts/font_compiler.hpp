#pragma once
// The content compiler's font entry point: a pixel font drawn as text (content/fonts/*.font)
// to a TrueType file. Errors name the source file, and the line for parse errors:
// "content/fonts/pinch.font:212: row 3 of U+0041 is 5 pixels wide, the glyph's first row 4".

#include <expected>
#include <filesystem>
#include <string>

namespace contentc {

// Reads the source, traces its glyphs and writes the font, replacing the output only once
// the whole file is written. The same source always gives the same bytes.
std::expected<void, std::string> compile_font(const std::filesystem::path& source,
                                              const std::filesystem::path& output);

}  // namespace contentc
