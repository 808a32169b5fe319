#pragma once
// The stage's draw order, back to front: the depth every picture of the field is drawn at.
// Heroes, enemies and most effects share the actors' layer, where the depth sort stacks them
// by their feet (lower on screen is nearer, drawn later) one step apart above its base.

namespace game::draw_layer {

inline constexpr float ground = 0.0f;              // the map's lower half
inline constexpr float lying = 10.0f;              // cards and spores on the ground
inline constexpr float actors = 1000.0f;           // the depth sort's base
inline constexpr float beams = 1100.0f;            // a magi boss's beam, over the actors near it
inline constexpr float airborne = 2000.0f;         // the King in the air
inline constexpr float overhang = 9900.0f;         // the map's upper half: roofs and treetops
inline constexpr float ribbons = 9999.0f;          // under a toast's text
inline constexpr float texts = 10000.0f;           // toasts, the wave title, the caution sign
inline constexpr float falling_hammer = 11000.0f;  // the King's hammer, over everything

}  // namespace game::draw_layer
