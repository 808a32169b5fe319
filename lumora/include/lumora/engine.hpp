#pragma once
// The engine: it owns the services (assets, audio, input, renderer) and drives the
// game once per displayed frame, update then draw. Game code reaches every service
// through the EngineHandle it is given, and the short-lived views taken from it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string_view>

#include "lumora/aseprite.hpp"
#include "lumora/asset_store.hpp"
#include "lumora/audio.hpp"
#include "lumora/error.hpp"
#include "lumora/font.hpp"
#include "lumora/frame_times.hpp"
#include "lumora/graphics.hpp"
#include "lumora/input.hpp"
#include "lumora/settings.hpp"

namespace lumora {

class InputState;
class Renderer;
class Window;

// Loading: textures, render textures, files, user files, sounds, sheets and fonts.
class AssetLoader {
public:
    AssetLoader(Window& window, AssetStore& assets, Renderer& renderer, AudioEngine& audio)
        : window_(window), assets_(assets), renderer_(renderer), audio_(audio) {}

    Result<TextureKey> texture(std::string_view path) { return assets_.texture(path); }
    // A render target of the given size under "vrx_render_texture_" + a counter.
    Result<TextureKey> create_render_texture(std::uint32_t width, std::uint32_t height);
    Result<std::vector<std::uint8_t>> bytes(std::string_view path) { return assets_.bytes(path); }
    Result<std::string> string(std::string_view path) { return assets_.string(path); }
    Result<std::vector<std::uint8_t>> user_bytes(std::string_view name) {
        return assets_.user_bytes(name);
    }
    Result<std::optional<std::vector<std::uint8_t>>> user_bytes_if_present(
        std::string_view name, std::size_t max_bytes = std::numeric_limits<std::size_t>::max()) {
        return assets_.user_bytes_if_present(name, max_bytes);
    }
    Status write_user_bytes(std::string_view name, std::span<const std::uint8_t> bytes) {
        return assets_.write_user_bytes(name, bytes);
    }
    Status rename_user_file(std::string_view name, std::string_view new_name) {
        return assets_.rename_user_file(name, new_name);
    }
    Result<SoundKey> sound(std::string_view path) { return load_sound(assets_, path); }
    // A new Aseprite component from a sheet's image and JSON (see aseprite.hpp).
    Result<Aseprite> aseprite(std::string_view image_path, std::string_view json_path) {
        return load_aseprite(assets_, image_path, json_path);
    }
    Result<FontKey> font(std::string_view path, std::uint32_t size) {
        return load_font(assets_, path, size);
    }

    AssetStore& store() { return assets_; }

private:
    Window& window_;
    AssetStore& assets_;
    Renderer& renderer_;
    AudioEngine& audio_;
};

// Seconds as a fraction; the wall clock in the program, a stepped one in tests.
using Clock = std::function<double()>;
double wall_clock_seconds();

// Built for each call into the game and dropped when the call returns: do not keep it.
class EngineHandle {
public:
    EngineHandle(double fps, float delta, Window& window, AssetStore& assets, Renderer& renderer,
                 AudioEngine& audio, InputState& input, const Clock& clock,
                 std::function<void()> request_quit)
        : fps_(fps),
          delta_(delta),
          window_(window),
          assets_(assets),
          renderer_(renderer),
          audio_(audio),
          input_(input),
          clock_(clock),
          request_quit_(std::move(request_quit)) {}

    double fps() const { return fps_; }
    float delta() const { return delta_; }  // seconds since the previous update
    // The engine's clock now, in seconds: for moments that must be measured in real time
    // across screens rather than summed from deltas. Tests step it by hand.
    double now() const { return clock_(); }

    AssetLoader loader() { return AssetLoader(window_, assets_, renderer_, audio_); }
    Graphics graphics() { return Graphics(window_, assets_, renderer_); }
    InputSnapshot input() const;
    // Presses or releases a key in the live input state, as a key event would: on-screen
    // buttons that stand for keys use it.
    void set_key_state(Key key, bool pressed);
    Result<MixerView> mixer(std::string_view name) { return audio_.mixer(name, assets_); }
    AudioEngine& audio() { return audio_; }
    AssetStore& assets() { return assets_; }

    // Clears every mixer, then leaves the frame loop once the current frame is drawn.
    Status quit();

private:
    double fps_;
    float delta_;
    Window& window_;
    AssetStore& assets_;
    Renderer& renderer_;
    AudioEngine& audio_;
    InputState& input_;
    const Clock& clock_;
    std::function<void()> request_quit_;
};

// What the engine drives.
class Game {
public:
    virtual ~Game() = default;
    virtual void initialize(EngineHandle& handle) = 0;
    virtual Status update(EngineHandle& handle) = 0;
    virtual void draw(EngineHandle& handle) = 0;
    // The loop is ending, once, whatever ended it: the player closed the window (no update
    // follows), or the game asked to quit (after the frame that asked). The last chance to
    // keep what must outlive the run.
    virtual void closing(EngineHandle& /*handle*/) {}
};

struct EngineOptions {
    Clock clock = wall_clock_seconds;
};

class Engine {
public:
    // Opens the window, builds the services in order (assets, audio, input, renderer),
    // primes the frame-time ring and runs the game's initialize.
    static Result<std::unique_ptr<Engine>> start(std::unique_ptr<Game> game,
                                                 EngineSettings settings,
                                                 EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // One displayed frame: deliver pending window events, update, draw, present.
    // Returns false once the loop should end (quit asked, or the window closed).
    bool run_frame();
    // Runs frames until the loop ends; returns the process exit status.
    int run();

    bool quit_requested() const { return quit_requested_; }
    double fps() const;

    Game& game() { return *game_; }
    AssetStore& assets() { return *assets_; }
    AudioEngine& audio() { return *audio_; }
    InputState& input() { return *input_; }
    Renderer& renderer() { return *renderer_; }
    Window& window() { return *window_; }
    const FrameTimes& frame_times() const { return frame_times_; }

private:
    Engine() = default;
    void update();
    void draw();
    void deliver_events();
    void tell_closing();
    EngineHandle make_handle(double fps, float delta);

    // Destroyed bottom-up: the game first, the window (and its GL context) last.
    std::unique_ptr<Window> window_;
    EngineSettings settings_;
    std::unique_ptr<AssetStore> assets_;
    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<InputState> input_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Game> game_;
    Clock clock_;
    double last_update_ = 0.0;
    FrameTimes frame_times_;
    bool quit_requested_ = false;
    bool closing_told_ = false;
};

// The entry point's whole job: start the engine with the game and run it. Fatal errors
// print their message and end the process with a non-zero status.
int run(std::unique_ptr<Game> game, EngineSettings settings);

}  // namespace lumora
