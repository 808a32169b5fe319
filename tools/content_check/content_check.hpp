#pragma once
// The content check: proves, at build time, that the assets folder holds everything the game
// will ask for. The manifest is read with the game's own parser and every file it names is
// loaded with the engine's own loaders, so what passes here loads in the game; then every
// key, tag, label and file of the required list is looked for, and every label held to a box
// is laid out as the engine lays it out and measured against the box.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "content_check/required_content.hpp"
#include "lumora/asset_store.hpp"

namespace content_check {

// One thing the assets lack or get wrong.
struct ContentProblem {
    std::string file;     // the file at fault, or the manifest for a key it lacks
    std::string message;  // what is wrong, naming the key, tag, label or character

    // "<file>: <message>", on one line.
    std::string line() const { return file + ": " + message; }
};

// What the check loaded and found, for the summary line.
struct ContentTally {
    std::size_t sounds = 0;  // distinct files, each decoded once
    std::size_t images = 0;  // distinct PNG files, sheet images included
    std::size_t fonts = 0;   // distinct font files
    std::size_t sheets = 0;  // distinct sheet JSON files
    std::size_t languages = 0;
    std::size_t labels = 0;    // required label keys, each looked for in every language
    std::size_t tags = 0;      // required tags, each looked for in its sheet
    std::size_t measured = 0;  // texts measured against their label box, per language
};

struct CheckReport {
    std::vector<ContentProblem> problems;  // in the order they were found
    ContentTally tally;

    bool passed() const { return problems.empty(); }
    // "<n> sounds, <n> images, ... checked" on one line.
    std::string summary() const;
};

// "1 problem", "2 problems".
std::string counted(std::size_t count, std::string_view thing);

// Reads "resources.json" and "data.json" through the store, loads every file the manifest
// names, then looks for everything `required` names. Paths resolve as the engine resolves
// them, under the store's asset root in the working directory; the store must be able to
// make textures (a GL context is current) and the audio device must be available.
CheckReport check_content(lumora::AssetStore& store, const RequiredContent& required);

}  // namespace content_check
