/*
 * Picks one text of a label and fills named fields into a text.
 */
#include "label_text.hpp"

#include "lumora/error.hpp"

namespace game {

std::string label_text(const ResourceManifest& manifest, std::string_view key, std::size_t index) {
    std::vector<std::string> texts = manifest.label(key);
    if (index >= texts.size()) {
        // The message counts from one, so index 0 is reported as text 1.
        lumora::fatal("Unable to show a text", {"The label " + std::string(key) + " has no text " +
                                                std::to_string(index + 1)});
    }
    return std::move(texts[index]);
}

std::string fill_in(std::string text, std::initializer_list<LabelField> fields) {
    for (const LabelField& field : fields) {
        // The search resumes behind the inserted value, so a value that contains its own field's
        // name is not expanded again.
        for (std::size_t at = text.find(field.name); at != std::string::npos;
             at = text.find(field.name, at + field.value.size())) {
            text.replace(at, field.name.size(), field.value);
        }
    }
    return text;
}

}  // namespace game
