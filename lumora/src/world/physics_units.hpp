#pragma once
// The one conversion between the world's pixels and Box2D's metres. Box2D is tuned for
// objects of 0.1 to 10 metres and caps a body's movement at 2 metres per step, so pixels
// given to it unscaled would cap a body at 2 pixels per step (60 px/s at 30 steps per
// second). At 32 pixels per metre a game-sized box (8 to 32 px) is a fraction of a metre
// and the cap is 64 pixels per step. A power of two keeps every round trip exact.

#include <box2d/b2_math.h>

#include "lumora/render_components.hpp"

namespace lumora::physics_units {

inline constexpr float pixels_per_metre = 32.0f;

inline float to_metres(float pixels) {
    return pixels / pixels_per_metre;
}
inline b2Vec2 to_metres(Vec2 pixels) {
    return {to_metres(pixels.x), to_metres(pixels.y)};
}
inline Vec2 to_pixels(b2Vec2 metres) {
    return {metres.x * pixels_per_metre, metres.y * pixels_per_metre};
}

}  // namespace lumora::physics_units
