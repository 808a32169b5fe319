// The language the game starts in: remembered in the settings file, else picked from the
// system's locale at the very first start, else the content's own.

#include "language_choice.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "save/settings_file.hpp"
#include "support/scenario.hpp"
#include "widgets/options_widget.hpp"

namespace {

using game::Settings;
using lumora::Key;
using test_support::Scenario;

using Environment = std::map<std::string, std::string>;

// The lambda holds its own copy of the map, so callers may pass a temporary. The returned pointer
// refers to text inside that copy and is good only while the lookup lives. An unset name gives
// nullptr, which is distinct from a variable set to an empty text.
game::EnvironmentLookup lookup_in(const Environment& environment) {
    return [environment](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    };
}

// LC_ALL is asked first, then LC_MESSAGES, then LANG, and the first one that is set and not empty
// decides alone. With LC_ALL=C and LANG=es_ES.UTF-8 the answer is therefore no language, not "es".
// From the deciding value only the part before '_', '.' or '@' is kept, in lower case.
TEST(LanguageChoice, TheMessagesLocaleIsTakenInTheCLibrarysOrder) {
    const struct {
        Environment environment;
        std::string language;
    } cases[] = {
        {{{"LANG", "es_ES.UTF-8"}}, "es"},
        {{{"LC_ALL", "fr_FR.UTF-8"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "es_ES"}}, "fr"},
        {{{"LC_MESSAGES", "de_DE.UTF-8"}, {"LANG", "es_ES"}}, "de"},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "es_MX"}}, "es"},
        {{{"LC_ALL", "C"}, {"LANG", "es_ES.UTF-8"}}, ""},
        {{{"LANG", "C.UTF-8"}}, ""},
        {{{"LANG", "POSIX"}}, ""},
        {{{"LANG", "ca@valencia"}}, "ca"},
        {{{"LANG", "ES"}}, "es"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        const std::string seen = game::messages_language(lookup_in(c.environment));
        EXPECT_EQ(seen, c.language) << testing::PrintToString(c.environment);
    }
}

