#pragma once
// Texts of labels as screens show them: a chosen text of a label, and the numbers a text
// carries filled into its fields ("Wave: {wave} of {last}" reads "Wave: 2 of 3"), so that
// each language places its words around them as it likes.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "resources/resource_manifest.hpp"

namespace game {

struct LabelField {
    std::string_view name;  // with its braces: "{wave}"
    std::string value;
};

// The text at `index` of a label in the manifest's language; a label without that text
// stops the program, as a missing key does.
std::string label_text(const ResourceManifest& manifest, std::string_view key, std::size_t index);

// The text with every field replaced by its value; other braces stay as they are.
std::string fill_in(std::string text, std::initializer_list<LabelField> fields);

}  // namespace game
