/*
 * Loads and saves the record of the last build as JSON in the assets folder. Reading turns
 * malformed text, missing keys and wrong types into an error that names the file, and it checks
 * output paths before a caller can act on them. Writing produces the keys that reading demands, so
 * the two functions must change together.
 */
#include "contentc/build_manifest.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "contentc/files.hpp"

namespace contentc {

namespace {

using Json = nlohmann::json;

std::filesystem::path manifest_path(const std::filesystem::path& assets_dir) {
    return assets_dir / manifest_file_name;
}

// Outputs are deleted when their source goes, so a damaged manifest must not be able to name
// a file outside the assets folder.
bool stays_inside(const std::string& output) {
    const std::filesystem::path path(output);
    return !output.empty() && path.is_relative() &&
           std::ranges::none_of(path, [](const std::filesystem::path& part) {
               // Even "a/../b" is refused, although it would end up inside. A trailing slash
               // leaves an empty last part, so "art/" is refused too.
               return part == ".." || part.empty();
           });
}

}  // namespace

Result<BuildManifest> read_manifest(const std::filesystem::path& assets_dir) {
    const std::filesystem::path file = manifest_path(assets_dir);
    if (!std::filesystem::exists(file)) return BuildManifest{};
    Result<std::string> text = read_text(file);
    if (!text) return std::unexpected(text.error());
    // parse throws on malformed text, at on a missing key and get on a wrong type; these share one
    // base class, so the single handler below covers them.
    try {
        const Json json = Json::parse(*text);
        BuildManifest manifest;
        manifest.compiler = json.at("compiler").get<std::string>();
        for (const auto& [source, record] : json.at("sources").items()) {
            SourceRecord& entry = manifest.sources[source];
            entry = {record.at("fingerprint").get<std::string>(),
                     record.at("inputs").get<std::vector<std::string>>(),
                     record.at("outputs").get<std::vector<std::string>>()};
            for (const std::string& output : entry.outputs) {
                if (!stays_inside(output)) {
                    return fail(file.string() + ": output '" + output +
                                "' is not a path inside the assets folder");
                }
            }
        }
        return manifest;
    } catch (const Json::exception& error) {
        return fail(file.string() + ": " + error.what());
    }
}

Status write_manifest(const std::filesystem::path& assets_dir, const BuildManifest& manifest) {
    // std::map and a plain (sorted) JSON object keep the file the same from run to run.
    Json sources = Json::object();
    for (const auto& [source, record] : manifest.sources) {
        sources[source] = {{"fingerprint", record.fingerprint},
                           {"inputs", record.inputs},
                           {"outputs", record.outputs}};
    }
    // The JSON library reads a braced list of pairs as an object when each pair starts with a
    // string, so this makes an object with two keys and not an array.
    const Json json = {{"compiler", manifest.compiler}, {"sources", std::move(sources)}};
    return write_file(manifest_path(assets_dir), json.dump(2) + "\n");
}

}  // namespace contentc
