#pragma once
// Achievements and the unlocks they grant. Gameplay collects achievement events during a
// frame and hands them to track_achievements, which records them in the save record and says
// which banner messages (toasts) to show. The record reaches the disk at the next save-file
// write; the tracker never writes it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "kinds.hpp"
#include "resources/resource_manifest.hpp"
#include "save/save_data.hpp"

namespace game {

// Party popper pickups, over all games, that complete PopperCollector.
inline constexpr std::uint64_t POPPER_GOAL = 15;

// Processes the events in order and returns the toast texts they produce, in the same order:
// - PopperCollector counts up (until completed) and shows "<count>/15 <notif_popper>"; the
//   pickup that reaches the goal completes it instead, unlocking skin CatsMcbats;
// - KingDefeated is recorded once, without a reward or a toast;
// - TripleKnockout (skin Globule), SurvivalWaveTen (hero Boxing), LuckySevens (hero Sniper)
//   and SniperMillion (skin WeasellyPunk) complete once each, unlock their reward and show
//   "skin_unlock" or "hero_unlock".
// Events of completed achievements change nothing and show nothing. `save` must be GameRoot's
// own record. Texts are the first text of their label in the current language; a label that
// is missing or empty stops the program, but only when a text is about to be built.
std::vector<std::string> track_achievements(SaveData& save, const ResourceManifest& manifest,
                                            std::span<const AchievementKind> events);

}  // namespace game
