// Reading the sheet JSON of the array export. The reader reports faults by exception; they
// stay inside this file and leave it as a LumoraError carrying the reader's text.

#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "lumora/aseprite.hpp"
#include "lumora/json_limits.hpp"

namespace lumora {

namespace {

using Json = nlohmann::json;

// A key as it stands in the file, and the field it fills as errors name it.
struct Field {
    const char* key;
    const char* name;
};

// Throws the JSON library's own exception type, so a wrong type found here and a syntax error
// found by the library's parser reach the same catch in parse_aseprite_sheet().
[[noreturn]] void throw_type_error(const Field& field, const char* expected, const Json& value) {
    throw Json::type_error::create(302,
                                   std::string("type of '") + field.name + "' must be " + expected +
                                       ", but is " + value.type_name(),
                                   nullptr);
}

// Looks the value up by field.key but reports its absence under field.name, so a missing
// spriteSourceSize is reported as sprite_source_size. The reference points into the document and
// is valid only while that lives.
const Json& member(const Json& object, const Field& field) {
    const auto found = object.find(field.key);
    if (found == object.end()) {
        throw Json::out_of_range::create(403, std::string("key '") + field.name + "' not found",
                                         nullptr);
    }
    return *found;
}

const Json& object_member(const Json& object, const Field& field) {
    const Json& value = member(object, field);
    if (!value.is_object()) throw_type_error(field, "object", value);
    return value;
}

std::uint32_t read_u32(const Json& object, const Field& field) {
    const Json& value = member(object, field);
    // The type test comes first because get() would convert a negative or fractional number
    // without complaint. The parser marks only integers without a minus sign as unsigned, so -1
    // and 16.0 are refused here, and 4294967296 fails the second test as one more than 32 bits
    // hold.
    if (!value.is_number_unsigned() ||
        value.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
        throw_type_error(field, "an unsigned 32-bit integer", value);
    }
    return value.get<std::uint32_t>();
}

bool read_bool(const Json& object, const Field& field) {
    const Json& value = member(object, field);
    if (!value.is_boolean()) throw_type_error(field, "boolean", value);
    return value.get<bool>();
}

std::string read_string(const Json& object, const Field& field) {
    const Json& value = member(object, field);
    if (!value.is_string()) throw_type_error(field, "string", value);
    return value.get<std::string>();
}

SheetRect read_rect(const Json& object, const Field& field) {
    const Json& rect = object_member(object, field);
    // Braced initialisers run left to right, so with several bad members the first in this order
    // is the one reported.
    return {read_u32(rect, {"x", "x"}), read_u32(rect, {"y", "y"}), read_u32(rect, {"w", "w"}),
            read_u32(rect, {"h", "h"})};
}

SheetSize read_size(const Json& object, const Field& field) {
    const Json& size = object_member(object, field);
    return {read_u32(size, {"w", "w"}), read_u32(size, {"h", "h"})};
}

// Calls read on each element of an array member.
template <class Read>
void for_each_element(const Json& object, const Field& field, const char* element_kind, Read read) {
    const Json& array = member(object, field);
    if (!array.is_array()) throw_type_error(field, "array", array);
    for (const Json& element : array) {
        // Elements have no key of their own, so the error names their kind, such as 'frame tag',
        // without their position.
        if (!element.is_object()) throw_type_error({element_kind, element_kind}, "object", element);
        read(element);
    }
}

SheetFrame read_frame(const Json& frame) {
    return {.frame = read_rect(frame, {"frame", "frame"}),
            .rotated = read_bool(frame, {"rotated", "rotated"}),
            .trimmed = read_bool(frame, {"trimmed", "trimmed"}),
            .sprite_source_size = read_rect(frame, {"spriteSourceSize", "sprite_source_size"}),
            .source_size = read_size(frame, {"sourceSize", "source_size"}),
            .duration = read_u32(frame, {"duration", "duration"})};
}

FrameTag read_tag(const Json& tag) {
    return {.name = read_string(tag, {"name", "name"}),
            .from = read_u32(tag, {"from", "from"}),
            .to = read_u32(tag, {"to", "to"}),
            .direction = read_string(tag, {"direction", "direction"})};
}

SheetMeta read_meta(const Json& meta) {
    SheetMeta read{.size = read_size(meta, {"size", "size"}),
                   .scale = read_string(meta, {"scale", "scale"}),
                   .format = read_string(meta, {"format", "format"}),
                   .frame_tags = {}};
    // The tag list is required, but an empty array is accepted and leaves frame_tags empty.
    for_each_element(meta, {"frameTags", "frame_tags"}, "frame tag",
                     [&](const Json& tag) { read.frame_tags.push_back(read_tag(tag)); });
    return read;
}

AsepriteSheet read_sheet(const Json& document) {
    if (!document.is_object()) throw_type_error({"sheet", "sheet"}, "object", document);
    AsepriteSheet sheet;
    // An export keyed by file name is an object here, and is refused as not an array.
    for_each_element(document, {"frames", "frames"}, "frame",
                     [&](const Json& frame) { sheet.frames.push_back(read_frame(frame)); });
    // Tag ranges are not compared with the number of frames here; an index past the last frame is
    // caught when an Aseprite asks for its current frame.
    sheet.meta = read_meta(object_member(document, {"meta", "meta"}));
    return sheet;
}

}  // namespace

Result<AsepriteSheet> parse_aseprite_sheet(std::string_view json) {
    // Runs before the parser sees the text, so input beyond the limits is never built into a
    // document.
    if (auto beyond = json_limits_error(json)) return fail(*beyond);
    try {
        // read_sheet() copies the values out, so the result does not depend on the parsed
        // document, a temporary that ends with this statement.
        return read_sheet(Json::parse(json));
    } catch (const Json::exception& error) {
        // Only the library's exceptions become an error value; others, such as std::bad_alloc,
        // pass on to the caller.
        return fail(error.what());
    }
}

}  // namespace lumora
