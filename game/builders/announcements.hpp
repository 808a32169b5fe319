#pragma once
// Texts in the middle of the field that tell the players something worth a pause happened:
// a blessing with each hero's new level, a best score beaten. They stay 3 s, then go.

#include <cstdint>
#include <span>

#include "builders/builders.hpp"

namespace game {

// Marks an announcement's texts, apart from the wave's title.
struct Announcement {};

// "Blessing!" under the wave's title, and a line for each of the heroes (as they are now)
// with its player and its new level.
void build_blessing_announcement(BuildContext& b, std::span<const lumora::Entity> heroes);

// "New best!", blinking over the field.
lumora::Entity build_new_best_announcement(BuildContext& b);

}  // namespace game
