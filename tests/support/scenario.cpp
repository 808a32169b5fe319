/*
 * Runs the whole game in a temporary working folder, driven by a clock the test moves and by SDL
 * events. The constructor lays out the folder first and then starts the engine, which takes
 * ownership of the game while a plain pointer to its root stays here. Input is only queued when it
 * is given, so a step has to follow before the game can react to it. Sounds and pictures are then
 * read from the running engine.
 */
#include "support/scenario.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "core/window.hpp"
#include "engine_settings.hpp"
#include "save/save_data.hpp"
#include "save/settings_file.hpp"
#include "support/player_controls.hpp"

namespace test_support {

Scenario::Scenario(const std::vector<std::uint8_t>& save_file, const GameWrapper& wrap)
    : Scenario(ScenarioStart{.save_file = save_file, .wrap = wrap}) {}

Scenario::Scenario(const ScenarioStart& start) {
    // The link cannot be created while something stands at its path, so that goes first.
    std::filesystem::remove(workdir_.assets());
    std::filesystem::create_directory_symlink(SRV_ASSETS_DIR, workdir_.assets());
    const auto place = [&](std::string_view name, const char* bytes, std::size_t size) {
        std::filesystem::create_directories(user_folder());
        std::ofstream(user_folder() / name, std::ios::binary)
            .write(bytes, static_cast<std::streamsize>(size));
    };
    // With no bytes nothing is written, which differs from a save file that exists but is empty.
    if (!start.save_file.empty()) {
        place(game::save_file_name, reinterpret_cast<const char*>(start.save_file.data()),
              start.save_file.size());
    }
    if (!start.settings_file.empty()) {
        place(game::settings_file_name, start.settings_file.data(), start.settings_file.size());
    }
    // Runs after the two files are placed, so the callback can also replace or remove them.
    if (start.prepare_user_folder) {
        std::filesystem::create_directories(user_folder());
        start.prepare_user_folder(user_folder());
    }
    auto root = std::make_unique<game::GameRoot>([] { return 1700000000.0; }, start.environment);
    // Taken before the moves below, because afterwards the root is reachable only through the
    // wrapper or the engine that owns it.
    root_ = root.get();
    std::unique_ptr<lumora::Game> game = std::move(root);
    if (start.wrap) game = start.wrap(std::move(game));
    auto engine =
        lumora::Engine::start(std::move(game), game::engine_settings(), {.clock = clock_.clock()});
    if (!engine) throw std::runtime_error(engine.error().message);
    engine_ = std::move(*engine);
}

Scenario::~Scenario() {
    // The engine (and its window) goes before the working folder it reads from.
    engine_.reset();
}

bool Scenario::step(int frames, double seconds_per_frame) {
    for (int i = 0; i < frames; ++i) {
        // The clock moves first so that the frame already sees the new time.
        clock_.advance(seconds_per_frame);
        if (!engine_->run_frame()) return false;
    }
    return true;
}

bool Scenario::run_for(double seconds) {
    // Rounds up to whole frames: 0.09 seconds is 5.4 frames, so 6 are run. Zero seconds runs none
    // and returns true.
    const int frames = static_cast<int>(std::ceil(seconds / frame));
    return step(frames);
}

// Takes two frames, one for each edge; without the step between them both events would reach the
// game in the same frame.
void Scenario::tap(lumora::Key key) {
    press(key);
    step();
    release(key);
    step();
}

void Scenario::press(lumora::Key key) {
    push_key_event(key, true);
}
void Scenario::release(lumora::Key key) {
    push_key_event(key, false);
}

void Scenario::close_window() {
    SDL_Event close{};
    close.type = SDL_QUIT;
    SDL_PushEvent(&close);
}

void Scenario::resize_window_by_hand(int width, int height) {
    SDL_Window* window = engine_->window().sdl_window();
    SDL_SetWindowSize(window, width, height);
    // SDL reports RESIZED for size changes from outside the program, so after a size set by call
    // the event is pushed by hand, with the same width and height.
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_RESIZED;
    resized.window.windowID = SDL_GetWindowID(window);
    resized.window.data1 = width;
    resized.window.data2 = height;
    SDL_PushEvent(&resized);
}

std::filesystem::path Scenario::save_path() const {
    return user_folder() / game::save_file_name;
}

std::filesystem::path Scenario::user_folder() const {
    return workdir_.data_home() / "Sowmire Reda Vezorad";
}

std::size_t Scenario::sounds_playing(std::string_view mixer) {
    return engine_->audio().mixer(mixer, engine_->assets())->instances().size();
}

lumora::InstanceId Scenario::newest_sound(std::string_view mixer) {
    lumora::InstanceId newest = 0;
    for (const lumora::InstanceId id :
         engine_->audio().mixer(mixer, engine_->assets())->instances()) {
        // Adding one keeps an id of 0 apart from silence: ids 4 and 7 give 8, a lone id 0 gives 1,
        // and no sounds give 0.
        newest = std::max(newest, id + 1);
    }
    return newest;
}

// Reads the target as the last frame left it and runs no frame of its own; a failed read throws.
lumora::Image Scenario::picture() {
    lumora::Graphics graphics(engine_->window(), engine_->assets(), engine_->renderer());
    auto image = graphics.read_pixels(root_->render_target());
    if (!image) throw std::runtime_error(image.error().message);
    return std::move(*image);
}

void Scenario::write_picture(const std::filesystem::path& png) {
    auto bytes = lumora::encode_png(picture());
    if (!bytes) throw std::runtime_error(bytes.error().message);
    std::filesystem::create_directories(png.parent_path());
    std::ofstream(png, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()),
               static_cast<std::streamsize>(bytes->size()));
}

}  // namespace test_support
