/*
 * Feeds lists of achievement events to game::track_achievements and checks two results: the toast
 * texts it returns and the changes it makes to the SaveData passed in. That save carries the state
 * from one call to the next, so the tests call repeatedly with the same save to show that a reward
 * comes once and that progress adds up. The toast texts come from a small manifest built here in
 * two languages. The last test covers broken labels, which end the process, and so runs its calls
 * in child processes.
 */
#include "achievements.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::AchievementKind;
using game::HeroKind;
using game::ResourceManifest;
using game::SaveData;
using game::SkinKind;
using Texts = std::vector<std::string>;

// The language cursor picks an entry of labels by position: the tests see English unless they set
// it to 1 for German. A toast uses the first text of its label, which the second popper text is
// there to prove.
ResourceManifest manifest_with_toasts() {
    ResourceManifest manifest;
    manifest.labels = {
        {"english",
         {{"notif_popper", {"party poppers", "(second text, never shown)"}},
          {"skin_unlock", {"New skin!"}},
          {"hero_unlock", {"New hero!"}}}},
        {"deutsch",
         {{"notif_popper", {"Konfettibomben"}},
          {"skin_unlock", {"Neues Kostüm!"}},
          {"hero_unlock", {"Neue Heldin!"}}}},
    };
    return manifest;
}

TEST(Achievements, FifteenPoppersShowProgressThenUnlockCatsMcbats) {
    const ResourceManifest manifest = manifest_with_toasts();
    SaveData save;
    const std::vector<SkinKind> skins_before = save.unlocked_skins;
    // The save lives outside the loop, so each call adds one to the same counter. The texts run
    // from "1/15 party poppers" to "14/15 party poppers", with nothing unlocked yet.
    for (int count = 1; count <= 14; ++count) {
        const Texts toasts =
            game::track_achievements(save, manifest, {{AchievementKind::PopperCollector}});
        EXPECT_EQ(toasts, Texts{std::to_string(count) + "/15 party poppers"});
    }
    EXPECT_TRUE(save.achievements.empty());
    EXPECT_EQ(save.unlocked_skins, skins_before);

    // The fifteenth popper gives the reward toast in place of a progress toast, so no "15/15" is
    // shown.
    EXPECT_EQ(game::track_achievements(save, manifest, {{AchievementKind::PopperCollector}}),
              Texts{"New skin!"});
    EXPECT_EQ(save.achievement_progress.at(AchievementKind::PopperCollector), 15U);
    EXPECT_EQ(save.achievements, std::vector{AchievementKind::PopperCollector});
    EXPECT_EQ(save.unlocked_skins.back(), SkinKind::CatsMcbats);

    // Taken after completion, so the comparison below shows that a sixteenth popper changes
    // nothing and the counter stays at 15.
    const SaveData completed = save;
    EXPECT_TRUE(
        game::track_achievements(save, manifest, {{AchievementKind::PopperCollector}}).empty());
    EXPECT_EQ(save, completed);
}

TEST(Achievements, OneCallTakesItsEventsInOrder) {
    const ResourceManifest manifest = manifest_with_toasts();
    SaveData save;
    // Starting at 13, the five events give four toasts. The first popper makes 14 and shows
    // progress, the knockout grants its skin, the second popper makes 15 and grants the other
    // skin, the third is ignored, and the wave grants a hero. The achievements are then stored in
    // the order they were completed, with the knockout ahead of the poppers.
    save.achievement_progress[AchievementKind::PopperCollector] = 13;
    const std::vector<AchievementKind> events = {
        AchievementKind::PopperCollector, AchievementKind::TripleKnockout,
        AchievementKind::PopperCollector, AchievementKind::PopperCollector,
        AchievementKind::SurvivalWaveTen};
    EXPECT_EQ(game::track_achievements(save, manifest, events),
              (Texts{"14/15 party poppers", "New skin!", "New skin!", "New hero!"}));
    EXPECT_EQ(save.achievements,
              (std::vector{AchievementKind::TripleKnockout, AchievementKind::PopperCollector,
                           AchievementKind::SurvivalWaveTen}));
    EXPECT_EQ(save.achievement_progress.at(AchievementKind::PopperCollector), 15U);
}

