#pragma once
// The content tables: maps from a text key to what the content files give for it. Lookups take
// the key as a view, without building a string, and a key that is missing is a content error
// that the game cannot run past.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace game {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};

template <class T>
using ContentTable = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

// Stops the program: "Missing content key: "<key>" in <table>".
[[noreturn]] void fatal_missing_content_key(std::string_view table, std::string_view key);

// The entry under key; a missing key stops the program naming the key and its table.
template <class T>
const T& content_entry(const ContentTable<T>& entries, std::string_view table,
                       std::string_view key) {
    const auto found = entries.find(key);
    if (found == entries.end()) fatal_missing_content_key(table, key);
    return found->second;
}

}  // namespace game
