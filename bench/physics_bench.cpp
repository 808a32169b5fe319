// One physics step of a crowded stage: 500 dynamic boxes, half of them sensors, all moving,
// with their start and stop events kept. The World's step beside bare Box2D doing the same
// work (same scale, same iterations, velocities handed in, positions and events read out),
// so the difference is what the wrapper costs.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "lumora/world.hpp"

namespace {

constexpr int body_count = 500;
constexpr float step_seconds = 1.0f / 60.0f;
constexpr float pixels_per_metre = 32.0f;  // the World's scale
constexpr int steps_per_sweep = 60;        // then every body turns back

// A 25 x 20 grid of 16 px boxes, 24 px apart, each with its own velocity; every other box
// is a sensor. Deterministic, so both benchmarks simulate the same stage.
struct Layout {
    struct Box {
        lumora::Vec2 position;
        lumora::Vec2 velocity;  // pixels per second
        bool sensor = false;
    };
    std::vector<Box> boxes;

    Layout() {
        std::uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        };
        for (int i = 0; i < body_count; ++i) {
            const auto column = static_cast<float>(i % 25);
            const auto row = static_cast<float>(i / 25);
            boxes.push_back({{column * 24.0f - 300.0f, row * 24.0f - 240.0f},
                             {next() * 60.0f, next() * 60.0f},
                             i % 2 == 1});
        }
    }
};

lumora::Vec2 sweep_velocity(lumora::Vec2 velocity, std::int64_t step) {
    const float sign = (step / steps_per_sweep) % 2 == 0 ? 1.0f : -1.0f;
    return {velocity.x * sign, velocity.y * sign};
}

void BM_WorldPhysicsStep(benchmark::State& state) {
    const Layout layout;
    lumora::World world;
    std::vector<lumora::BodyHandle> bodies;
    std::vector<lumora::Entity> entities;
    for (const Layout::Box& box : layout.boxes) {
        const lumora::Entity entity =
            world.spawn_with(lumora::Position{box.position.x, box.position.y});
        const lumora::BodyHandle body = *world.build_body(entity, {});
        (void)world.build_collider(body, {.half_extents = {8, 8}, .sensor = box.sensor});
        bodies.push_back(body);
        entities.push_back(entity);
    }
    std::int64_t step = 0;
    std::size_t listed = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            (void)world.set_linear_velocity(bodies[i],
                                            sweep_velocity(layout.boxes[i].velocity, step));
        }
        world.step_physics(step_seconds);
        ++step;
    }
    for (lumora::Entity entity : entities) {
        listed +=
            world.overlapping_entities(entity).size() + world.touching_entities(entity).size();
    }
    state.counters["list_entries_at_end"] = static_cast<double>(listed);
}
BENCHMARK(BM_WorldPhysicsStep)->Unit(benchmark::kMicrosecond);

// What the World's event recorder does, without the handle bookkeeping.
class CountingListener final : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override { events.push_back(contact); }
    void EndContact(b2Contact* contact) override { events.push_back(contact); }
    std::vector<b2Contact*> events;
};

void BM_BareBox2DStep(benchmark::State& state) {
    const Layout layout;
    CountingListener listener;
    b2World world(b2Vec2(0.0f, 0.0f));
    world.SetContactListener(&listener);
    world.SetAllowSleeping(false);
    std::vector<b2Body*> bodies;
    for (const Layout::Box& box : layout.boxes) {
        b2BodyDef body;
        body.type = b2_dynamicBody;
        body.position.Set(box.position.x / pixels_per_metre, box.position.y / pixels_per_metre);
        body.fixedRotation = true;
        b2PolygonShape shape;
        shape.SetAsBox(8.0f / pixels_per_metre, 8.0f / pixels_per_metre);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = pixels_per_metre * pixels_per_metre;
        fixture.isSensor = box.sensor;
        bodies.push_back(world.CreateBody(&body));
        bodies.back()->CreateFixture(&fixture);
    }
    std::vector<lumora::Vec2> positions(bodies.size());
    std::int64_t step = 0;
    std::size_t events = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const lumora::Vec2 v = sweep_velocity(layout.boxes[i].velocity, step);
            bodies[i]->SetLinearVelocity(b2Vec2(v.x / pixels_per_metre, v.y / pixels_per_metre));
        }
        world.Step(step_seconds, 8, 3);
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const b2Vec2 p = bodies[i]->GetPosition();
            positions[i] = {p.x * pixels_per_metre, p.y * pixels_per_metre};
        }
        events += listener.events.size();
        listener.events.clear();
        benchmark::DoNotOptimize(positions.data());
        ++step;
    }
    state.counters["events_per_step"] =
        static_cast<double>(events) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BareBox2DStep)->Unit(benchmark::kMicrosecond);

}  // namespace
