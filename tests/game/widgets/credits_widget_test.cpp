// The credits roll's layout: the title, then each section's title with its names under it.

#include "widgets/credits_widget.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lumora/label.hpp"
#include "support/story_harness.hpp"

namespace {

// A label's text and height. The heights are compared exactly, which suits the whole numbers used
// here.
struct Line {
    std::string text;
    float y;
    bool operator==(const Line&) const = default;
};

TEST(CreditsWidget, SectionsStackDownFromTheTitleUnderOneCamera) {
    test_support::StoryHarness h;
    // Empty until the callback below fills it, because opening the credits needs the engine handle
    // that with_engine hands out.
    std::optional<game::CreditsWidget> credits;
    h.with_engine(
        [&](lumora::EngineHandle& handle) { credits = game::open_credits(handle, h.resources()); });
    std::vector<Line> lines;
    credits->world.each<lumora::Label, lumora::Position>(
        [&](lumora::Entity, const lumora::Label& label, const lumora::Position& at) {
            EXPECT_EQ(at.x, 0.0f);
            EXPECT_EQ(label.font_size, 11);
            EXPECT_EQ(label.max_width, 300.0f);
            EXPECT_TRUE(label.centered);
            lines.push_back({label.text, at.y});
        });
    // Sorted from the top down, so the expected list can be written in reading order whatever
    // order the world visits its entities in.
    std::ranges::sort(lines, [](const Line& a, const Line& b) { return a.y > b.y; });
    const auto title = [&](std::string_view key) { return h.resources().label(key).front(); };
    // The first section starts 80 under the title. Names begin 32 under their section's title and
    // follow 16 apart, and the next section comes 60 under the last name: -264, then -296 and
    // -312, then -372.
    const std::vector<Line> expected = {
        {title("credits_title"), 0},
        {title("producer_game_designer_programmer"), -80},
        {"SRV Team", -112},
        {title("artist"), -172},
        {"SRV Team", -204},
        {title("music_sfx"), -264},
        {"SRV Team: music", -296},
        {"SRV Team: sound", -312},
        {title("special_thanks"), -372},
        {"SDL2 and SDL2_mixer", -404},
        {"Box2D", -420},
        {"FreeType and libpng", -436},
        {"nlohmann/json", -452},
    };
    EXPECT_EQ(lines, expected);

    std::vector<lumora::Position> cameras;
    credits->world.each<lumora::Camera, lumora::Position>(
        [&](lumora::Entity, const lumora::Camera& camera, const lumora::Position& at) {
            EXPECT_TRUE(camera.is_active);
            cameras.push_back(at);
        });
    EXPECT_EQ(cameras, std::vector<lumora::Position>{game::credits_camera_start});
    EXPECT_EQ(credits->world.get<lumora::Position>(credits->camera)->y, 130.0f);
    // The loops above see only entities that carry the components they ask for; the total catches
    // any other.
    EXPECT_EQ(credits->world.size(), 14u) << "13 labels and the camera, nothing else";
}

}  // namespace
