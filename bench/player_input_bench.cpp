// What a step pays to read one player's buttons from the frame's input: a PlayerInput built
// over a snapshot holding a dozen keys and a connected pad, then one check.

#include <benchmark/benchmark.h>

#include "input_checks.hpp"

namespace {

lumora::InputSnapshot busy_snapshot() {
    lumora::InputSnapshot input;
    for (lumora::Key key :
         {lumora::Key::Up, lumora::Key::Down, lumora::Key::Left, lumora::Key::Right, lumora::Key::Z,
          lumora::Key::X, lumora::Key::C, lumora::Key::V, lumora::Key::W, lumora::Key::A,
          lumora::Key::S, lumora::Key::D}) {
        input.keys[key] = {true, false};
    }
    input.gamepads.resize(1);
    return input;
}

void BM_PlayerInputFromFrameSnapshot(benchmark::State& state) {
    const game::Bindings bindings = game::default_bindings();
    const lumora::InputSnapshot frame_input = busy_snapshot();
    for (auto _ : state) {
        const game::PlayerInput player(frame_input, bindings, 1);
        benchmark::DoNotOptimize(player.held(game::Check::Left));
    }
}
BENCHMARK(BM_PlayerInputFromFrameSnapshot);

}  // namespace
