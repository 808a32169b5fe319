// A busy survival frame: two blessed sowmire heroes swinging without pause (so every swing
// throws a spark), 300 groobles walking across the field, score pop-ups and a rolling rock.
// The update (every system and the physics step) and the draw (the stage into the 256 x 240
// target, then onto the screen and presented) are measured apart, beside a bare Box2D step of
// the same bodies, so the difference is what the game's systems and the wrapper cost.
//
// Under callgrind, only the measured work is collected (run with --collect-atstart=no);
// SRV_BENCH_FRAMES fixes the number of frames so the instructions divide into a per-frame
// figure. scripts/stage-bench does both.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "builders/builders.hpp"
#include "callgrind_toggle.hpp"
#include "components/effect.hpp"
#include "components/enemy.hpp"
#include "components/hero.hpp"
#include "components/item.hpp"
#include "lumora/graphics.hpp"
#include "stage/stage_frame.hpp"
#include "states/wave_defense/wave_defense.hpp"
#include "support/stage_harness.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t grooble_count = 300;
constexpr int refill_every = 30;  // frames; tops the field up before it thins out
constexpr float pixels_per_metre = 32.0f;

// Collects the enclosed work under callgrind, nothing otherwise.
struct Collected {
    Collected() { SRV_TOGGLE_COLLECT(); }
    ~Collected() { SRV_TOGGLE_COLLECT(); }
    Collected(const Collected&) = delete;
    Collected& operator=(const Collected&) = delete;
};

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Both heroes press their swing every frame: each swing starts as soon as the last ends.
const lumora::InputSnapshot swinging = test_support::keys({}, {lumora::Key::Z, lumora::Key::G});

class BusyStage {
public:
    BusyStage() : harness_(make_setup()) {
        test_support::StageHarness& h = harness_;
        if (!h.step_until([&] { return h.stage().phase == game::WavePhase::Playing; }, 300)) {
            throw std::runtime_error("the stage never started playing");
        }
        h.stage().spawn_queue.clear();  // the field is filled here, not by the waves
        h.stage().run.rocks_enabled = false;
        h.with_engine(
            [&](lumora::EngineHandle& handle) { game::bless_heroes(handle, h.stage(), false); });
        refill();
        // Let the swings, sparks, pop-ups and the rock get going.
        h.step(refill_every - 1, swinging);
        refill();
    }

    test_support::StageHarness& harness() { return harness_; }

    // Back to a full field: 300 groobles, a rock on its way, a few pop-ups, the heroes and the
    // village whole, so no frame measured is a quieter or a lost one.
    void refill() {
        test_support::StageHarness& h = harness_;
        game::WaveDefenseState& stage = h.stage();
        stage.village_hp = game::WaveDefenseState::village_full_hp;
        stage.phase = game::WavePhase::Playing;
        h.world().each<game::Hero>([](lumora::Entity, game::Hero& hero) {
            hero.hp = static_cast<std::int8_t>(hero.max_hp);
        });
        h.with_engine([&](lumora::EngineHandle& handle) {
            game::BuildContext b{handle, h.world(), stage.manifest, stage.game_data};
            game::Random& random = h.random();
            for (std::size_t n = h.world().query<game::Grooble>().size(); n < grooble_count; ++n) {
                game::build_grooble(b, {.at = {random.range_f32(-100.0f, 124.0f),
                                               random.range_f32(-80.0f, 64.0f)}});
            }
            if (h.world().query<game::RollingRock>().empty()) {
                game::build_rolling_rock(b, {140.0f, random.range_f32(-80.0f, 64.0f)});
            }
            for (std::size_t n = h.world().query<game::ScorePopup>().size(); n < 12; ++n) {
                game::build_score_popup(
                    b, 1000, {random.range_f32(-100.0f, 124.0f), random.range_f32(-80.0f, 64.0f)});
            }
        });
    }

private:
    static test_support::StageSetup make_setup() {
        test_support::use_headless_drivers();
        return {.players = {game::PlayerPick{}, game::PlayerPick{}}, .seed = 11};
    }

    test_support::StageHarness harness_;
};

void count_scene(benchmark::State& state, test_support::StageHarness& h) {
    state.counters["groobles"] = static_cast<double>(h.world().query<game::Grooble>().size());
    state.counters["sparks"] = static_cast<double>(h.world().query<game::HammerSpark>().size());
    state.counters["popups"] = static_cast<double>(h.world().query<game::ScorePopup>().size());
    state.counters["bodies"] = static_cast<double>(h.world().query<lumora::BodyHandle>().size());
}

void BM_StageUpdate(benchmark::State& state) {
    BusyStage busy;
    test_support::StageHarness& h = busy.harness();
    const game::StageContext context = h.context();
    int frame = 0;
    for (auto _ : state) {
        if (++frame % refill_every == 0) busy.refill();
        h.with_engine([&](lumora::EngineHandle& handle) {
            const Clock::time_point start = Clock::now();
            {
                const Collected collected;
                benchmark::DoNotOptimize(game::run_stage_frame(handle, h.stage(), context, swinging,
                                                               test_support::StageHarness::frame));
            }
            state.SetIterationTime(seconds_since(start));
        });
    }
    count_scene(state, h);
}