TEST(LanguageChoice, RememberedLanguageFirstThenTheLocaleThenTheContentsOwn) {
    game::ResourceManifest manifest;
    for (const char* language : {"English", "Español", "Deutsch"}) {
        manifest.labels.push_back({.language = language, .texts = {}});
    }
    // Codes serve only to match a locale. "de" finds no entry here and leaves the cursor at 0,
    // whereas a remembered "Deutsch" is matched by its label name and gives 2.
    manifest.language_codes = {{"English", "en"}, {"Español", "es"}};  // no code for Deutsch
    manifest.language_cursor = 0;
    const struct {
        const char* name;
        std::optional<std::string> remembered;
        std::string locale;
        std::uint64_t cursor;
    } cases[] = {
        {"first start on a Spanish system", std::nullopt, "es", 1},
        {"the choice beats the locale", "English", "es", 0},
        {"a choice the content lacks falls to the locale", "Klingon", "es", 1},
        {"a locale the content lacks", std::nullopt, "fr", 0},
        {"a language without a code is never picked", std::nullopt, "de", 0},
        {"no locale", std::nullopt, "", 0},
        {"a remembered language without a code", "Deutsch", "es", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is an index into manifest.labels. For "Klingon" no label matches, so the
        // locale "es" is tried, leads to Español and gives 1.
        EXPECT_EQ(game::starting_language(manifest, Settings{.language = c.remembered}, c.locale),
                  c.cursor);
    }
}

// A missing key and an explicit null both mean that no language was chosen, which is not an error.
// A value of another type, or a top level that is not an object, is refused as a whole.
TEST(SettingsFile, DecodesTheLanguageAndLetsUnknownKeysBe) {
    const struct {
        const char* text;
        std::optional<std::string> language;
    } good[] = {
        {R"({"language": "Español"})", "Español"},
        {R"({"language": "English", "added_later": [1, 2]})", "English"},
        {R"({"language": null})", std::nullopt},
        {"{}", std::nullopt},
    };
    for (const auto& c : good) {
        auto decoded = game::decode_settings(c.text);
        ASSERT_TRUE(decoded) << c.text << ": " << decoded.error().message;
        EXPECT_EQ(decoded->language, c.language) << c.text;
    }
    for (const char* bad : {"", "{", "[\"language\"]", "\"Español\"", R"({"language": 3})",
                            R"({"language": ["es"]})"}) {
        EXPECT_FALSE(game::decode_settings(bad)) << bad;
    }
    const Settings chosen{.language = "Español"};
    EXPECT_EQ(game::decode_settings(game::encode_settings(chosen)), chosen);
}

// Binary mode keeps the bytes as written on all platforms. A file that cannot be opened yields an
// empty text here, so the failure shows up only in the caller's comparison.
std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Expects a scenario that has just started and leaves the options panel open with the language
// changed. The ASSERT returns from this helper only, so a caller carries on after a failure here.
void choose_next_language(Scenario& s) {
    s.run_for(2.05);  // the boot logo
    ASSERT_EQ(s.root().state(), game::ScreenState::MainMenu);
    s.tap(Key::Down);
    s.tap(Key::Down);
    s.tap(Key::Z);  // options
    // The panel needs this time to open before the row keys can act on it.
    s.run_for(0.5);
    for (int i = 0; i < 4; ++i) s.tap(Key::Down);  // to the language row
    s.tap(Key::Right);
}

TEST(LanguageChoice, ASpanishSystemStartsInSpanishAndAChoiceSurvivesARestart) {
    const auto spanish_system = lookup_in({{"LANG", "es_ES.UTF-8"}});
    std::string settings_file;
    {
        // The first run ends with this scope; only the text of its settings file is carried over,
        // to seed the second run.
        Scenario s({.environment = spanish_system});
        EXPECT_EQ(s.root().resources().current_language(), "Español");
        choose_next_language(s);
        EXPECT_EQ(s.root().resources().current_language(), "English");
        // Nothing is written while the panel is open, nor at the first start.
        EXPECT_FALSE(std::filesystem::exists(s.user_folder() / game::settings_file_name));
        s.tap(Key::X);
        s.run_for(0.5);
        // Closing the panel is what writes the file, so the panel must be gone before the file is
        // read.
        ASSERT_FALSE(s.root().main_menu().options_panel.has_value());
        settings_file = read_text(s.user_folder() / game::settings_file_name);
    }
    EXPECT_EQ(game::decode_settings(settings_file), Settings{.language = "English"});
    // The locale is still Spanish, so English can only come from the settings file.
    Scenario restarted({.settings_file = settings_file, .environment = spanish_system});
    EXPECT_EQ(restarted.root().resources().current_language(), "English");
}

TEST(LanguageChoice, ClosingTheWindowWithTheLanguageChangedRemembersIt) {
    Scenario s;
    choose_next_language(s);
    s.close_window();
    // The panel is still open at this point, so the language has to be saved by the time the
    // closing step returns false.
    EXPECT_FALSE(s.step());
    EXPECT_EQ(game::decode_settings(read_text(s.user_folder() / game::settings_file_name)),
              Settings{.language = "Español"});
}

TEST(LanguageChoice, AMalformedSettingsFileGivesTheDefaultsWithOneLineOnStderr) {
    // Capturing must begin before the scenario is built, because the complaint is printed while it
    // starts.
    testing::internal::CaptureStderr();
    Scenario s({.settings_file = R"({"language": 7})",
                .environment = lookup_in({{"LANG", "es_ES.UTF-8"}})});
    const std::string said = testing::internal::GetCapturedStderr();
    // The defaults hold no remembered language, so the choice falls through to the Spanish locale.
    EXPECT_EQ(s.root().resources().current_language(), "Español");
    EXPECT_NE(said.find("settings.json"), std::string::npos) << said;
    EXPECT_EQ(std::ranges::count(said, '\n'), 1) << said;
    EXPECT_TRUE(s.step());
}

}  // namespace
