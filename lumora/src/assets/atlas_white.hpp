#pragma once
// The opaque white patch of the content's atlas (see AssetStore::texture): coloured rectangles
// drawn with it share a draw call with the sprites of its page. The store makes a texture
// under this key when it reads an atlas that has one.

#include <string_view>

namespace lumora {

inline constexpr std::string_view atlas_white_key_text = "lumora_atlas_white";

}  // namespace lumora
