/*
 * Drives screen fades with hand-picked frame times and reads the result from the entities in each
 * fade's world: panel positions for the sliding kinds, rectangle alpha for the darkening one. The
 * alpha bands are also checked directly through fade_alpha.
 */
#include "widgets/screen_fade.hpp"

#include <gtest/gtest.h>

#include "lumora/render_components.hpp"

namespace {

using game::FadeKind;
using game::ScreenFade;

std::vector<float> panel_xs(const ScreenFade& fade) {
    std::vector<float> xs;
    fade.world().each<lumora::Position>(
        [&](lumora::Entity, const lumora::Position& p) { xs.push_back(p.x); });
    return xs;
}

TEST(ScreenFade, SlidingKindsMoveTheirPanelsEightStepsInTheirLength) {
    struct Case {
        FadeKind kind;
        std::vector<float> end;
    };
    for (const Case& c :
         {Case{FadeKind::Closing, {80, -80}}, Case{FadeKind::Opening, {570, -570}}}) {
        ScreenFade fade(c.kind);
        bool finished = false;
        // The limit of 100 frames ends the loop if the fade never finishes, and the check after it
        // then fails.
        int frames = 0;
        // 0.05 s frames: every fourth frame steps the panels.
        while (!finished && frames < 100) {
            finished = fade.update(0.05f);
            ++frames;
        }
        EXPECT_TRUE(finished);
        EXPECT_EQ(panel_xs(fade), c.end) << static_cast<int>(c.kind);
    }
}

TEST(ScreenFade, LongFrameMovesThePanelsOnlyOnce) {
    ScreenFade fade(FadeKind::Closing);
    // One frame of 0.9 s spans several step times, yet the panels take a single step and the
    // missed ones are not made up.
    EXPECT_FALSE(fade.update(0.9f));
    EXPECT_EQ(panel_xs(fade), (std::vector<float>{360, -360}));
}

TEST(ScreenFade, FadeAlphaFollowsItsBands) {
    struct Case {
        float t;
        std::uint8_t to_black, from_black;
    };
    // A band includes its lower edge: 0.31 still gives 0 and 0.32 gives 100. The two directions
    // need separate columns, as 100 pairs with 200, not 155.
    for (const Case& c :
         {Case{0.0f, 0, 255}, Case{0.31f, 0, 255}, Case{0.32f, 100, 200}, Case{0.64f, 150, 150},
          Case{0.96f, 200, 100}, Case{1.28f, 255, 0}, Case{5.0f, 255, 0}}) {
        EXPECT_EQ(game::fade_alpha(FadeKind::ToBlack, c.t), c.to_black) << c.t;
        EXPECT_EQ(game::fade_alpha(FadeKind::FromBlack, c.t), c.from_black) << c.t;
    }
}

TEST(ScreenFade, DarkeningFadeShowsItsAlphaAndFinishesAtItsLength) {
    ScreenFade fade(FadeKind::ToBlack);
    auto alpha = [&] {
        std::uint8_t a = 0;
        fade.world().each<lumora::ColorRect>(
            [&](lumora::Entity, const lumora::ColorRect& r) { a = r.color.a; });
        return a;
    };
    EXPECT_EQ(alpha(), 0);
    EXPECT_FALSE(fade.update(0.32f));
    EXPECT_EQ(alpha(), 100);
    EXPECT_FALSE(fade.update(0.96f));
    EXPECT_EQ(alpha(), 255);
    // Full black comes at 1.28 s, but the fade is not over: it is still running at 1.58 s and has
    // finished by 1.68 s.
    EXPECT_FALSE(fade.update(0.3f));
    EXPECT_TRUE(fade.update(0.1f));
}

}  // namespace
