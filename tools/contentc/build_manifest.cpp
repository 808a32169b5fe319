#include "contentc/build_manifest.hpp"

#include <nlohmann/json.hpp>

#include "contentc/files.hpp"

namespace contentc {

namespace {

using Json = nlohmann::json;

std::filesystem::path manifest_path(const std::filesystem::path& assets_dir) {
    return assets_dir / manifest_file_name;
}

}  // namespace

Result<BuildManifest> read_manifest(const std::filesystem::path& assets_dir) {
    const std::filesystem::path file = manifest_path(assets_dir);
    if (!std::filesystem::exists(file)) return BuildManifest{};
    Result<std::string> text = read_text(file);
    if (!text) return std::unexpected(text.error());
    try {
        const Json json = Json::parse(*text);
        BuildManifest manifest;
        manifest.compiler = json.at("compiler").get<std::string>();
        for (const auto& [source, record] : json.at("sources").items()) {
            manifest.sources[source] = {record.at("fingerprint").get<std::string>(),
                                        record.at("inputs").get<std::vector<std::string>>(),
                                        record.at("outputs").get<std::vector<std::string>>()};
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
    const Json json = {{"compiler", manifest.compiler}, {"sources", std::move(sources)}};
    return write_file(manifest_path(assets_dir), json.dump(2) + "\n");
}

}  // namespace contentc