void BM_StageDraw(benchmark::State& state) {
    BusyStage busy;
    test_support::StageHarness& h = busy.harness();
    lumora::TextureKey target;
    h.with_engine([&](lumora::EngineHandle& handle) {
        target = *handle.loader().create_render_texture(256, 240);
    });
    // What the game does with a frame: the stage into its target, the target onto the screen.
    const auto draw = [&](lumora::EngineHandle& handle) {
        const Collected collected;
        lumora::Graphics graphics = handle.graphics();
        (void)graphics.begin_texture(target);
        game::draw_wave_defense(handle, h.stage(), h.save(), h.resources(), h.options_panel(),
                                h.settings());
        graphics.render_texture();
        (void)graphics.begin();
        const lumora::Vec2 screen = graphics.screen_size();
        graphics.draw_sprite(lumora::Sprite{.texture = target}, {screen.x / 2.0f, screen.y / 2.0f});
        (void)graphics.render();
    };
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        h.with_engine(draw);  // the engine presents after it
        // Wait for the software rasteriser, or the figure would only count the submission.
        glFinish();
        state.SetIterationTime(seconds_since(start));
    }
    count_scene(state, h);
}

// The stage's bodies as Box2D alone would hold them, with the velocities the game gave them.
class BareStep {
public:
    explicit BareStep(lumora::World& world) : world_(b2Vec2(0.0f, 0.0f)) {
        world_.SetContactListener(&listener_);
        world_.SetAllowSleeping(false);
        const std::vector<lumora::ColliderBounds> bounds = world.collider_bounds();
        std::size_t next = 0;
        world.each<lumora::Position, lumora::BodyHandle>(
            [&](lumora::Entity entity, const lumora::Position& at, const lumora::BodyHandle& body) {
                b2BodyDef definition;
                definition.type = body_type(*world.body_kind(body));
                definition.position.Set(at.x / pixels_per_metre, at.y / pixels_per_metre);
                definition.fixedRotation = true;
                b2Body* built = world_.CreateBody(&definition);
                for (; next < bounds.size() && bounds[next].entity == entity; ++next) {
                    add_box(*built, bounds[next], at);
                }
                const lumora::Vec2 v = world.linear_velocity(body).value_or(lumora::Vec2{});
                bodies_.push_back({built, definition.position,
                                   b2Vec2(v.x / pixels_per_metre, v.y / pixels_per_metre)});
            });
    }

    std::size_t body_count() const { return bodies_.size(); }

    // Back where they started, so the bodies keep crossing the same field.
    void reset() {
        for (const Body& body : bodies_) body.body->SetTransform(body.start, 0.0f);
    }

    // As the World does it: velocities in, the step, positions and events out.
    std::size_t step() {
        for (const Body& body : bodies_) body.body->SetLinearVelocity(body.velocity);
        world_.Step(1.0f / 60.0f, 8, 3);
        positions_.clear();
        for (const Body& body : bodies_) positions_.push_back(body.body->GetPosition());
        benchmark::DoNotOptimize(positions_.data());
        const std::size_t events = listener_.events.size();
        listener_.events.clear();
        return events;
    }

private:
    struct Body {
        b2Body* body;
        b2Vec2 start;
        b2Vec2 velocity;
    };
    class Listener final : public b2ContactListener {
    public:
        void BeginContact(b2Contact* contact) override { events.push_back(contact); }
        void EndContact(b2Contact* contact) override { events.push_back(contact); }
        std::vector<b2Contact*> events;
    };

    static b2BodyType body_type(lumora::BodyKind kind) {
        switch (kind) {
            case lumora::BodyKind::Fixed: return b2_staticBody;
            case lumora::BodyKind::Kinematic: return b2_kinematicBody;
            case lumora::BodyKind::Dynamic: break;
        }
        return b2_dynamicBody;
    }

    static void add_box(b2Body& body, const lumora::ColliderBounds& box, lumora::Position at) {
        b2PolygonShape shape;
        shape.SetAsBox(box.half_extents.x / pixels_per_metre, box.half_extents.y / pixels_per_metre,
                       b2Vec2((box.centre.x - at.x) / pixels_per_metre,
                              (box.centre.y - at.y) / pixels_per_metre),
                       0.0f);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = pixels_per_metre * pixels_per_metre;
        fixture.isSensor = box.sensor;
        fixture.filter.categoryBits = box.groups.memberships;
        fixture.filter.maskBits = box.groups.filter;
        body.CreateFixture(&fixture);
    }

    Listener listener_;  // outlives world_, which points at it
    b2World world_;
    std::vector<Body> bodies_;
    std::vector<b2Vec2> positions_;
};

void BM_StageBareBox2DStep(benchmark::State& state) {
    BusyStage busy;
    BareStep bare(busy.harness().world());
    std::size_t events = 0;
    int frame = 0;
    for (auto _ : state) {
        if (++frame % refill_every == 0) bare.reset();
        const Clock::time_point start = Clock::now();
        {
            const Collected collected;
            events += bare.step();
        }
        state.SetIterationTime(seconds_since(start));
    }
    state.counters["bodies"] = static_cast<double>(bare.body_count());
    state.counters["events_per_step"] =
        static_cast<double>(events) / static_cast<double>(state.iterations());
}

// A fixed number of frames when asked (for the callgrind run), Google Benchmark's choice
// otherwise.
void frames(benchmark::internal::Benchmark* bench) {
    bench->UseManualTime()->Unit(benchmark::kMicrosecond);
    if (const char* fixed = std::getenv("SRV_BENCH_FRAMES")) bench->Iterations(std::atoll(fixed));
}

BENCHMARK(BM_StageUpdate)->Apply(frames);
BENCHMARK(BM_StageDraw)->Apply(frames);
BENCHMARK(BM_StageBareBox2DStep)->Apply(frames);

}  // namespace
