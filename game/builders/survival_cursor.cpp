// The select screen's player cursors.

#include "builders/builders.hpp"
#include "components/select_cursor.hpp"
#include "content_loading.hpp"

namespace game {

lumora::Entity build_survival_cursor(lumora::EngineHandle& engine, lumora::World& world,
                                     const ResourceManifest& manifest, std::uint64_t player) {
    // Any index other than 0 selects the second player's sheet, while CursorOwner keeps the index
    // exactly as passed.
    lumora::Aseprite sheet = load_aseprite_or_die(
        engine, manifest, player == 0 ? "p1_survival_cursor" : "p2_survival_cursor");
    sheet.play("idle");
    // The sheet is moved away here, so its tag has to be started before this call.
    return world.spawn_with(std::move(sheet), lumora::Position{0, 0},
                            CursorOwner{.player = player});
}

}  // namespace game
