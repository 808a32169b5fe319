#pragma once
// Renders an effect recipe to mono samples at the compiler's sample rate, scaled so that its
// peak sits at the recipe's volume.

#include <string_view>
#include <vector>

#include "audio/audio_format.hpp"
#include "audio/sfx_recipe.hpp"

namespace contentc::audio {

// The sound lasts until the last note's release has faded out. source names the recipe in
// the error of a silent sound.
Outcome<std::vector<float>> render_sfx(const SfxRecipe& recipe, std::string_view source);

}  // namespace contentc::audio
