#include "lumora/font.hpp"

#include <string>

#include "lumora/asset_store.hpp"
#include "rendering/font_atlas.hpp"
#include "rendering/font_face.hpp"
#include "rendering/gl_texture.hpp"

namespace lumora {

std::string debug_string(const FontKey& key) {
    return "FontKey(" + quoted(key.path) + ", " + std::to_string(key.size) + ")";
}

Result<FontKey> load_font(AssetStore& assets, std::string_view path, std::uint32_t size) {
    FontKey key{std::string(path), size};
    if (assets.find_font(key)) return key;
    // The atlas texture is keyed by the path alone: a second atlas for the same file would
    // replace the first one's texture under the glyphs already packed into it.
    if (const FontKey* loaded = assets.find_font_of_file(path)) {
        assets.alias_font(FontKey(*loaded), key);
        return key;
    }

    FontRecord font = empty_font_record(key);
    auto texture =
        make_texture(font.atlas_texture, font.atlas_width, font.atlas_height, font.atlas_rgba);
    if (!texture) return std::unexpected(texture.error());
    auto bytes = assets.bytes(path);
    if (!bytes) return std::unexpected(bytes.error());
    auto parsed = ParsedFont::parse(std::move(*bytes), size, std::string(path));
    if (!parsed)
        return fail("Unable to parse font " + quoted(path) + ": " + parsed.error().message);

    assets.insert_texture(font.atlas_texture, std::move(*texture));
    assets.insert_parsed_font(key, std::move(*parsed));
    assets.insert_font(key, std::move(font));
    return key;
}

}  // namespace lumora
