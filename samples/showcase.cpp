// The engine's pieces together on a real window: a sprite, a coloured rectangle, an
// animated sheet, a label and two boxes that collide, drawn into a 256 x 240 render
// texture that is blown up onto the window; a WAV on Space and an OGG looping behind.
// Escape quits. Run it from a folder holding the compiled assets/ (the build folder).

#include <cmath>
#include <cstdio>
#include <memory>

#include "lumora/aseprite.hpp"
#include "lumora/engine.hpp"
#include "lumora/font.hpp"
#include "lumora/label.hpp"
#include "lumora/physics.hpp"

namespace {

using namespace lumora;

constexpr Color box_blue{0, 112, 236, 255};
constexpr Color box_pink{255, 97, 178, 255};

// Unwraps a Result or stops with its error. The dereference relies on fatal not returning, and the
// move lets values that cannot be copied come out.
template <class T>
T require(Result<T> result, const char* what) {
    if (!result) fatal(what, result.error());
    return std::move(*result);
}

void require(Status status, const char* what) {
    if (!status) fatal(what, status.error());
}

// initialize fills target_, chime_ and world_, and the other two methods rely on that: update
// advances the animations and physics, then draw paints the result in two passes, first into
// target_ and then onto the window.
class Showcase final : public Game {
public:
    void initialize(EngineHandle& handle) override {
        AssetLoader loader = handle.loader();
        AssetStore& assets = handle.assets();
        target_ = require(loader.create_render_texture(256, 240), "render texture");

        Sprite icon;
        icon.texture = require(loader.texture("icons/icon_64.png"), "sprite");
        world_.spawn_with(Position{-80, 40}, icon);

        ColorRect stripe;
        stripe.width = 256;
        stripe.height = 9;
        stripe.color = {40, 40, 60, 255};
        stripe.z_index = -1.0f;
        world_.spawn_with(Position{0, -100}, stripe);

        Aseprite logo = require(
            load_aseprite(assets, "sprites/bootup_screen.png", "sprites/bootup_screen.json"),
            "sheet");
        logo.play_and_loop("flash");
        logo.scale = {0.5f, 0.5f};
        world_.spawn_with(Position{60, 40}, std::move(logo));

        const FontKey font = require(load_font(assets, "fonts/chocolate_mono.ttf", 11), "font");
        Label caption("Space: chime   Esc: quit", font, 11);
        caption.max_width = 240.0f;
        world_.spawn_with(Position{0, 100}, caption);

        // The boxes start 200 pixels apart and approach at 90 and 60, 150 together, so at those
        // speeds they meet within about 1.3 seconds. The difference of 4 in y makes them hit
        // slightly off centre.
        spawn_box(Position{-100, -60}, {90, 0}, box_blue);
        spawn_box(Position{100, -56}, {-60, 0}, box_pink);

        chime_ = require(loader.sound("sfx/menu_accept.wav"), "wav");
        const SoundKey music = require(loader.sound("music/main_menu_loop.ogg"), "ogg");
        MixerView bgm = require(handle.mixer("BGM"), "mixer");
        require(bgm.set_volume(0.4f), "volume");
        require(bgm.play_and_loop(music), "music");
    }

    Status update(EngineHandle& handle) override {
        const InputSnapshot input = handle.input();
        if (input.key_pressed(Key::Escape)) return handle.quit();
        if (input.key_pressed(Key::Space)) {
            auto sfx = handle.mixer("SFX");
            // Errors in a frame are handed back to the caller, not sent to fatal as in initialize;
            // a failed chime also skips the animations and physics below.
            if (!sfx) return std::unexpected(sfx.error());
            if (auto played = sfx->play(chime_); !played) return std::unexpected(played.error());
        }
        update_all_aseprites(world_, handle.delta());
        world_.step_physics(handle.delta());
        return {};
    }

    void draw(EngineHandle& handle) override {
        Graphics graphics = handle.graphics();
        // This pass must end with render_texture before the window pass, which uses target_ as its
        // picture.
        require(graphics.begin_texture(target_), "begin");
        require(graphics.draw_world(world_), "world");
        graphics.render_texture();

        require(graphics.begin(), "begin window");
        const Vec2 screen = graphics.screen_size();
        // The smaller ratio makes the whole picture fit, and floor keeps a whole-number scale: a
        // 1000 by 720 window gives 3.9 and 3, so 3, with bars left at the sides.
        const float scale = std::floor(std::fmin(screen.x / 256.0f, screen.y / 240.0f));
        Sprite picture;
        picture.texture = target_;
        picture.scale = {scale, scale};
        graphics.draw_sprite(picture, Position{screen.x / 2.0f, screen.y / 2.0f});
        require(graphics.render(), "render");
    }

private:
    void spawn_box(Position at, Vec2 velocity, Color color) {
        ColorRect box;
        box.width = 16;
        box.height = 16;
        box.color = color;
        // The order matters: build_body refuses an entity without a Position and starts the body
        // there, and the collider needs the body's handle.
        const Entity entity = world_.spawn_with(at, box);
        const BodyHandle body =
            require(world_.build_body(entity, {.linear_velocity = velocity}), "body");
        require(world_.build_collider(body, {.restitution = 0.8f}), "collider");
    }

    World world_;
    TextureKey target_;
    SoundKey chime_;
};

}  // namespace

int main() {
    EngineSettings settings;
    settings.title = "Lumora Showcase";
    // Three times 256 by 240 in both directions, so draw arrives at scale 3 and the picture fills
    // a window of this size.
    settings.render_settings.resolution_width = 768;
    settings.render_settings.resolution_height = 720;
    settings.render_settings.background_color = {12, 14, 24, 255};
    return run(std::make_unique<Showcase>(), std::move(settings));
}
