#pragma once
// The window shell: an SDL window with an OpenGL ES 2 context.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "lumora/error.hpp"
#include "lumora/graphics.hpp"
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
    // Leaving full screen gives the window its last windowed size, centred on its display.
    void set_fullscreen(bool fullscreen);
    // Resizes the client area and centres the window on its display; in full screen the
    // size is kept for when the window leaves it.
    void set_size(std::uint32_t width, std::uint32_t height);
    // The window manager gave the window a new size (the player dragged its edge or
    // maximised it): out of full screen, that is the size it keeps and returns to.
    void resized(std::uint32_t width, std::uint32_t height);
    WindowSize windowed_size() const { return windowed_size_; }
    // The largest client area the window can have on its display (see Graphics).
    WindowSize largest_size() const;
    void present();

    SDL_Window* sdl_window() const { return window_; }

private:
    Window(SDL_Window* window, SDL_GLContext context, WindowSize windowed_size)
        : window_(window), context_(context), windowed_size_(windowed_size) {}
    bool is_fullscreen() const;
    void centre();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    // The client size last asked for, or given by hand, outside full screen. Centring goes
    // by it rather than by what SDL reports, which can lag while a window manager applies a
    // change.
    WindowSize windowed_size_;
};

}  // namespace lumora
