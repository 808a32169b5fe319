/*
 * Turns the table of bindings into JSON and back. Encoding writes out both inputs of each action
 * for both players, defaults included. Decoding starts from the default table and overwrites only
 * the inputs the JSON names. One FieldReader is handed down through the helpers to collect what
 * fails, and its finish makes the result from that and the table.
 */
#include "controls/bindings_json.hpp"

#include <string>

namespace game {

namespace {

// Indexed by player number, so encoding and decoding meet on the same field names.
constexpr std::array<std::string_view, player_count> player_keys{"player_1", "player_2"};

// Reads one input name under `field` of an action, if it is there.
template <class Input, class Lookup>
void read_input(FieldReader& fields, const Json& action, std::string_view field,
                const std::string& where, Lookup lookup, Input& input) {
    // With no name to look up, the input keeps what decode_bindings put there: its default.
    const std::optional<std::string> name = fields.optional<std::string>(action, field);
    if (!name) return;
    if (const std::optional<Input> found = lookup(*name)) {
        input = *found;
    } else {
        fields.fail("Invalid value for " + where + "." + std::string(field) + ": no " +
                    std::string(field) + " is named \"" + *name + "\"");
    }
}

void read_player(FieldReader& fields, const Json& json, std::string_view player_key,
                 PlayerBindings& player) {
    if (!fields.expect_object(json, player_key)) return;
    for (std::size_t i = 0; i < check_count; ++i) {
        const std::string_view name = check_name(static_cast<Check>(i));
        const auto found = json.find(name);
        if (found == json.end()) continue;
        const std::string where = std::string(player_key) + "." + std::string(name);
        if (!fields.expect_object(*found, where)) return;
        read_input(fields, *found, "key", where, key_named, player.keys[i]);
        read_input(fields, *found, "button", where, button_named, player.buttons[i]);
    }
}

}  // namespace

Json encode_bindings(const Bindings& bindings) {
    Json json = Json::object();
    for (std::size_t p = 0; p < player_count; ++p) {
        Json player = Json::object();
        for (std::size_t i = 0; i < check_count; ++i) {
            const auto check = static_cast<Check>(i);
            player[std::string(check_name(check))] = {
                {"key", std::string(key_name(bindings.players[p].key(check)))},
                {"button", std::string(button_name(bindings.players[p].button(check)))}};
        }
        json[std::string(player_keys[p])] = std::move(player);
    }
    return json;
}

lumora::Result<Bindings> decode_bindings(const Json& json) {
    FieldReader fields;
    Bindings bindings = default_bindings();
    if (!fields.expect_object(json, "controls")) return fields.finish(bindings);
    for (std::size_t p = 0; p < player_count; ++p) {
        const auto found = json.find(player_keys[p]);
        if (found != json.end()) read_player(fields, *found, player_keys[p], bindings.players[p]);
    }
    // Judged on the merged table, since an input the file names can clash with a default it leaves
    // out. Giving only player 1's up the Z key fails here, because confirm still has Z. After an
    // earlier failure the table is only partly read, so the check is skipped.
    if (!fields.failed() && !bindings_are_playable(bindings)) {
        fields.fail(
            "Invalid value for controls: a key is reserved, or two actions that cannot "
            "share one have the same key or button");
    }
    return fields.finish(bindings);
}

}  // namespace game
