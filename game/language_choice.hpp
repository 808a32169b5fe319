#pragma once
// Which language the game starts in: the one the player chose last time, or at the very first
// start the one the system's locale speaks when the content has it, else the content's own.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "resources/resource_manifest.hpp"
#include "save/settings_file.hpp"

namespace game {

// Reads an environment variable: null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The two-letter language of the locale that messages are shown in, taken as the C library
// takes it: LC_ALL, else LC_MESSAGES, else LANG, whichever is set and not empty first.
// "es_ES.UTF-8" and "es@euro" give "es". Empty for the "C" and "POSIX" locales and when
// none is set.
std::string messages_language(const EnvironmentLookup& lookup);

// The language cursor to start with: the remembered language when the content has it; else the
// language whose code is `locale_language`; else the content's own cursor.
std::uint64_t starting_language(const ResourceManifest& manifest, const Settings& settings,
                                std::string_view locale_language);

}  // namespace game
