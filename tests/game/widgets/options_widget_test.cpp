// The options panel as it lies over the main menu.

#include "widgets/options_widget.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/scenario.hpp"

namespace {

using lumora::Key;
using test_support::Scenario;

constexpr int options_entry = 2;
constexpr int rows_down_to_language = 4;

void open_options_from_menu(Scenario& s) {
    s.tap(Key::Z);
    s.run_for(0.5);  // the panel unfolds
    ASSERT_TRUE(s.root().main_menu().options_panel.has_value());
    ASSERT_EQ(s.root().main_menu().options_panel->phase(), game::OptionsPanelPhase::Open);
}

void close_options(Scenario& s) {
    s.tap(Key::X);
    s.run_for(0.5);
    ASSERT_FALSE(s.root().main_menu().options_panel.has_value());
}

// Steps the language row once (Right: the next language, Left: the one before) and comes
// back to the top row, where a new panel starts.
void step_language(Scenario& s, Key direction) {
    for (int i = 0; i < rows_down_to_language; ++i) s.tap(Key::Down);
    s.tap(direction);
    for (int i = 0; i < rows_down_to_language; ++i) s.tap(Key::Up);
}

// "(x, y) of n pixels" naming the lowest differing pixel (rows counted from the top), or
// nothing when the pictures match.
std::string difference(const lumora::Image& a, const lumora::Image& b) {
    std::size_t count = 0;
    std::size_t lowest = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
        if (std::equal(a.rgba.begin() + i, a.rgba.begin() + i + 4, b.rgba.begin() + i)) continue;
        ++count;
        lowest = i / 4;
    }
    if (count == 0) return "";
    return std::to_string(count) + " pixels differ, the lowest at (" +
           std::to_string(lowest % a.width) + ", " + std::to_string(lowest / a.width) + ")";
}

// The menu keeps the labels of the language it was entered in until the panel closes, so
// the same open panel can be drawn over the menu's labels in two languages: nothing of
// either may show.
TEST(OptionsPanel, HidesTheMenuLabelsWhateverTheySay) {
    Scenario s;
    s.run_for(2.05);
    for (int i = 0; i < options_entry; ++i) s.tap(Key::Down);
    open_options_from_menu(s);
    const std::vector<std::string> first_exit = s.root().main_menu().resources.label("exit");
    const lumora::Image over_first = s.picture();

    step_language(s, Key::Right);
    close_options(s);
    ASSERT_NE(s.root().main_menu().resources.label("exit"), first_exit);
    open_options_from_menu(s);
    step_language(s, Key::Left);
    ASSERT_EQ(s.root().resources().label("exit"), first_exit);  // the panel speaks as before

    EXPECT_EQ(difference(over_first, s.picture()), "");
}

}  // namespace
