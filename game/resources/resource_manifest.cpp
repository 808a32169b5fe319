/*
 * Builds the resource manifest from JSON and answers key lookups on it. The JsonValue
 * specializations come first, innermost records before the records that hold them, since each must
 * be declared before a reader that uses it; they all report to the one FieldReader made in
 * parse_resource_manifest. Once parsed, the manifest is plain data: the path and story-card
 * lookups go through content_entry, while label texts and the language name first pass through
 * current_labels, which checks the language cursor.
 */
#include "resources/resource_manifest.hpp"

#include "resources/json_fields.hpp"

namespace game {

// Positions are written [x, y].
template <>
struct JsonValue<lumora::Vec2> {
    static lumora::Vec2 read(FieldReader& fields, const Json& json, std::string_view name) {
        // The size is checked before json[0] and json[1] are touched, because indexing a const
        // array past its end is undefined. [1, 2, 3] and {"x": 1, "y": 2} are both refused here,
        // while [1, "a"] gets past this and fails when the second number is read.
        const bool pair = json.is_array() && json.size() == 2;
        if (!fields.expect(pair, json, name, "a list of two numbers [x, y]")) return {};
        return {.x = fields.value<float>(json[0], name), .y = fields.value<float>(json[1], name)};
    }
};

template <>
struct JsonValue<StaticActor> {
    static StaticActor read(FieldReader& fields, const Json& json, std::string_view name) {
        if (!fields.expect_object(json, name)) return {};
        return {.image_path = fields.required<std::string>(json, "image_path")};
    }
};

template <>
struct JsonValue<AnimatedActor> {
    static AnimatedActor read(FieldReader& fields, const Json& json, std::string_view name) {
        if (!fields.expect_object(json, name)) return {};
        // Members in a braced list are initialized from left to right, so the keys are read in
        // this order and the error names the first one that is missing. If "animation_path" and
        // "is_looping" are both absent, the message is "Key not found animation_path".
        return {.image_path = fields.required<std::string>(json, "image_path"),
                .animation_path = fields.required<std::string>(json, "animation_path"),
                .animation_name = fields.required<std::string>(json, "animation_name"),
                .is_looping = fields.required<bool>(json, "is_looping")};
    }
};

// "TextOnly", or an object whose one known key names the kind and holds its record.
template <>
struct JsonValue<ActorType> {
    static ActorType read(FieldReader& fields, const Json& json, std::string_view name) {
        if (json.is_string()) {
            // The match is exact, so "textonly" is an unknown actor type.
            if (json.get<std::string>() == "TextOnly") return TextOnlyActor{};
            fields.fail("Unknown actor type " + lumora::quoted(json.get<std::string>()));
            return {};
        }
        if (!fields.expect(json.is_object(), json, name, "\"TextOnly\" or an object")) return {};
        const bool is_static = json.contains("Static");
        const bool is_animated = json.contains("Animated");
        // The two flags are equal when both keys are there or neither is, and both cases are
        // errors. Other keys do not count: {"Static": {...}, "note": 1} is still a static actor,
        // and {"TextOnly": {}} fails because that kind is only written as a string.
        if (is_static == is_animated) {
            fields.fail(is_static ? "An actor type names both Static and Animated"
                                  : "Unknown actor type: expected Static or Animated");
            return {};
        }
        // contains() looks only at the key, so {"Static": null} reaches this line and fails in the
        // StaticActor reader, which expects an object.
        if (is_static) return fields.required<StaticActor>(json, "Static");
        return fields.required<AnimatedActor>(json, "Animated");
    }
};

template <>
struct JsonValue<CameraScroll> {
    static CameraScroll read(FieldReader& fields, const Json& json, std::string_view name) {
        if (!fields.expect_object(json, name)) return {};
        // Only the delay must be given. The other three stay empty when absent or null, which
        // keeps "not given" apart from a real 0 or [0, 0].
        return {.delay = fields.required<float>(json, "delay"),
                .start_pos = fields.optional<lumora::Vec2>(json, "start_pos"),
                .end_pos = fields.optional<lumora::Vec2>(json, "end_pos"),
                .scroll_speed = fields.optional<float>(json, "scroll_speed")};
    }
};

template <>
struct JsonValue<StoryCardActor> {
    static StoryCardActor read(FieldReader& fields, const Json& json, std::string_view name) {
        if (!fields.expect_object(json, name)) return {};
        return {.actor_type = fields.required<ActorType>(json, "actor_type"),
                .position = fields.required<lumora::Vec2>(json, "position"),
                .camera_scroll = fields.optional<CameraScroll>(json, "camera_scroll"),
                .textlines_name = fields.optional<std::string>(json, "textlines_name")};
    }
};

template <>
struct JsonValue<StoryCardSet> {
    static StoryCardSet read(FieldReader& fields, const Json& json, std::string_view name) {
        if (!fields.expect_object(json, name)) return {};
        // A set without music is valid, but "stack" must be there; an empty list is accepted and
        // gives a set with no actors.
        return {.bgm = fields.optional<std::string>(json, "bgm"),
                .stack = fields.required<std::vector<StoryCardActor>>(json, "stack")};
    }
};

template <>
struct JsonValue<AsepriteFiles> {
    static AsepriteFiles read(FieldReader& fields, const Json& json, std::string_view name) {
        if (!fields.expect_object(json, name)) return {};
        return {.sprite = fields.required<std::string>(json, "sprite"),
                .animation = fields.required<std::string>(json, "animation")};
    }
};

// The languages in the order the file lists them; a language named twice keeps its first
// place and its later labels, as the reader does for every repeated key.
template <>
struct JsonValue<std::vector<LanguageLabels>> {
    // This full specialization is chosen over the general one for lists, so "labels" is read from
    // an object keyed by language, not from an array. It builds a vector because language_cursor
    // needs positions: {"English": {...}, "Español": {...}} puts "English" at 0 and "Español" at
    // 1.
    static std::vector<LanguageLabels> read(FieldReader& fields, const Json& json,
                                            std::string_view name) {
        std::vector<LanguageLabels> languages;
        if (!fields.expect_object(json, name)) return languages;
        for (const auto& [language, texts] : json.items()) {
            languages.push_back(
                {language, fields.value<ContentTable<std::vector<std::string>>>(texts, language)});
            // Stops at the first bad language; the entry just added may be incomplete, but
            // finish() then returns the error in place of the list.
            if (fields.failed()) break;
        }
        return languages;
    }
};

template <>
struct JsonValue<ResourceManifest> {
    static ResourceManifest read(FieldReader& fields, const Json& json, std::string_view name) {
        if (!fields.expect_object(json, name)) return {};
        // "language_codes" is the one key that may be left out, and then gives an empty table. The
        // cursor is not compared with the number of languages here: a cursor of 5 with two
        // languages still parses, and current_labels stops the program at the first lookup that
        // needs it.
        return {.audio = fields.required<ContentTable<std::string>>(json, "audio"),
                .sprites = fields.required<ContentTable<std::string>>(json, "sprites"),
                .fonts = fields.required<ContentTable<std::string>>(json, "fonts"),
                .labels = fields.required<std::vector<LanguageLabels>>(json, "labels"),
                .language_cursor = fields.required<std::uint64_t>(json, "language_cursor"),
                .language_codes = fields.optional<ContentTable<std::string>>(json, "language_codes")
                                      .value_or(ContentTable<std::string>{}),
                .aseprites = fields.required<ContentTable<AsepriteFiles>>(json, "aseprites"),
                .story_card_scenes =
                    fields.required<ContentTable<StoryCardSet>>(json, "story_card_scenes")};
    }
};

// Returns a copy, so the path stays valid after the manifest is gone or changed. The other path
// lookups do the same.
std::string ResourceManifest::audio_path(std::string_view key) const {
    return content_entry(audio, "audio", key);
}

std::string ResourceManifest::sprite_path(std::string_view key) const {
    return content_entry(sprites, "sprites", key);
}

std::string ResourceManifest::font_path(std::string_view key) const {
    return content_entry(fonts, "fonts", key);
}

AsepriteFiles ResourceManifest::aseprite_files(std::string_view key) const {
    return content_entry(aseprites, "aseprites", key);
}

const LanguageLabels& ResourceManifest::current_labels() const {
    // With no languages at all even cursor 0 is out of range, as 0 >= 0. The test has to come
    // before the indexing below, which does no check of its own.
    if (language_cursor >= labels.size()) {
        lumora::fatal("Language cursor out of range",
                      lumora::LumoraError{"cursor " + std::to_string(language_cursor) + " but " +
                                          std::to_string(labels.size()) + " language(s)"});
    }
    return labels[language_cursor];
}

// Looks only in the current language and does not fall back to another one, so a label must be
// present in each language that can be selected. The error names the language as well as the key.
std::vector<std::string> ResourceManifest::label(std::string_view key) const {
    const LanguageLabels& current = current_labels();
    const auto found = current.texts.find(key);
    if (found == current.texts.end()) {
        fatal_missing_content_key("labels of " + current.language, key);
    }
    return found->second;
}

std::string ResourceManifest::current_language() const {
    return current_labels().language;
}

std::vector<std::string> ResourceManifest::languages() const {
    std::vector<std::string> names;
    names.reserve(labels.size());
    // Position i in the result is position i in labels, so an index chosen from this list can be
    // used as language_cursor.
    for (const LanguageLabels& language : labels) names.push_back(language.language);
    return names;
}

StoryCardSet ResourceManifest::story_card_set(std::string_view name) const {
    return content_entry(story_card_scenes, "story_card_scenes", name);
}

lumora::Result<ResourceManifest> parse_resource_manifest(std::string_view json) {
    const lumora::Result<Json> document = parse_json_object(json);
    if (!document) return std::unexpected(document.error());
    FieldReader fields;
    // The top level is already known to be an object, so the name "resources" never shows up in an
    // error; failures further down name their own key. After a failure the manifest is only partly
    // filled, and finish() drops it for the recorded error.
    ResourceManifest manifest = fields.value<ResourceManifest>(*document, "resources");
    return fields.finish(std::move(manifest));
}

lumora::Result<ResourceManifest> load_resource_manifest(lumora::AssetLoader& loader) {
    const lumora::Result<std::string> text = loader.string("resources.json");
    if (!text) return std::unexpected(text.error());
    return parse_resource_manifest(*text);
}

}  // namespace game
