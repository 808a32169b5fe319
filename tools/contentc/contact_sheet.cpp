/*
 * Draws sprites and sheet frames into one labelled picture and writes it as a PNG. Entries are
 * first measured, then placed in rows, and the image is created once the placement has given its
 * size; drawing comes last. measure and draw_block repeat the same gap and label arithmetic, so a
 * change to one needs the same change in the other. When the entries are read from a content
 * folder, a source that does not load stops the work before anything is drawn.
 */
#include "contentc/contact_sheet.hpp"

#include <algorithm>
#include <string_view>

#include "contentc/content_tree.hpp"
#include "contentc/files.hpp"
#include "contentc/png_codec.hpp"
#include "contentc/source_rules.hpp"
#include "contentc/sprite_source.hpp"
#include "contentc/tiny_font.hpp"

namespace contentc {

namespace {

constexpr int zoom = 2;
constexpr int margin = 8;
constexpr int row_width = 1024;  // entries wrap past this width
constexpr int block_gap = 12;    // between entries
constexpr int cell_gap = 6;      // between the frames of one entry
constexpr int label_gap = 3;     // between a label and what it names
constexpr int check_size = 4;

constexpr Rgba background{28, 30, 38, 255};
constexpr Rgba title_color{240, 236, 226, 255};
constexpr Rgba frame_label_color{150, 154, 170, 255};
constexpr Rgba check_light{78, 80, 94, 255};
constexpr Rgba check_dark{62, 64, 76, 255};

// The size of one entry and where its frames sit inside it.
struct Block {
    // Points into the caller's list, which must stay unchanged while the block is in use.
    const ContactEntry* entry = nullptr;
    int width = 0;
    int height = 0;
    int cell_width = 0;
    int cell_height = 0;
    int columns = 1;
    int x = 0;  // placement in the picture
    int y = 0;
};

// The entry must have at least one frame: the first one sets the cell size, and the clamp below
// needs a count of 1 or more. A later frame that is larger than the first would run into its
// neighbours.
Block measure(const ContactEntry& entry) {
    const Grid& first = entry.sheet.frames.front().grid;
    Block block{&entry};
    block.cell_width = first.width * zoom;
    block.cell_height = first.height * zoom;
    if (entry.label_frames) {
        for (const Frame& frame : entry.sheet.frames) {
            // The widest name widens the cells of the whole entry, so that labels side by side do
            // not overlap.
            block.cell_width = std::max(block.cell_width, tiny_text_width(frame.name));
        }
        block.cell_height += label_gap + tiny_glyph_height;
    }
    const int count = static_cast<int>(entry.sheet.frames.size());
    // The last cell of a row needs no gap after it, so one gap is added to the row width before
    // dividing. Cells of 64 pixels give 1030 / 70 = 14 columns, 974 pixels wide. The lower bound
    // of 1 still gives a column to a cell wider than the row.
    block.columns = std::clamp((row_width + cell_gap) / (block.cell_width + cell_gap), 1, count);
    // Rounds up, so a partly filled last row counts: 30 frames in 14 columns give 43 / 14 = 3
    // rows.
    const int rows = (count + block.columns - 1) / block.columns;
    block.width = std::max(tiny_text_width(entry.title),
                           block.columns * (block.cell_width + cell_gap) - cell_gap);
    block.height = tiny_glyph_height + label_gap + rows * (block.cell_height + cell_gap) - cell_gap;
    return block;
}

void draw_checkerboard(Image& image, int x, int y, int width, int height) {
    for (int cy = 0; cy < height; ++cy) {
        for (int cx = 0; cx < width; ++cx) {
            // Squares are counted from the frame's own corner, so the pattern starts light there
            // wherever the frame is placed.
            const bool light = ((cx / check_size) + (cy / check_size)) % 2 == 0;
            image.set(x + cx, y + cy, light ? check_light : check_dark);
        }
    }
}

void draw_block(Image& image, const Block& block, const Palette& palette) {
    draw_tiny_text(image, block.x, block.y, block.entry->title, title_color);
    const int top = block.y + tiny_glyph_height + label_gap;
    const std::vector<Frame>& frames = block.entry->sheet.frames;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const int column = static_cast<int>(i) % block.columns;
        const int row = static_cast<int>(i) / block.columns;
        const int x = block.x + column * (block.cell_width + cell_gap);
        const int y = top + row * (block.cell_height + cell_gap);
        const Grid& grid = frames[i].grid;
        // Drawn before the frame, and at the frame's size rather than the cell's, so a cell
        // widened by a long name keeps plain background beside its picture.
        draw_checkerboard(image, x, y, grid.width * zoom, grid.height * zoom);
        draw_over(image, paint(grid, palette), x, y, zoom);
        if (block.entry->label_frames) {
            draw_tiny_text(image, x, y + grid.height * zoom + label_gap, frames[i].name,
                           frame_label_color);
        }
    }
}

// "ui/icons/heart" gives "ui/icons"; a title without a slash gives an empty folder.
std::string_view folder_of(std::string_view title) {
    const std::size_t slash = title.rfind('/');
    return slash == std::string_view::npos ? std::string_view{} : title.substr(0, slash);
}

// Places the blocks in rows, a new row for each folder, and returns the picture's size.
std::pair<int, int> place(std::vector<Block>& blocks) {
    int x = margin;
    int y = margin;
    int row_height = 0;
    int width = margin;
    std::string_view folder;
    for (Block& block : blocks) {
        const bool new_folder = folder_of(block.entry->title) != folder;
        folder = folder_of(block.entry->title);
        // Without the x > margin test, a first block, or one wider than the row, would leave an
        // empty row above it. A folder is compared with that of the block before it, so entries of
        // one folder must be adjacent to share rows.
        if (x > margin && (new_folder || x + block.width > margin + row_width)) {
            x = margin;
            y += row_height + block_gap;
            row_height = 0;
        }
        block.x = x;
        block.y = y;
        x += block.width + block_gap;
        row_height = std::max(row_height, block.height);
        // A block wider than row_width stretches the picture instead of being cut off.
        width = std::max(width, block.x + block.width + margin);
    }
    return {width, y + row_height + margin};
}

}  // namespace

