#include "support/story_harness.hpp"

#include <fstream>
#include <stdexcept>

#include "engine_settings.hpp"

namespace test_support {

namespace {

class StoryGame final : public lumora::Game {
public:
    explicit StoryGame(std::function<void(lumora::EngineHandle&)>& action) : action_(action) {}
    std::function<void(lumora::EngineHandle&)> on_initialize;
    void initialize(lumora::EngineHandle& handle) override { on_initialize(handle); }
    lumora::Status update(lumora::EngineHandle& handle) override {
        if (action_) action_(handle);
        return {};
    }
    void draw(lumora::EngineHandle&) override {}

private:
    std::function<void(lumora::EngineHandle&)>& action_;
};

template <class T>
T or_throw(lumora::Result<T> result) {
    if (!result) throw std::runtime_error(result.error().message);
    return std::move(*result);
}

}  // namespace

StoryHarness::StoryHarness() {
    std::filesystem::remove(workdir_.assets());
    std::filesystem::create_directory_symlink(SRV_ASSETS_DIR, workdir_.assets());
    auto game = std::make_unique<StoryGame>(action_);
    game->on_initialize = [&](lumora::EngineHandle& handle) {
        lumora::AssetLoader loader = handle.loader();
        resources_ = or_throw(game::load_resource_manifest(loader));
        target_ = or_throw(loader.create_render_texture(256, 240));
    };
    engine_ = or_throw(
        lumora::Engine::start(std::move(game), game::engine_settings(), {.clock = clock_.clock()}));
}

StoryHarness::~StoryHarness() {
    engine_.reset();
}

void StoryHarness::with_engine(const std::function<void(lumora::EngineHandle&)>& action) {
    action_ = action;
    engine_->run_frame();
    action_ = nullptr;
}

void StoryHarness::enter(std::uint64_t chapter,
                         std::optional<std::pair<lumora::InstanceId, double>> delayed_music) {
    with_engine([&](lumora::EngineHandle& handle) {
        game::enter_story_card(handle, story_, resources_, chapter, delayed_music);
    });
}

game::ScreenChange StoryHarness::step(const lumora::InputSnapshot& input, float delta) {
    clock_.advance(delta);
    game::ScreenChange change = game::screen_change::Stay{};
    with_engine([&](lumora::EngineHandle& handle) {
        change = game::run_story_card_frame(handle, story_, input, delta);
    });
    return change;
}

game::ScreenChange StoryHarness::step_until(const std::function<bool()>& done, int limit,
                                            const lumora::InputSnapshot& input) {
    game::ScreenChange change = game::screen_change::Stay{};
    for (int i = 0; i < limit && !done(); ++i) {
        change = step(input);
        if (!game::is_stay(change)) break;
    }
    return change;
}

std::vector<lumora::InstanceId> StoryHarness::playing(std::string_view mixer) {
    return or_throw(engine_->audio().mixer(mixer, engine_->assets())).instances();
}

lumora::Image StoryHarness::picture() {
    with_engine([&](lumora::EngineHandle& handle) {
        lumora::Graphics graphics = handle.graphics();
        if (auto begun = graphics.begin_texture(target_); !begun) {
            throw std::runtime_error(begun.error().message);
        }
        game::draw_story_card(handle, story_);
        graphics.render_texture();
    });
    lumora::Graphics graphics(engine_->window(), engine_->assets(), engine_->renderer());
    return or_throw(graphics.read_pixels(target_));
}

void StoryHarness::write_picture(const std::filesystem::path& png) {
    const auto bytes = or_throw(lumora::encode_png(picture()));
    std::filesystem::create_directories(png.parent_path());
    std::ofstream(png, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

}  // namespace test_support
