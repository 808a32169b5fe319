#pragma once
// Which physical key is which: SDL scancodes to the engine's Key. Scancodes name a key by
// its place on the keyboard, so a French or German layout does not move the game's keys.

#include <SDL.h>

#include <optional>
#include <span>

#include "lumora/keys.hpp"

namespace lumora {

struct KeyBinding {
    SDL_Scancode scancode;
    Key key;
};

// Every Key with its scancode, one entry per key.
std::span<const KeyBinding> key_bindings();

// The Key at that place, or nothing for a key the engine does not report.
std::optional<Key> key_from_scancode(SDL_Scancode scancode);

}  // namespace lumora
