// Spawning an animated entity: its sheet loaded through the engine, as a builder does for
// every spawn, and the component put into a world. The stage spawns one each frame during a
// flood, so this must cost far less than a frame. Measured at the options panel's 11 frames
// and at 120 frames, the size of a hero's sheet, with the sheet's file already loaded once.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game_target.hpp"
#include "lumora/aseprite.hpp"
#include "lumora/world.hpp"

namespace {

using Json = nlohmann::json;

Json rect_json(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h) {
    return {{"x", x}, {"y", y}, {"w", w}, {"h", h}};
}

// A sheet in the editor's array export, pretty-printed as the editor writes it: 16 x 16
// frames in one row, in three tags.
std::string sheet_text(std::uint32_t frames) {
    Json sheet;
    sheet["frames"] = Json::array();
    for (std::uint32_t i = 0; i < frames; ++i) {
        sheet["frames"].push_back({{"filename", "frame_" + std::to_string(i)},
                                   {"frame", rect_json(i * 16, 0, 16, 16)},
                                   {"rotated", false},
                                   {"trimmed", false},
                                   {"spriteSourceSize", rect_json(0, 0, 16, 16)},
                                   {"sourceSize", {{"w", 16}, {"h", 16}}},
                                   {"duration", 100}});
    }
    const std::uint32_t third = frames / 3;
    sheet["meta"] = {
        {"app", "bench"},
        {"image", "sheet.png"},
        {"format", "RGBA8888"},
        {"size", {{"w", frames * 16}, {"h", 16}}},
        {"scale", "1"},
        {"frameTags",
         {{{"name", "walk"}, {"from", 0}, {"to", third - 1}, {"direction", "forward"}},
          {{"name", "hit"}, {"from", third}, {"to", 2 * third - 1}, {"direction", "forward"}},
          {{"name", "die"}, {"from", 2 * third}, {"to", frames - 1}, {"direction", "forward"}}}}};
    return sheet.dump(2);
}

// Kept out of line so that a profiler can count exactly one spawn per call.
[[gnu::noinline]] lumora::Entity spawn_sheet(lumora::AssetStore& assets, lumora::World& world) {
    auto sheet = lumora::load_aseprite(assets, "sprites/sheet.png", "sprites/sheet.json");
    if (!sheet) return {};
    return world.spawn_with(lumora::Position{}, std::move(*sheet));
}

void BM_SpawnSheet(benchmark::State& state) {
    bench::GameTarget scene;
    const auto frames = static_cast<std::uint32_t>(state.range(0));
    scene.workdir.write_asset("sprites/sheet.json", sheet_text(frames));
    scene.workdir.write_asset(
        "sprites/sheet.png",
        test_support::encode_png(frames * 16, 16, std::vector<std::uint8_t>(frames * 16 * 16 * 4)));
    lumora::World world;
    // The first load reads the image; spawns during play find it loaded.
    if (!lumora::load_aseprite(*scene.assets, "sprites/sheet.png", "sprites/sheet.json")) {
        state.SkipWithError("the sheet does not load");
        return;
    }
    const std::size_t reads_before = scene.assets->file_reads();
    for (auto _ : state) {
        // Despawned at once, so that the world stays the size of a stage's.
        (void)world.despawn(spawn_sheet(*scene.assets, world));
    }
    state.counters["file_reads_per_spawn"] =
        static_cast<double>(scene.assets->file_reads() - reads_before) /
        static_cast<double>(state.iterations());
}
BENCHMARK(BM_SpawnSheet)->Arg(11)->Arg(120)->Unit(benchmark::kMicrosecond);

}  // namespace
