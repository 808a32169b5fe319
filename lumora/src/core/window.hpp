#pragma once
// The window shell: an SDL window with an OpenGL ES 2 context.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "lumora/error.hpp"
#include "lumora/settings.hpp"

namespace lumora {

class Window {
public:
    // Opens the window described by the settings and makes its GL ES 2 context
    // current, with swap interval 1. Fails when no display answers, rather than let SDL
    // settle on a driver that shows nothing; SDL_VIDEODRIVER may still ask for one.
    static Result<std::unique_ptr<Window>> open(const EngineSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drawable size in pixels (differs from the window size on high-DPI screens).
    float drawable_width() const;
    float drawable_height() const;
    void set_fullscreen(bool fullscreen);
    void set_size(std::uint32_t width, std::uint32_t height);
    void present();

    SDL_Window* sdl_window() const { return window_; }

private:
    Window(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

}  // namespace lumora
