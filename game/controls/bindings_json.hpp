#pragma once
// The bindings as settings.json keeps them, under "controls":
//
//   {"player_1": {"up": {"key": "Up", "button": "DpadUp"}, ...}, "player_2": {...}}
//
// Names are the engine's keys and pad buttons as controls/bindings names them. A player, an
// action, a key or a button left out keeps its default, so a file written before an action
// existed still reads; a name the game does not know, or a table that breaks the bindings'
// rules, is an error.

#include "controls/bindings.hpp"
#include "lumora/error.hpp"
#include "resources/json_fields.hpp"

namespace game {

Json encode_bindings(const Bindings& bindings);
lumora::Result<Bindings> decode_bindings(const Json& json);

}  // namespace game
