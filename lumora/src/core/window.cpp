#include "core/window.hpp"

#include <memory>
#include <optional>
#include <string_view>

#include "core/window_placement.hpp"

namespace lumora {

namespace {

LumoraError sdl_error(const std::string& what) {
    return {what + ": " + SDL_GetError()};
}

// SDL keeps one icon per window; the largest gives the sharpest result when the
// desktop scales it down.
void apply_icon(SDL_Window* window, const WindowIcon& icon) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(icon.big.data()), 64, 64, 32, 64 * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

// The usable bounds of the display that shows most of the window: its whole bounds less the
// panels and docks of the desktop.
std::optional<DesktopRect> usable_bounds(SDL_Window* window) {
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_Rect bounds;
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &bounds) != 0) return std::nullopt;
    return DesktopRect{bounds.x, bounds.y, bounds.w, bounds.h};
}

// All zero where the platform cannot tell; the frame then comes out of the margin.
FrameBorders frame_of(SDL_Window* window) {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) return {};
    return {top, left, bottom, right};
}

// SDL falls back on drivers that show nothing when no display answers: the program would
// run unseen until killed. They serve only when SDL_VIDEODRIVER names them (as tests do).
bool is_stand_in(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

bool asked_for(std::string_view driver) {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return asked != nullptr && std::string_view(asked).find(driver) != std::string_view::npos;
}

}  // namespace

Result<std::unique_ptr<Window>> Window::open(const EngineSettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return std::unexpected(sdl_error("Unable to start the video system"));
    }
    if (const char* driver = SDL_GetCurrentVideoDriver();
        driver != nullptr && is_stand_in(driver) && !asked_for(driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail("No display was found to open the window on");
    }
    const RenderSettings& render = settings.render_settings;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // Draw order decides overlap, so the window needs no depth or stencil buffer; without
    // them Mesa's software rasteriser can take its fast path for rectangles on the window.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (render.resizable_window) flags |= SDL_WINDOW_RESIZABLE;
    if (render.high_dpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (render.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         static_cast<int>(render.resolution_width),
                         static_cast<int>(render.resolution_height), flags);
    if (!window) {
        LumoraError error = sdl_error("Unable to open the window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return std::unexpected(error);
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        LumoraError error = sdl_error("Unable to create an OpenGL ES 2 context");
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return std::unexpected(error);
    }
    SDL_GL_MakeCurrent(window, context);
    // One presented frame per display refresh; drivers that cannot sync just present.
    SDL_GL_SetSwapInterval(1);
    if (render.icon) apply_icon(window, *render.icon);
    return std::unique_ptr<Window>(
        new Window(window, context, {render.resolution_width, render.resolution_height}));
}

Window::~Window() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

float Window::drawable_width() const {
    int width = 0;
    SDL_GL_GetDrawableSize(window_, &width, nullptr);
    return static_cast<float>(width);
}

float Window::drawable_height() const {
    int height = 0;
    SDL_GL_GetDrawableSize(window_, nullptr, &height);
    return static_cast<float>(height);
}

void Window::set_fullscreen(bool fullscreen) {
    // Borderless desktop fullscreen: the display mode never changes.
    SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (fullscreen) return;
    // Not every video driver gives back the windowed size on its own, nor one asked for
    // while in full screen.
    SDL_SetWindowSize(window_, static_cast<int>(windowed_size_.width),
                      static_cast<int>(windowed_size_.height));
    centre();
}

void Window::set_size(std::uint32_t width, std::uint32_t height) {
    windowed_size_ = {width, height};
    SDL_SetWindowSize(window_, static_cast<int>(width), static_cast<int>(height));
    // Resizing keeps the top-left corner where it was: a window opened centred at a small
    // size and then grown would hang off the bottom right of the screen.
    if (!is_fullscreen()) centre();
}

void Window::resized(std::uint32_t width, std::uint32_t height) {
    if (is_fullscreen()) return;
    windowed_size_ = {width, height};
}

bool Window::is_fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

WindowSize Window::largest_size() const {
    const auto usable = usable_bounds(window_);
    return usable ? client_room(*usable, frame_of(window_)) : WindowSize{};
}

void Window::centre() {
    const auto usable = usable_bounds(window_);
    if (!usable) return;
    const DesktopPoint origin = centred_client_origin(*usable, frame_of(window_), windowed_size_);
    SDL_SetWindowPosition(window_, origin.x, origin.y);
}

void Window::present() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace lumora
