/*
 * Hosts a scripted game whose update runs whatever action currently sits in one slot. A caller's
 * action is put there, one engine frame runs it with the handle, and the slot is emptied again.
 * Drawing goes the same way into a texture made at start, which is read back once the frame is
 * over.
 */
#include "support/screen_session.hpp"

#include <fstream>

#include "engine_settings.hpp"

namespace test_support {

ScreenSession::ScreenSession(const Action& initialize) {
    std::filesystem::remove(workdir_.assets());
    std::filesystem::create_directory_symlink(SRV_ASSETS_DIR, workdir_.assets());
    auto game = std::make_unique<ScriptedGame>();
    // The callback is copied because the game keeps this lambda; the target is made first, so it
    // exists when the callback runs.
    game->on_initialize = [this, initialize](lumora::EngineHandle& handle) {
        target_ = or_throw(handle.loader().create_render_texture(256, 240));
        initialize(handle);
    };
    game->on_update = [this](lumora::EngineHandle& handle) {
        // An empty slot is normal: a frame run without an action does nothing here and still
        // reports success.
        if (action_) action_(handle);
        return lumora::Status{};
    };
    engine_ = or_throw(
        lumora::Engine::start(std::move(game), game::engine_settings(), {.clock = clock_.clock()}));
}

// The engine goes first: its game's frames refer to the action slot.
ScreenSession::~ScreenSession() {
    engine_.reset();
}

// Does not advance the clock; a caller that wants time to pass moves it first.
void ScreenSession::with_engine(const Action& action) {
    action_ = action;
    engine_->run_frame();
    action_ = nullptr;
}

std::vector<lumora::InstanceId> ScreenSession::playing(std::string_view mixer) {
    return or_throw(engine_->audio().mixer(mixer, engine_->assets())).instances();
}

lumora::Image ScreenSession::picture(const Action& draw) {
    with_engine([&](lumora::EngineHandle& handle) {
        lumora::Graphics graphics = handle.graphics();
        // Throwing here keeps the drawing from running when the target could not be opened.
        if (auto begun = graphics.begin_texture(target_); !begun) {
            throw std::runtime_error(begun.error().message);
        }
        draw(handle);
        graphics.render_texture();
    });
    lumora::Graphics graphics(engine_->window(), engine_->assets(), engine_->renderer());
    return or_throw(graphics.read_pixels(target_));
}

void ScreenSession::write_picture(const std::filesystem::path& png, const Action& draw) {
    const auto bytes = or_throw(lumora::encode_png(picture(draw)));
    std::filesystem::create_directories(png.parent_path());
    std::ofstream(png, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

}  // namespace test_support
