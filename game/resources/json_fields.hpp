#pragma once
// The rules both content files ("resources.json" and "data.json") are read by:
// - keys match exactly; keys a record does not know are skipped with their whole value;
// - a required key that is absent fails with "Key not found <key>";
// - an optional key may be absent or null, and both leave the member empty;
// - f32 takes any JSON number; unsigned members take only non-negative integers that fit;
// - text is only a JSON string; lists are arrays; maps are objects, and of a repeated key
//   the later value wins (the reader keeps it, in the place of the first).
//
// Only the parsers include this header: it brings the JSON reader with it.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lumora/error.hpp"
#include "lumora/json_limits.hpp"
#include "resources/content_table.hpp"

namespace game {

// Objects keep their keys in file order, which gives the languages their order.
using Json = nlohmann::ordered_json;

// Parses a whole content file, whose top level must be an object. A syntax error keeps the
// reader's own message, which names the line and column. A text larger or nested deeper than
// `limits` allows is refused before it is parsed.
lumora::Result<Json> parse_json_object(std::string_view text,
                                       const lumora::JsonLimits& limits = {});

class FieldReader;

// How a T is read from a JSON value: `static T read(FieldReader&, const Json&, name)`.
// Text, f32, u32, u64, bool, lists and maps are given here; each parser adds its records.
template <class T>
struct JsonValue;

// Reads records field by field. The first failure is kept and every later read returns an
// empty value without looking, so a record reads top to bottom with a single check at the end.
class FieldReader {
public:
    template <class T>
    T required(const Json& object, std::string_view key) {
        if (failed()) return T{};
        const auto found = object.find(key);
        if (found == object.end()) {
            fail("Key not found " + std::string(key));
            return T{};
        }
        return JsonValue<T>::read(*this, *found, key);
    }

    template <class T>
    std::optional<T> optional(const Json& object, std::string_view key) {
        if (failed()) return std::nullopt;
        const auto found = object.find(key);
        if (found == object.end() || found->is_null()) return std::nullopt;
        return JsonValue<T>::read(*this, *found, key);
    }

    // A value that is not under a key of its own: a list element, a map entry, the top level.
    // `name` only serves the error message.
    template <class T>
    T value(const Json& json, std::string_view name) {
        if (failed()) return T{};
        return JsonValue<T>::read(*this, json, name);
    }

    // Records "Invalid value for <name>: expected <expected>, found <what json is>" unless ok.
    bool expect(bool ok, const Json& json, std::string_view name, std::string_view expected);
    bool expect_object(const Json& json, std::string_view name) {
        return expect(json.is_object(), json, name, "an object");
    }

    void fail(std::string message);
    bool failed() const { return error_.has_value(); }

    // The value read, or the first failure met while reading it.
    template <class T>
    lumora::Result<T> finish(T value) {
        if (error_) return std::unexpected(*error_);
        return value;
    }

private:
    std::optional<lumora::LumoraError> error_;
};

template <>
struct JsonValue<std::string> {
    static std::string read(FieldReader& fields, const Json& json, std::string_view name);
};

template <>
struct JsonValue<float> {
    static float read(FieldReader& fields, const Json& json, std::string_view name);
};

template <>
struct JsonValue<std::uint32_t> {
    static std::uint32_t read(FieldReader& fields, const Json& json, std::string_view name);
};

template <>
struct JsonValue<std::uint64_t> {
    static std::uint64_t read(FieldReader& fields, const Json& json, std::string_view name);
};

template <>
struct JsonValue<bool> {
    static bool read(FieldReader& fields, const Json& json, std::string_view name);
};

template <class T>
struct JsonValue<std::vector<T>> {
    static std::vector<T> read(FieldReader& fields, const Json& json, std::string_view name) {
        std::vector<T> list;
        if (!fields.expect(json.is_array(), json, name, "a list")) return list;
        list.reserve(json.size());
        for (const Json& element : json) {
            list.push_back(fields.value<T>(element, name));
            if (fields.failed()) break;
        }
        return list;
    }
};

template <class T>
struct JsonValue<ContentTable<T>> {
    static ContentTable<T> read(FieldReader& fields, const Json& json, std::string_view name) {
        ContentTable<T> table;
        if (!fields.expect_object(json, name)) return table;
        for (const auto& [key, element] : json.items()) {
            table.emplace(key, fields.value<T>(element, key));
            if (fields.failed()) break;
        }
        return table;
    }
};

}  // namespace game
