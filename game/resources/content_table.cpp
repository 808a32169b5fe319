/*
 * Reports a failed table lookup and ends the program, so that content_entry's template holds only
 * the call.
 */
#include "resources/content_table.hpp"

#include "lumora/error.hpp"

namespace game {

void fatal_missing_content_key(std::string_view table, std::string_view key) {
    lumora::fatal("Missing content key",
                  lumora::LumoraError{lumora::quoted(key) + " in " + std::string(table)});
}

}  // namespace game
