#include "support/stage_harness.hpp"

#include <fstream>
#include <stdexcept>

#include "components/enemy.hpp"
#include "components/grooble_king.hpp"
#include "engine_settings.hpp"
#include "states/wave_defense/wave_defense.hpp"

namespace test_support {

namespace {

class StageGame final : public lumora::Game {
public:
    explicit StageGame(std::function<void(lumora::EngineHandle&)>& action) : action_(action) {}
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

lumora::InputSnapshot keys(std::initializer_list<lumora::Key> held,
                           std::initializer_list<lumora::Key> pressed) {
    lumora::InputSnapshot input;
    for (lumora::Key key : held) input.keys[key] = {.is_pressed = true, .was_pressed = true};
    for (lumora::Key key : pressed) input.keys[key] = {.is_pressed = true, .was_pressed = false};
    return input;
}

StageHarness::StageHarness(const StageSetup& setup) : save_(setup.save), random_(setup.seed) {
    std::filesystem::remove(workdir_.assets());
    std::filesystem::create_directory_symlink(SRV_ASSETS_DIR, workdir_.assets());
    auto game = std::make_unique<StageGame>(action_);
    game->on_initialize = [&](lumora::EngineHandle& handle) {
        lumora::AssetLoader loader = handle.loader();
        resources_ = or_throw(game::load_resource_manifest(loader));
        data_ = or_throw(game::load_game_data(loader));
        target_ = or_throw(loader.create_render_texture(256, 240));
        game::enter_wave_defense(handle, stage_, resources_, data_,
                                 {.stage = setup.stage,
                                  .survival = setup.survival,
                                  .players = setup.players,
                                  .unlocked_skins = save_.unlocked_skins},
                                 random_);
    };
    engine_ = or_throw(
        lumora::Engine::start(std::move(game), game::engine_settings(), {.clock = clock_.clock()}));
}

StageHarness::~StageHarness() {
    engine_.reset();
}

void StageHarness::with_engine(const std::function<void(lumora::EngineHandle&)>& action) {
    action_ = action;
    engine_->run_frame();
    action_ = nullptr;
}

void StageHarness::step(int frames, const lumora::InputSnapshot& input) {
    for (int i = 0; i < frames; ++i) {
        clock_.advance(frame);
        with_engine([&](lumora::EngineHandle& handle) {
            last_change_ =
                game::run_stage_frame(handle, stage_, {save_, resources_, random_}, input, frame);
        });
        if (!game::is_stay(last_change_)) return;
    }
}

bool StageHarness::step_until(const std::function<bool()>& done, int limit,
                              const lumora::InputSnapshot& input) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        step(1, input);
    }
    return done();
}

lumora::Entity StageHarness::build(
    const std::function<lumora::Entity(game::BuildContext&)>& recipe) {
    lumora::Entity built;
    with_engine([&](lumora::EngineHandle& handle) {
        game::BuildContext b{handle, stage_.world, stage_.manifest, stage_.game_data};
        built = recipe(b);
    });
    return built;
}

bool StageHarness::reach_playing(int limit) {
    return step_until([&] { return stage_.phase == game::WavePhase::Playing; }, limit);
}

void StageHarness::hold_the_wave() {
    stage_.spawn_queue = {game::SpawnEntry{.delay = 1.0e6f}};
    stage_.rocks_enabled = false;
}

void StageHarness::clear_last_wave() {
    stage_.wave = stage_.last_wave - 1;
    stage_.spawn_queue.clear();
    for (lumora::Entity grooble : stage_.world.query<game::Grooble>()) {
        (void)stage_.world.despawn(grooble);
    }
}

bool StageHarness::reach_king_fight(int limit) {
    if (!reach_playing()) return false;
    clear_last_wave();
    return step_until(
        [&] {
            return stage_.phase == game::WavePhase::Playing &&
                   !stage_.world.query<game::GroobleFinalBoss>().empty();
        },
        limit);
}

lumora::Entity StageHarness::still_grooble(lumora::Position at, std::int8_t hp) {
    const lumora::Entity built =
        build([&](game::BuildContext& b) { return game::build_grooble(b, {.at = at}); });
    auto* grooble = stage_.world.get<game::Grooble>(built);
    grooble->speed = 0.0f;
    grooble->hp = hp;
    return built;
}

game::Hero& StageHarness::hero(std::size_t i) {
    return *stage_.world.get<game::Hero>(stage_.heroes.at(i));
}

lumora::Position& StageHarness::hero_at(std::size_t i) {
    return *stage_.world.get<lumora::Position>(stage_.heroes.at(i));
}

std::vector<lumora::InstanceId> StageHarness::playing(std::string_view mixer) {
    return or_throw(engine_->audio().mixer(mixer, engine_->assets())).instances();
}

lumora::Image StageHarness::picture() {
    with_engine([&](lumora::EngineHandle& handle) {
        lumora::Graphics graphics = handle.graphics();
        if (auto begun = graphics.begin_texture(target_); !begun) {
            throw std::runtime_error(begun.error().message);
        }
        game::draw_wave_defense(handle, stage_, save_, resources_);
        graphics.render_texture();
    });
    lumora::Graphics graphics(engine_->window(), engine_->assets(), engine_->renderer());
    return or_throw(graphics.read_pixels(target_));
}

void StageHarness::write_picture(const std::filesystem::path& png) {
    const auto bytes = or_throw(lumora::encode_png(picture()));
    std::filesystem::create_directories(png.parent_path());
    std::ofstream(png, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

}  // namespace test_support
