// Sowmire Reda Vezorad: the entry point fills the start-up settings and hands them, with
// the game root, to the engine.

#include <memory>
#include <string_view>

#include "engine_settings.hpp"
#include "game_root.hpp"
#include "lumora/engine.hpp"
#include "lumora/image.hpp"
#include "window_icons.hpp"

namespace {

// Gives the icon's RGBA pixels. A failed decode ends in lumora::fatal, which does not return, so
// the image is only read when there is one.
std::vector<std::uint8_t> decode_icon(std::span<const std::uint8_t> png, std::string_view name) {
    auto image = lumora::decode_png(png);
    if (!image)
        lumora::fatal("Unable to decode the window icon " + std::string(name), image.error());
    return std::move(image->rgba);
}

lumora::WindowIcon window_icon() {
    // Only pixel bytes are passed, without dimensions, so keep the order 16, 32, 64.
    auto icon = lumora::WindowIcon::from_rgba(decode_icon(game::embedded::icon_16(), "16"),
                                              decode_icon(game::embedded::icon_32(), "32"),
                                              decode_icon(game::embedded::icon_64(), "64"));
    if (!icon) lumora::fatal("Window icon", icon.error());
    return std::move(*icon);
}

}  // namespace

int main() {
    lumora::EngineSettings settings = game::engine_settings();
    // The icon has to be in place before the settings are moved into run, whose result becomes the
    // exit code.
    settings.render_settings.icon = window_icon();
    return lumora::run(std::make_unique<game::GameRoot>(), std::move(settings));
}
