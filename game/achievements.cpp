#include "achievements.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

namespace game {

namespace {

// What completing an achievement adds to the unlock lists: one hero, one skin, or nothing.
struct Reward {
    std::optional<HeroKind> hero;
    std::optional<SkinKind> skin;
};

Reward reward_of(AchievementKind kind) {
    switch (kind) {
        case AchievementKind::PopperCollector: return {.skin = SkinKind::CatsMcbats};
        case AchievementKind::TripleKnockout: return {.skin = SkinKind::Globule};
        case AchievementKind::SurvivalWaveTen: return {.hero = HeroKind::Boxing};
        case AchievementKind::LuckySevens: return {.hero = HeroKind::Sniper};
        case AchievementKind::SniperMillion: return {.skin = SkinKind::WeasellyPunk};
        case AchievementKind::KingDefeated: break;
    }
    return {};
}

std::string first_label_text(const ResourceManifest& manifest, std::string_view key) {
    std::vector<std::string> texts = manifest.label(key);
    if (texts.empty()) {
        lumora::fatal("Label without texts",
                      lumora::LumoraError{lumora::quoted(key) + " in labels of " +
                                          manifest.current_language()});
    }
    return std::move(texts.front());
}

bool is_completed(const SaveData& save, AchievementKind kind) {
    return std::ranges::find(save.achievements, kind) != save.achievements.end();
}

// Records the achievement, grants its reward, and gives the reward's toast text if it has one.
// The achievement list already guarantees that a reward is granted only once.
std::optional<std::string> complete(SaveData& save, const ResourceManifest& manifest,
                                    AchievementKind kind) {
    save.achievements.push_back(kind);
    const Reward reward = reward_of(kind);
    if (reward.hero) {
        save.unlocked_heroes.push_back(*reward.hero);
        return first_label_text(manifest, "hero_unlock");
    }
    if (reward.skin) {
        save.unlocked_skins.push_back(*reward.skin);
        return first_label_text(manifest, "skin_unlock");
    }
    return std::nullopt;
}

// A popper pickup: one more on the counter, shown as progress until the goal completes it.
std::optional<std::string> collect_popper(SaveData& save, const ResourceManifest& manifest) {
    std::uint64_t& counter = save.achievement_progress[AchievementKind::PopperCollector];
    // A hand-edited counter at the top must not wrap round to 0 and start over.
    if (counter < std::numeric_limits<std::uint64_t>::max()) ++counter;
    if (counter < POPPER_GOAL) {
        return std::to_string(counter) + "/" + std::to_string(POPPER_GOAL) + " " +
               first_label_text(manifest, "notif_popper");
    }
    return complete(save, manifest, AchievementKind::PopperCollector);
}

std::optional<std::string> track(SaveData& save, const ResourceManifest& manifest,
                                 AchievementKind kind) {
    // The game raises only its own kinds; a stray number is no achievement at all.
    if (static_cast<std::uint8_t>(kind) >= achievement_kind_count) return std::nullopt;
    if (is_completed(save, kind)) return std::nullopt;
    if (kind == AchievementKind::PopperCollector) return collect_popper(save, manifest);
    return complete(save, manifest, kind);
}

}  // namespace

std::vector<std::string> track_achievements(SaveData& save, const ResourceManifest& manifest,
                                            std::span<const AchievementKind> events) {
    std::vector<std::string> toasts;
    for (const AchievementKind kind : events) {
        if (auto text = track(save, manifest, kind)) toasts.push_back(std::move(*text));
    }
    return toasts;
}

}  // namespace game
