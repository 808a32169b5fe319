#pragma once
// Components every kind of actor may carry: movement, depth sorting, following another
// entity, a limited life and blinking. Plain records; the rules that run them are in
// systems/component_rules.

#include <cstdint>
#include <string_view>

#include "draw_layers.hpp"
#include "lumora/entity.hpp"

namespace game {

// Desired velocity in units per second. Actor steps write it; the body-sync step hands it
// to the physics body (screen fades move by it in whole steps instead).
struct Velocity {
    float x = 0.0f;
    float y = 0.0f;
};

// Groups entities for depth sorting: within a group, lower on the screen draws on top.
// Actors and effects that overlap by height use the actors' layer, one step apart.
struct YSortKey {
    std::uint32_t base = static_cast<std::uint32_t>(draw_layer::actors);
    std::uint32_t step = 1;
};

// Keeps the entity at its target's position plus the offset; the entity goes when the
// target does.
struct PositionTracker {
    lumora::Entity target;
    float offset_x = 0.0f;
    float offset_y = 0.0f;
};

// The entity is despawned once `elapsed` reaches `lifetime` (seconds).
struct EntityLifetime {
    float lifetime = 0.0f;
    float elapsed = 0.0f;
};

// Blinks the entity's drawables: `visible` flips every `interval` seconds until `duration`
// has passed, then the entity stays visible.
struct VisibilityFlasher {
    float interval = 0.0f;
    float interval_elapsed = 0.0f;
    float elapsed = 0.0f;
    float duration = 0.0f;
    bool visible = true;
};

// The four facings of heroes, the King and shots; the numbers are fixed by the rules that
// compare them.
enum class Facing : std::uint8_t { Up = 0, Down = 1, Left = 2, Right = 3 };
inline constexpr std::uint8_t facing_count = 4;

// The word animation tags append to their prefixes ("idle_" + "up").
constexpr std::string_view facing_word(Facing facing) {
    switch (facing) {
        case Facing::Up: return "up";
        case Facing::Down: return "down";
        case Facing::Left: return "left";
        case Facing::Right: return "right";
    }
    return "down";
}

// A unit step along the facing, y up.
struct FacingStep {
    float x = 0.0f;
    float y = 0.0f;
};
constexpr FacingStep facing_step(Facing facing) {
    switch (facing) {
        case Facing::Up: return {0.0f, 1.0f};
        case Facing::Down: return {0.0f, -1.0f};
        case Facing::Left: return {-1.0f, 0.0f};
        case Facing::Right: return {1.0f, 0.0f};
    }
    return {};
}

// The facing of a sniper shot.
struct Direction {
    Facing facing = Facing::Down;
};

}  // namespace game
