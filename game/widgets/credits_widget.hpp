#pragma once
// The credits roll at the end of story mode: a world of centred labels, the game's title on
// top and each section's title above the names it credits, seen through one camera. The
// story-card screen builds it when the last chapter ends, lowers the camera so the names
// rise, and drops it with the screen.

#include <array>
#include <span>
#include <string_view>

#include "lumora/engine.hpp"
#include "lumora/world.hpp"
#include "resources/resource_manifest.hpp"

namespace game {

struct CreditSection {
    std::string_view title_label;               // label key of the section's title
    std::span<const std::string_view> entries;  // shown as written, in every language
};

namespace credit_entries {
inline constexpr std::string_view production[] = {"SRV Team"};
inline constexpr std::string_view art[] = {"SRV Team"};
inline constexpr std::string_view music_and_sound[] = {"SRV Team: music", "SRV Team: sound"};
// The free libraries the game and its tools are built on.
inline constexpr std::string_view thanks[] = {"SDL2 and SDL2_mixer", "Box2D", "FreeType and libpng",
                                              "nlohmann/json"};
}  // namespace credit_entries

inline constexpr std::array<CreditSection, 4> CREDIT_SECTIONS{{
    {"producer_game_designer_programmer", credit_entries::production},
    {"artist", credit_entries::art},
    {"music_sfx", credit_entries::music_and_sound},
    {"special_thanks", credit_entries::thanks},
}};

inline constexpr float credits_section_gap =
    60.0f;                                          // from a section's last entry to the next title
inline constexpr float credits_line_step = 16.0f;   // between entries
inline constexpr float credits_title_drop = 80.0f;  // from a section's top to its title
inline constexpr lumora::Position credits_camera_start{0, 130};

struct CreditsWidget {
    lumora::World world;
    lumora::Entity camera;  // the world's active camera; the owner moves it
};

// Builds the roll: every label in "chocolate_mono" at 11 px with the label defaults (300 px
// wide, centred), the camera at (0, 130), which puts the title just under the screen's
// bottom edge.
CreditsWidget open_credits(lumora::EngineHandle& handle, const ResourceManifest& manifest);
void draw_credits(lumora::EngineHandle& handle, const CreditsWidget& credits);

}  // namespace game
