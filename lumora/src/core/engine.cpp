#include "lumora/engine.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>

#include "core/window.hpp"
#include "input/input_state.hpp"
#include "rendering/renderer.hpp"

namespace lumora {

namespace {

constexpr int frames_primed = 50;

// Window sizes arrive as floats: negative or NaN becomes 0, too large the largest value.
std::uint32_t to_pixels(float value) {
    if (!(value > 0.0f)) return 0;
    if (value >= static_cast<float>(std::numeric_limits<std::uint32_t>::max())) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    return static_cast<std::uint32_t>(value);
}

ScreenSize drawable_size(const Window& window) {
    return {to_pixels(window.drawable_width()), to_pixels(window.drawable_height())};
}

// The installed content folder beside the executable's own folder, which the platform finds
// from the running program itself; empty when the settings name none or it cannot be found.
std::string installed_folder(const EngineSettings& settings) {
    if (settings.installed_assets.empty()) return {};
    char* base = SDL_GetBasePath();
    if (base == nullptr) return {};
    const std::filesystem::path folder = std::string(base) + settings.installed_assets;
    SDL_free(base);
    return folder.lexically_normal().string();
}

template <class T>
T or_die(Result<T> result, std::string_view what) {
    if (!result) fatal(what, result.error());
    return std::move(*result);
}

}  // namespace

double wall_clock_seconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

Result<TextureKey> AssetLoader::create_render_texture(std::uint32_t width, std::uint32_t height) {
    TextureKey key(std::string(render_texture_key_prefix) +
                   std::to_string(renderer_.next_render_texture_number()));
    return assets_.create_render_target(std::move(key), width, height);
}

InputSnapshot EngineHandle::input() const {
    return input_.snapshot();
}

void EngineHandle::set_key_state(Key key, bool pressed) {
    if (pressed) {
        input_.key_down(key);
    } else {
        input_.key_up(key);
    }
}

Status EngineHandle::quit() {
    Status cleared = audio_.clear_all();
    request_quit_();
    return cleared;
}

Result<std::unique_ptr<Engine>> Engine::start(std::unique_ptr<Game> game, EngineSettings settings,
                                              EngineOptions options) {
    std::unique_ptr<Engine> engine(new Engine());
    auto window = Window::open(settings);
    if (!window) return std::unexpected(window.error());
    engine->window_ = std::move(*window);

    const std::string title = settings.title;
    auto assets = AssetStore::create(title, {roaming_data_folder()}, installed_folder(settings),
                                     settings.texture_budget_side);
    if (!assets) return std::unexpected(assets.error());
    engine->assets_ = std::make_unique<AssetStore>(std::move(*assets));
    engine->audio_ = std::make_unique<AudioEngine>();
    engine->input_ = std::make_unique<InputState>();
    auto renderer = Renderer::create(settings.render_settings, *engine->assets_,
                                     drawable_size(*engine->window_));
    if (!renderer) return std::unexpected(renderer.error());
    engine->renderer_ = std::move(*renderer);
    engine->settings_ = std::move(settings);

    for (int i = 0; i < frames_primed; ++i) engine->frame_times_.push_back(1.0 / 60.0);
    engine->clock_ = std::move(options.clock);
    // Taken before initialize, so the first frame's delta includes all its loading.
    engine->last_update_ = engine->clock_();

    engine->game_ = std::move(game);
    EngineHandle handle = engine->make_handle(0.0, 0.0f);
    engine->game_->initialize(handle);
    return engine;
}

Engine::~Engine() {
    // The game's assets and sounds must go before the services that back them.
    game_.reset();
}

EngineHandle Engine::make_handle(double fps, float delta) {
    return EngineHandle(fps, delta, *window_, *assets_, *renderer_, *audio_, *input_, clock_,
                        [this] { quit_requested_ = true; });
}

double Engine::fps() const {
    return frame_times_.fps();
}

void Engine::deliver_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            tell_closing();
            quit_requested_ = true;
            continue;
        }
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_RESIZED) {
            window_->resized(static_cast<std::uint32_t>(std::max(event.window.data1, 1)),
                             static_cast<std::uint32_t>(std::max(event.window.data2, 1)));
        }
        input_->handle_event(event, window_->drawable_height());
    }
}

void Engine::update() {
    const double now = clock_();
    const double delta = now - last_update_;
    last_update_ = now;
    frame_times_.pop_front();
    frame_times_.push_back(delta);

    EngineHandle handle = make_handle(frame_times_.fps(), static_cast<float>(delta));
    if (Status updated = game_->update(handle); !updated) fatal("Game update", updated.error());
    if (Status polled = input_->update_and_roll_over(); !polled) {
        fatal("Gamepad poll", polled.error());
    }
    if (Status housekeeping = audio_->post_update(); !housekeeping) {
        fatal("Audio", housekeeping.error());
    }
}

void Engine::draw() {
    const double draw_delta = clock_() - last_update_;
    const ScreenSize screen = drawable_size(*window_);
    if (screen != renderer_->last_screen_size()) {
        // A minimised window can report no pixels at all; a 1 x 1 target stands in
        // until it comes back.
        const TextureKey& key = renderer_->default_target();
        renderer_->drop_pass(key);
        or_die(assets_->create_render_target(key, std::max(screen.width, 1u),
                                             std::max(screen.height, 1u)),
               "Renderer");
        // Remember the size the target was made for. Reading it again after the present
        // could pick up a resize that arrived meanwhile (full screen on X11 is applied
        // asynchronously) and the target would never follow it.
        renderer_->set_last_screen_size(screen);
    }
    EngineHandle handle = make_handle(frame_times_.fps(), static_cast<float>(draw_delta));
    game_->draw(handle);
    window_->present();
}

void Engine::tell_closing() {
    if (closing_told_) return;
    closing_told_ = true;
    EngineHandle handle = make_handle(frame_times_.fps(), 0.0f);
    game_->closing(handle);
}

bool Engine::run_frame() {
    deliver_events();
    if (quit_requested_) return false;
    update();
    draw();
    if (quit_requested_) tell_closing();  // the game asked during this frame
    return !quit_requested_;
}

int Engine::run() {
    while (run_frame()) {
    }
    return 0;
}

int run(std::unique_ptr<Game> game, EngineSettings settings) {
    auto engine = Engine::start(std::move(game), std::move(settings));
    if (!engine) fatal("Engine start", engine.error());
    return (*engine)->run();
}

}  // namespace lumora
