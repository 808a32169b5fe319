/*
 * Ages the delayed sounds in one loop, copying out the names and entities that are due, then plays
 * and despawns them afterwards, so that neither happens while the components are being walked.
 */
#include "systems/delayed_sounds.hpp"

#include <string>
#include <vector>

#include "components/effect.hpp"

namespace game {

void delayed_sound_step(StageFrame& frame) {
    std::vector<lumora::Entity> played;
    std::vector<std::string> sounds;
    frame.world().each<DelayedSoundEffect>([&](lumora::Entity entity, DelayedSoundEffect& delayed) {
        delayed.elapsed += frame.delta;
        if (delayed.elapsed < delayed.delay) return;
        sounds.push_back(delayed.sound);
        played.push_back(entity);
    });
    for (const std::string& sound : sounds) play_sound_file(frame, sound);
    for (lumora::Entity entity : played) (void)frame.world().despawn(entity);
}

}  // namespace game