TEST(Achievements, EachRewardIsGrantedOnceWithItsToast) {
    // The heroes field is the complete list expected afterwards, while new_skins holds just the
    // skins added to those a new save starts with.
    struct Case {
        AchievementKind kind;
        Texts toasts;
        std::vector<HeroKind> heroes;
        std::vector<SkinKind> new_skins;
    };
    // KingDefeated has neither toast nor reward, yet it must still be recorded as an achievement.
    const std::vector<Case> cases = {
        {AchievementKind::KingDefeated, {}, {HeroKind::Sowmire}, {}},
        {AchievementKind::TripleKnockout, {"New skin!"}, {HeroKind::Sowmire}, {SkinKind::Globule}},
        {AchievementKind::SurvivalWaveTen,
         {"New hero!"},
         {HeroKind::Sowmire, HeroKind::Boxing},
         {}},
        {AchievementKind::LuckySevens, {"New hero!"}, {HeroKind::Sowmire, HeroKind::Sniper}, {}},
        {AchievementKind::SniperMillion,
         {"New skin!"},
         {HeroKind::Sowmire},
         {SkinKind::WeasellyPunk}},
    };
    const ResourceManifest manifest = manifest_with_toasts();
    for (const Case& c : cases) {
        SaveData save;
        // Read from the new save before any event, so the expectation holds whichever skins a save
        // starts with.
        std::vector<SkinKind> skins = save.unlocked_skins;
        skins.insert(skins.end(), c.new_skins.begin(), c.new_skins.end());
        // The first call grants the reward; the two repeats must return no toast and must not add
        // a second copy to any list.
        for (int repeat = 0; repeat < 3; ++repeat) {
            const Texts toasts = game::track_achievements(save, manifest, {{c.kind}});
            EXPECT_EQ(toasts, repeat == 0 ? c.toasts : Texts{}) << static_cast<int>(c.kind);
        }
        EXPECT_EQ(save.achievements, std::vector{c.kind});
        EXPECT_EQ(save.unlocked_heroes, c.heroes);
        EXPECT_EQ(save.unlocked_skins, skins);
        // These achievements complete on their first event and leave no counter behind, unlike the
        // poppers.
        EXPECT_TRUE(save.achievement_progress.empty());
    }
}

TEST(Achievements, MillionPointsWithASniperUnlocksBothScoreRewards) {
    ResourceManifest manifest = manifest_with_toasts();
    // Position 1 is the German entry, so the toasts below must come from it.
    manifest.language_cursor = 1;
    SaveData save;
    // The score checks raise LuckySevens first, in a call of its own, then SniperMillion.
    EXPECT_EQ(game::track_achievements(save, manifest, {{AchievementKind::LuckySevens}}),
              Texts{"Neue Heldin!"});
    EXPECT_EQ(game::track_achievements(save, manifest, {{AchievementKind::SniperMillion}}),
              Texts{"Neues Kostüm!"});
    // Sends both events again in one call, as would happen while the score stays high; neither may
    // toast or unlock twice.
    const std::vector<AchievementKind> every_later_update = {AchievementKind::LuckySevens,
                                                             AchievementKind::SniperMillion};
    EXPECT_TRUE(game::track_achievements(save, manifest, every_later_update).empty());
    EXPECT_EQ(save.unlocked_heroes, (std::vector{HeroKind::Sowmire, HeroKind::Sniper}));
    EXPECT_EQ(save.unlocked_skins.back(), SkinKind::WeasellyPunk);
}

TEST(Achievements, IgnoredEventsNeedNoLabelsAndRepairNothing) {
    const ResourceManifest no_labels;  // any label lookup here would stop the program
    SaveData save;
    save.achievements = {AchievementKind::SurvivalWaveTen, AchievementKind::PopperCollector};
    save.achievement_progress[AchievementKind::PopperCollector] = 15;
    const SaveData before = save;
    // Two of these are already completed and two are made from bare numbers, 6 and 255. All four
    // must be skipped before any label is looked up.
    const std::vector<AchievementKind> events = {
        AchievementKind::SurvivalWaveTen, AchievementKind::PopperCollector,
        static_cast<AchievementKind>(6), static_cast<AchievementKind>(255)};
    EXPECT_TRUE(game::track_achievements(save, no_labels, events).empty());
    // A hand-edited file that lacks the Boxing unlock stays as it is.
    EXPECT_EQ(save, before);

    // Works without labels because this achievement has no toast, although it is new and gets
    // recorded.
    EXPECT_TRUE(
        game::track_achievements(save, no_labels, {{AchievementKind::KingDefeated}}).empty());
    EXPECT_EQ(save.achievements.back(), AchievementKind::KingDefeated);
}

TEST(Achievements, CounterAtTheTopDoesNotWrapRound) {
    SaveData save;
    // Adding one to the largest 64-bit value would give 0 and start the count again. The counter
    // must stay where it is, and since it is past 15 the achievement completes with its reward
    // toast.
    save.achievement_progress[AchievementKind::PopperCollector] = UINT64_MAX;
    EXPECT_EQ(game::track_achievements(save, manifest_with_toasts(),
                                       {{AchievementKind::PopperCollector}}),
              Texts{"New skin!"});
    EXPECT_EQ(save.achievement_progress.at(AchievementKind::PopperCollector), UINT64_MAX);
}

TEST(AchievementsDeathTest, MissingOrEmptyToastLabelStopsTheProgram) {
    // In this style each EXPECT_EXIT runs the test binary again in a child process. The calls
    // therefore leave the save here unchanged, and both start from a new one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ResourceManifest manifest = manifest_with_toasts();
    // The two labels are broken in different ways, which give different messages: hero_unlock is
    // missing altogether, skin_unlock is there but has no texts.
    manifest.labels[0].texts.erase("hero_unlock");
    manifest.labels[0].texts["skin_unlock"] = {};
    SaveData save;
    EXPECT_EXIT(game::track_achievements(save, manifest, {{AchievementKind::LuckySevens}}),
                testing::ExitedWithCode(1), "Missing content key: \"hero_unlock\"");
    EXPECT_EXIT(game::track_achievements(save, manifest, {{AchievementKind::TripleKnockout}}),
                testing::ExitedWithCode(1),
                "Label without texts: \"skin_unlock\" in labels of english");
}

}  // namespace
