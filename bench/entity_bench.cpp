// Entity store throughput at the sizes a busy stage reaches.

#include <benchmark/benchmark.h>

#include "lumora/entity_store.hpp"
#include "lumora/world.hpp"

namespace {

// Measures two costs of the store: walking a population built before timing starts, and filling
// then emptying the store within each timed pass. Both take the entity count from the benchmark
// argument.
struct Velocity {
    float x = 1.0f;
    float y = 0.5f;
};

void BM_IterateTwoComponents(benchmark::State& state) {
    lumora::EntityStore store;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        const auto e = store.spawn_with(lumora::Position{});
        // Only even indices get a Velocity, so 5000 of 10000 entities carry both components.
        if (i % 2 == 0) (void)store.insert(e, Velocity{});
    }
    for (auto _ : state) {
        store.each<lumora::Position, Velocity>(
            [](lumora::Entity, lumora::Position& p, const Velocity& v) {
                p.x += v.x;
                p.y += v.y;
            });
        // Makes the compiler treat the position writes as observable, so it cannot drop them.
        benchmark::ClobberMemory();
    }
    // Counts all spawned entities, including the half without a Velocity.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_IterateTwoComponents)->Arg(10000);

void BM_SpawnAndDespawn(benchmark::State& state) {
    lumora::EntityStore store;
    const auto count = static_cast<int>(state.range(0));
    std::vector<lumora::Entity> entities(static_cast<std::size_t>(count));
    for (auto _ : state) {
        for (auto& e : entities) e = store.spawn_with(lumora::Position{}, Velocity{});
        // Despawning before the handles are overwritten keeps entities from piling up across
        // passes.
        for (auto e : entities) (void)store.despawn(e);
    }
    // One item is a spawn plus its despawn.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SpawnAndDespawn)->Arg(10000);

}  // namespace
