#include "audio/decoded_sound.hpp"

#include <SDL.h>

#include <limits>

namespace lumora {

Result<std::shared_ptr<const DecodedSound>> decode_sound(std::span<const std::uint8_t> bytes) {
    // SDL cannot wrap zero bytes, and would say so in terms of its own parameters.
    if (bytes.empty()) return fail("The sound file is empty");
    // SDL reads memory through an int-sized window.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return fail("Sound file of " + std::to_string(bytes.size()) +
                    " bytes is too large to decode");
    }
    auto device = AudioDevice::open();
    if (!device) return std::unexpected(std::move(device.error()));

    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (source == nullptr) return fail(SDL_GetError());
    Mix_Chunk* chunk = Mix_LoadWAV_RW(source, /*freesrc=*/1);
    if (chunk == nullptr) return fail(Mix_GetError());
    return std::make_shared<const DecodedSound>(std::move(*device), chunk);
}

}  // namespace lumora
