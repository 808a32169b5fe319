#pragma once
// The character details panel of the survival select screen: one hero's name, portrait,
// weapon and two blessings with their descriptions, over an animated background that
// unfolds like the options panel's. Left or right turns to a "How to play" card (every hero's
// attack, the cards, the blessings) and back; any other button of either player closes it
// once it is open.

#include <array>
#include <cstdint>
#include <string>

#include "controls/bindings.hpp"
#include "kinds.hpp"
#include "lumora/engine.hpp"
#include "lumora/render_components.hpp"
#include "lumora/world.hpp"
#include "resources/resource_manifest.hpp"

namespace game {

class ScreenPainter;

enum class DetailsPanelPhase : std::uint8_t { Opening = 0, Open = 1, Closing = 2 };

class CharacterDetailsWidget {
public:
    // The weapon's and each blessing's name and description, in that order.
    static constexpr std::size_t level_text_count = 6;

    // Opens the panel for the hero. The skin must be one of the hero's own (the select screen
    // only passes those); it does not change what is shown.
    CharacterDetailsWidget(lumora::EngineHandle& handle, const ResourceManifest& manifest,
                           HeroKind hero, SkinKind skin);

    // One frame; true once the closing animation has finished and the owner should drop
    // the panel.
    bool update(lumora::EngineHandle& handle, const Bindings& bindings);
    void draw(lumora::EngineHandle& handle, const ResourceManifest& manifest) const;

    HeroKind hero() const { return hero_; }
    DetailsPanelPhase phase() const { return phase_; }
    bool shows_how_to_play() const { return how_to_play_; }
    const std::string& hero_name() const { return hero_name_; }
    const std::array<std::string, level_text_count>& level_texts() const { return level_texts_; }

private:
    void play_background(std::string_view tag);
    void draw_hero(ScreenPainter& paint, const ResourceManifest& manifest) const;

    HeroKind hero_;
    lumora::World panel_world_;
    DetailsPanelPhase phase_ = DetailsPanelPhase::Opening;
    bool how_to_play_ = false;  // the card shown instead of the hero's
    float phase_timer_ = 0.0f;
    float open_duration_ = 0.0f;
    float close_duration_ = 0.0f;
    lumora::Sprite portrait_;
    std::string hero_name_;
    std::array<std::string, level_text_count> level_texts_;
};

}  // namespace game
