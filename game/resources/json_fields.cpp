/*
 * Turns JSON text into checked C++ values in two stages. parse_json_object applies the size and
 * nesting limits, parses the text and insists on an object at the top; the JsonValue readers then
 * convert single values of that document. They report a mismatch through the FieldReader passed to
 * them, whose one error slot is shared by the whole read, and hand back an empty value so that the
 * caller can carry on until it checks failed() or finish().
 */
#include "resources/json_fields.hpp"

#include <limits>

namespace game {

namespace {

// What a wrong value was, for the error: numbers and booleans as written, the rest by kind.
std::string describe(const Json& json) {
    if (json.is_number() || json.is_boolean()) return json.dump();
    return json.type_name();
}

// The value of a JSON integer that is not negative. The reader stores those as unsigned,
// except "-0", which it keeps signed.
std::optional<std::uint64_t> non_negative_integer(const Json& json) {
    if (json.is_number_unsigned()) return json.get<std::uint64_t>();
    if (json.is_number_integer() && json.get<std::int64_t>() >= 0) {
        return static_cast<std::uint64_t>(json.get<std::int64_t>());
    }
    return std::nullopt;
}

// Does the work of both the u32 and u64 readers, which differ only in max and wording. With the
// 32-bit max, 4294967295 passes and 4294967296 fails. Both -1 and 3.0 fail at either width: the
// first is negative and the second is stored as a floating-point number.
std::uint64_t read_unsigned(FieldReader& fields, const Json& json, std::string_view name,
                            std::uint64_t max, std::string_view expected) {
    const std::optional<std::uint64_t> number = non_negative_integer(json);
    if (!fields.expect(number.has_value() && *number <= max, json, name, expected)) return 0;
    return *number;
}

}  // namespace

lumora::Result<Json> parse_json_object(std::string_view text, const lumora::JsonLimits& limits) {
    if (auto beyond = lumora::json_limits_error(text, limits)) return lumora::fail(*beyond);
    Json document;
    // Catching the library's base exception also covers errors that are not about syntax, such as
    // a number too large for a double, so they too come back as a failed result.
    try {
        document = Json::parse(text);
    } catch (const Json::exception& error) {
        return lumora::fail(error.what());
    }
    if (!document.is_object()) {
        return lumora::fail("Invalid content file: expected an object at the top level, found " +
                            describe(document));
    }
    return document;
}

// Hands ok back, so a caller can test, report and leave in one condition. A -1 under
// "language_cursor" records "Invalid value for language_cursor: expected an unsigned 64-bit
// integer, found -1".
bool FieldReader::expect(bool ok, const Json& json, std::string_view name,
                         std::string_view expected) {
    if (!ok) {
        fail("Invalid value for " + std::string(name) + ": expected " + std::string(expected) +
             ", found " + describe(json));
    }
    return ok;
}

void FieldReader::fail(std::string message) {
    if (!error_) error_ = lumora::LumoraError{std::move(message)};
}

std::string JsonValue<std::string>::read(FieldReader& fields, const Json& json,
                                         std::string_view name) {
    if (!fields.expect(json.is_string(), json, name, "a text")) return {};
    return json.get<std::string>();
}

float JsonValue<float>::read(FieldReader& fields, const Json& json, std::string_view name) {
    if (!fields.expect(json.is_number(), json, name, "a number")) return 0.0f;
    return static_cast<float>(json.get<double>());
}

std::uint32_t JsonValue<std::uint32_t>::read(FieldReader& fields, const Json& json,
                                             std::string_view name) {
    // The cast loses nothing, because read_unsigned returns either a number within the 32-bit max
    // or 0.
    return static_cast<std::uint32_t>(read_unsigned(fields, json, name,
                                                    std::numeric_limits<std::uint32_t>::max(),
                                                    "an unsigned 32-bit integer"));
}

std::uint64_t JsonValue<std::uint64_t>::read(FieldReader& fields, const Json& json,
                                             std::string_view name) {
    return read_unsigned(fields, json, name, std::numeric_limits<std::uint64_t>::max(),
                         "an unsigned 64-bit integer");
}

bool JsonValue<bool>::read(FieldReader& fields, const Json& json, std::string_view name) {
    if (!fields.expect(json.is_boolean(), json, name, "true or false")) return false;
    return json.get<bool>();
}

}  // namespace game
