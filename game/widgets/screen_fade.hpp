#pragma once
// Full-screen transitions: two black panels sliding shut or apart, or one black panel
// fading in or out. The owner keeps an optional fade, updates it each frame, draws it
// last and drops it once it reports finished.

#include <cstdint>

#include "lumora/graphics.hpp"
#include "lumora/world.hpp"

namespace game {

enum class FadeKind : std::uint8_t {
    Closing = 0,    // panels slide in from both sides
    Opening = 1,    // panels slide out to both sides
    ToBlack = 2,    // one panel darkens
    FromBlack = 3,  // one panel lightens
};

class ScreenFade {
public:
    static constexpr float length = 1.6f;         // seconds, for every kind
    static constexpr float step_interval = 0.2f;  // seconds between slides of the panels

    explicit ScreenFade(FadeKind kind);

    // Advances the fade; true once it has run its whole length.
    bool update(float delta);
    lumora::Status draw(lumora::Graphics& graphics) const { return graphics.draw_world(world_); }

    FadeKind kind() const { return kind_; }
    const lumora::World& world() const { return world_; }

private:
    lumora::World world_;
    float elapsed_ = 0.0f;
    float step_timer_ = 0.0f;
    FadeKind kind_;
};

// The panel's alpha of a darkening or lightening fade t seconds in.
std::uint8_t fade_alpha(FadeKind kind, float t);

}  // namespace game
