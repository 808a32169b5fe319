#pragma once
// Start-up settings: the entry point fills them, the engine keeps a copy for its whole life.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lumora/color.hpp"
#include "lumora/error.hpp"
#include "lumora/texture.hpp"

namespace lumora {

// Three raw RGBA8 images, row by row from the top, four bytes per pixel.
struct WindowIcon {
    static constexpr std::size_t small_bytes = 16 * 16 * 4;
    static constexpr std::size_t medium_bytes = 32 * 32 * 4;
    static constexpr std::size_t big_bytes = 64 * 64 * 4;

    std::vector<std::uint8_t> small;   // 16 x 16
    std::vector<std::uint8_t> medium;  // 32 x 32
    std::vector<std::uint8_t> big;     // 64 x 64

    // Fails, naming the image, unless each buffer has exactly its byte size.
    static Result<WindowIcon> from_rgba(std::vector<std::uint8_t> small,
                                        std::vector<std::uint8_t> medium,
                                        std::vector<std::uint8_t> big);
};

struct RenderSettings {
    std::uint32_t resolution_width = 800;        // initial client width, logical pixels
    std::uint32_t resolution_height = 600;       // initial client height, logical pixels
    Color background_color{100, 149, 237, 255};  // clear colour of every render pass
    bool fullscreen = false;
    bool high_dpi = false;
    bool resizable_window = true;
    std::optional<WindowIcon> icon;
    // How Graphics::draw_picture scales a picture up by a factor that is not whole. Off, it is
    // sampled nearest, and its pixels come out one screen pixel wider or narrower by turns. On,
    // each pixel is drawn nearest and blended with the next where they meet, over the scale
    // divided by its whole part (a screen pixel or a little more): every pixel keeps the same
    // width, at the price of one blended column at each edge.
    bool sharp_scaling = false;
};

struct EngineSettings {
    std::string title = "Lumora";  // window title; also names the user-data folder
    RenderSettings render_settings;
    // Where an installed program keeps its content, relative to the folder its executable is
    // in, ending in "/" (for example "../share/name/"). Content is read from there when the
    // working directory has no "assets" folder. Empty: "./assets/" only.
    std::string installed_assets;
    // The longest side a texture made from content may have, whatever the GPU allows: the
    // content's own budget. A PNG whose header claims more is refused before any pixel memory
    // is taken, and a glyph atlas never grows beyond it, so a damaged or hostile file cannot
    // ask for gigabytes. Set it well above the largest texture the content has.
    std::uint32_t texture_budget_side = default_texture_budget_side;
};

}  // namespace lumora