Image render_contact_sheet(const std::vector<ContactEntry>& entries, const Palette& palette) {
    std::vector<Block> blocks;
    for (const ContactEntry& entry : entries) blocks.push_back(measure(entry));
    const auto [width, height] = place(blocks);
    Image image = Image::filled(width, height, background);
    for (const Block& block : blocks) draw_block(image, block, palette);
    return image;
}

Status write_contact_sheet(const std::filesystem::path& content_dir,
                           const std::filesystem::path& output_png) {
    Result<std::vector<std::filesystem::path>> files = list_content(content_dir);
    if (!files) return std::unexpected(files.error());
    Result<Palette> palette = load_palette(content_dir / palette_file_name);
    if (!palette) return std::unexpected(palette.error());

    std::vector<ContactEntry> entries;
    std::string errors;
    for (const std::filesystem::path& relative : *files) {
        const SourceType type = source_type(relative);
        if (type != SourceType::Sprite && type != SourceType::Sheet) continue;
        Result<LoadedSource> source = load_sprite_source(content_dir / relative, *palette);
        if (!source) {
            errors += (errors.empty() ? "" : "\n") + source.error();
            continue;
        }
        // replace_extension changes the path in place, so it works on a copy.
        std::filesystem::path title = relative;
        entries.push_back({title.replace_extension().generic_string(), std::move(source->sheet),
                           type == SourceType::Sheet});
    }
    // Load errors come before the empty check: if no source loads, the reader sees why and not
    // that there was nothing to show.
    if (!errors.empty()) return fail(errors);
    if (entries.empty()) return fail(content_dir.string() + ": no sprites or sheets to show");

    Result<std::vector<std::uint8_t>> png = encode_png(render_contact_sheet(entries, *palette));
    if (!png) return std::unexpected(png.error());
    return write_file(output_png, *png);
}

}  // namespace contentc
