// The order of a play frame is what makes each step see the world the step above left.

#include "states/wave_defense/frame_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

using game::FrameColumn;

std::ptrdiff_t place(const std::vector<std::string_view>& steps, std::string_view name) {
    const auto found = std::ranges::find(steps, name);
    EXPECT_NE(found, steps.end()) << name;
    return found - steps.begin();
}

TEST(FrameTable, EachStepRunsAfterTheStepsWhoseResultsItReads) {
    // (earlier, later): the later step reads what the earlier one left.
    const std::pair<std::string_view, std::string_view> orders[] = {
        {"hero control", "hit"},            // a swing's hit box is armed before hits are counted
        {"hit", "enemy"},                   // the enemy step removes what the hits killed
        {"card", "enemy"},                  // ... and what a bomb or a trap felled
        {"enemy", "delayed sound"},         // a dying mage takes its pending hums with it
        {"speed multiplier", "body sync"},  // buffs scale velocities before bodies get them
        {"body sync", "physics"},
        {"physics", "position tracker"},
        {"position tracker", "depth sort"},  // the sort runs after everything has moved
        {"depth sort", "animation"},
    };
    for (const FrameColumn column : {FrameColumn::Playing, FrameColumn::Intermission}) {
        const std::vector<std::string_view> steps = game::frame_steps(column);
        for (const auto& [earlier, later] : orders) {
            EXPECT_LT(place(steps, earlier), place(steps, later)) << earlier << " / " << later;
        }
    }
}

TEST(FrameTable, AnIntermissionRunsNoKingOrHatsAndHandsOverAchievementsInTheTable) {
    const std::vector<std::string_view> playing = game::frame_steps(FrameColumn::Playing);
    const std::vector<std::string_view> resting = game::frame_steps(FrameColumn::Intermission);
    for (const std::string_view name : {"grooble king", "armour hat"}) {
        EXPECT_NE(std::ranges::find(playing, name), playing.end()) << name;
        EXPECT_EQ(std::ranges::find(resting, name), resting.end()) << name;
    }
    // A Playing frame hands its achievements over after its lose and wave checks instead.
    EXPECT_EQ(std::ranges::find(playing, "achievements"), playing.end());
    EXPECT_NE(std::ranges::find(resting, "achievements"), resting.end());
}

}  // namespace
