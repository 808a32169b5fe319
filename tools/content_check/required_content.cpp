/*
 * Turns the text of the required list into a RequiredContent through JsonValue specialisations,
 * which reach each other through the game's field reader as they descend the document. A read that
 * fails still returns a value, empty or partly filled, and leaves the failure in the shared
 * FieldReader, so nothing built here may be used until finish has turned that state into the
 * result. The specialisations live in namespace game because the primary template does.
 */
#include "content_check/required_content.hpp"

#include <algorithm>

#include "resources/json_fields.hpp"

namespace game {

// Of a repeated key the later value wins, as in every content file.
template <class T>
struct JsonValue<std::map<std::string, T>> {
    static std::map<std::string, T> read(FieldReader& fields, const Json& json,
                                         std::string_view name) {
        std::map<std::string, T> table;
        if (!fields.expect_object(json, name)) return table;
        for (const auto& [key, element] : json.items()) {
            // The key serves as the element's name in the reader. An entry that fails is still put
            // in the table before the loop stops, so the table alone does not show the failure.
            table.insert_or_assign(key, fields.value<T>(element, key));
            if (fields.failed()) break;
        }
        return table;
    }
};

template <>
struct JsonValue<content_check::SheetFiles> {
    static content_check::SheetFiles read(FieldReader& fields, const Json& json,
                                          std::string_view name) {
        if (!fields.expect_object(json, name)) return {};
        return {.sprite = fields.required<std::string>(json, "sprite"),
                .animation = fields.required<std::string>(json, "animation"),
                .tags = fields.required<std::vector<std::string>>(json, "tags")};
    }
};

template <>
struct JsonValue<content_check::FontUse> {
    static content_check::FontUse read(FieldReader& fields, const Json& json,
                                       std::string_view name) {
        if (!fields.expect_object(json, name)) return {};
        content_check::FontUse use{
            .sizes = fields.required<std::vector<std::uint32_t>>(json, "sizes"),
            .labels = fields.optional<std::vector<std::string>>(json, "labels")
                          .value_or(std::vector<std::string>{}),
            .language_names = fields.optional<bool>(json, "language_names").value_or(false)};
        // A font set to no size has no glyphs to show.
        const bool sized = std::ranges::none_of(use.sizes, [](std::uint32_t s) { return s == 0; });
        // Tested only once the fields were read, since json["sizes"] needs the key to be there.
        // Sizes 16 and 24 pass; 16 and 0 fail for the whole font.
        if (!fields.failed()) fields.expect(sized, json["sizes"], name, "pixel sizes of 1 or more");
        return use;
    }
};

// "max_width" for every text, or "max_widths" one per text: exactly one of them.
template <>
struct JsonValue<content_check::LabelBox> {
    static content_check::LabelBox read(FieldReader& fields, const Json& json,
                                        std::string_view name) {
        if (!fields.expect_object(json, name)) return {};
        content_check::LabelBox box{
            .labels = fields.optional<std::vector<std::string>>(json, "labels")
                          .value_or(std::vector<std::string>{}),
            .language_names = fields.optional<bool>(json, "language_names").value_or(false),
            .font = fields.required<std::string>(json, "font"),
            .size = fields.required<std::uint32_t>(json, "size"),
            .prefix = fields.optional<std::string>(json, "prefix").value_or(""),
            .fill = fields.optional<std::string>(json, "fill"),
            .max_lines = fields.optional<std::uint64_t>(json, "max_lines")};
        const std::optional<float> one = fields.optional<float>(json, "max_width");
        std::optional<std::vector<float>> each =
            fields.optional<std::vector<float>>(json, "max_widths");
        // After a failed read an empty optional may mean a bad value rather than an absent key, so
        // the either-or test would mislead.
        if (fields.failed()) return box;
        // On two bools != is exclusive or: both keys or neither is refused, which also makes *one
        // valid below whenever each is empty.
        if (!fields.expect(one.has_value() != each.has_value(), json, name,
                           "either max_width or max_widths")) {
            return box;
        }
        // "max_width": 120 becomes {120} and holds for every index; "max_widths": [80, 90] gives
        // 80 to text 0, 90 to text 1 and none to text 2.
        box.width_per_text = each.has_value();
        box.max_widths = each ? std::move(*each) : std::vector<float>{*one};
        // LabelBox::max_width takes front() without a test, so an empty list must stop here. An
        // absent max_lines counts as 1 and passes; a written 0 does not.
        fields.expect(box.size > 0 && !box.max_widths.empty() && box.max_lines.value_or(1) > 0,
                      json, name, "a pixel size of 1 or more, a max width and 1 line or more");
        return box;
    }
};

// Comes last because a specialisation must be declared before the first use that would instantiate
// it, and this one uses all those above.
template <>
struct JsonValue<content_check::RequiredContent> {
    static content_check::RequiredContent read(FieldReader& fields, const Json& json,
                                               std::string_view name) {
        using Strings = std::vector<std::string>;
        if (!fields.expect_object(json, name)) return {};
        return {
            .aseprites = fields.required<std::map<std::string, Strings>>(json, "aseprites"),
            .sheet_files =
                fields.required<std::vector<content_check::SheetFiles>>(json, "sheet_files"),
            .audio = fields.required<Strings>(json, "audio"),
            .sprites = fields.required<Strings>(json, "sprites"),
            .fonts = fields.required<std::map<std::string, content_check::FontUse>>(json, "fonts"),
            .labels = fields.required<std::map<std::string, std::uint64_t>>(json, "labels"),
            .files = fields.required<Strings>(json, "files"),
            .label_boxes =
                fields.required<std::vector<content_check::LabelBox>>(json, "label_boxes")};
    }
};

}  // namespace game

namespace content_check {

lumora::Result<RequiredContent> parse_required_content(std::string_view json) {
    const lumora::Result<game::Json> document = game::parse_json_object(json);
    // Text that cannot be parsed as an object stops here, before any field is read.
    if (!document) return std::unexpected(document.error());
    game::FieldReader fields;
    RequiredContent required = fields.value<RequiredContent>(*document, "required content");
    return fields.finish(std::move(required));
}

}  // namespace content_check
