/*
 * Finds the starting language in two steps: the locale variables are reduced to a code, then a
 * remembered name or that code is looked up in the manifest's list. Codes are compared in lower
 * case on both sides.
 */
#include "language_choice.hpp"

#include <algorithm>
#include <cctype>

namespace game {

namespace {

std::string lower(std::string_view text) {
    std::string lowered(text);
    // The character is taken as unsigned because std::tolower is undefined for negative values
    // other than EOF.
    std::ranges::transform(lowered, lowered.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

// The place of the language in the manifest's list; the list's size when it is not there.
std::uint64_t index_of(const ResourceManifest& manifest, std::string_view language) {
    const auto found = std::ranges::find(manifest.labels, language, &LanguageLabels::language);
    return static_cast<std::uint64_t>(found - manifest.labels.begin());
}

}  // namespace

std::string messages_language(const EnvironmentLookup& lookup) {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = lookup(variable);
        if (value == nullptr || value[0] == '\0') continue;
        const std::string_view locale(value);
        // The first variable with a value decides alone: LC_ALL "C" gives no language even when
        // LANG is "es_ES".
        if (locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return {};
        // language[_territory][.codeset][@modifier]
        return lower(locale.substr(0, locale.find_first_of("_.@")));
    }
    return {};
}

std::uint64_t starting_language(const ResourceManifest& manifest, const Settings& settings,
                                std::string_view locale_language) {
    const std::uint64_t count = manifest.labels.size();
    if (settings.language) {
        // A remembered language the content lacks comes back as count and falls through to the
        // locale.
        if (const std::uint64_t chosen = index_of(manifest, *settings.language); chosen < count) {
            return chosen;
        }
    }
    if (!locale_language.empty()) {
        for (std::uint64_t i = 0; i < count; ++i) {
            const auto code = manifest.language_codes.find(manifest.labels[i].language);
            if (code != manifest.language_codes.end() && lower(code->second) == locale_language) {
                return i;
            }
        }
    }
    return manifest.language_cursor;
}

}  // namespace game
