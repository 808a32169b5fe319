#include "ui/best_score_panel.hpp"

#include <string>

#include "label_text.hpp"
#include "widgets/screen_painter.hpp"

namespace game {

namespace {

// The tab stands on the band's top edge (y 32), centred over the score column (x 112 to 176).
// It is a little wider than the column: the field, not the HUD, is either side of it.
constexpr lumora::Position tab_at{144, 37};
constexpr std::uint32_t tab_width = 74;
constexpr std::uint32_t tab_height = 10;
constexpr lumora::Position text_at{144, 37};
constexpr lumora::Color gold{255, 215, 0, 255};

}  // namespace

void draw_best_score(lumora::EngineHandle& handle, const WaveDefenseState& stage,
                     std::uint32_t best) {
    if (total_score(stage) > best) return;
    ScreenPainter paint(handle, stage.manifest, "HUD");
    paint.rect(tab_width, tab_height, lumora::black, tab_at);
    paint.text(
        fill_in(label_text(stage.manifest, "hud_best", 0), {{"{score}", std::to_string(best)}}),
        {.font = "pinch", .size = 7, .color = gold}, text_at);
}

}  // namespace game
