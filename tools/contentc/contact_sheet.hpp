#pragma once
// A review picture of the art: every sprite and every sheet frame at 2×, on a checkerboard
// that shows transparency, labelled with its name.

#include <filesystem>
#include <string>
#include <vector>

#include "contentc/image.hpp"
#include "contentc/palette.hpp"
#include "contentc/result.hpp"
#include "contentc/sheet.hpp"

namespace contentc {

struct ContactEntry {
    std::string title;  // the source's path without its extension
    Sheet sheet;
    bool label_frames = false;  // sheets name each frame under it; a sprite's title is enough
};

// Entries flow left to right in the order given, in rows about a thousand pixels wide; each
// folder of titles starts a row of its own.
Image render_contact_sheet(const std::vector<ContactEntry>& entries, const Palette& palette);

// Reads every .sprite and .sheet of the content folder and writes the picture as a PNG.
// A source that fails to parse fails the whole picture, with every such error listed.
Status write_contact_sheet(const std::filesystem::path& content_dir,
                           const std::filesystem::path& output_png);

}  // namespace contentc
