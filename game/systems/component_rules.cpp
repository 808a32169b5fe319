/*
 * Runs one pass per function over the components of a world, keeping all timers and results in the
 * components themselves, so the passes share nothing but the world. Passes that remove entities
 * gather them during the loop and despawn them after it, so that the set being walked does not
 * change underneath. Those that count time add the caller's delta to an elapsed field first and
 * then compare, so a limit of zero is reached on the first call.
 */
#include "systems/component_rules.hpp"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "components/actor.hpp"
#include "components/effect.hpp"
#include "lumora/aseprite.hpp"
#include "lumora/label.hpp"
#include "lumora/render_components.hpp"

namespace game {

// Entities are grouped by (base, step), sorted by falling y, and numbered from base + step
// upwards, one step per drawable. With base 10 and step 2, an entity at y 50 with a sprite and a
// label takes 12 and 14, and one at y 20 with a sprite takes 16 and draws on top. Each group
// numbers on its own, without regard to the z range of another.
void sort_by_depth(lumora::World& world) {
    struct Sorted {
        lumora::Entity entity;
        float y;
    };
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<Sorted>> groups;
    world.each<YSortKey, lumora::Position>(
        [&](lumora::Entity entity, const YSortKey& key, const lumora::Position& at) {
            groups[{key.base, key.step}].push_back({entity, at.y});
        });
    for (auto& [key, members] : groups) {
        // The stable sort keeps entities of equal y in the order the loop found them, so sorting
        // alone does not swap them.
        std::stable_sort(members.begin(), members.end(),
                         [](const Sorted& a, const Sorted& b) { return a.y > b.y; });
        const auto step = static_cast<float>(key.second);
        float z = static_cast<float>(key.first) + step;
        for (const Sorted& member : members) {
            if (auto* sheet = world.get<lumora::Aseprite>(member.entity)) {
                sheet->z_index = z;
                z += step;
            }
            if (auto* sprite = world.get<lumora::Sprite>(member.entity)) {
                sprite->z_index = z;
                z += step;
            }
            if (auto* label = world.get<lumora::Label>(member.entity)) {
                label->z_index = z;
                z += step;
            }
        }
    }
}

void run_lifetimes(lumora::World& world, float delta) {
    std::vector<lumora::Entity> expired;
    world.each<EntityLifetime>([&](lumora::Entity entity, EntityLifetime& life) {
        life.elapsed += delta;
        if (life.elapsed >= life.lifetime) expired.push_back(entity);
    });
    for (lumora::Entity entity : expired) (void)world.despawn(entity);
}

void sync_bodies(lumora::World& world, float delta) {
    world.each<Velocity, lumora::BodyHandle, lumora::Position>(
        [&](lumora::Entity, const Velocity& velocity, const lumora::BodyHandle& body,
            lumora::Position& at) {
            // A body whose kind cannot be told counts as fixed and is left where it is.
            switch (world.body_kind(body).value_or(lumora::BodyKind::Fixed)) {
                case lumora::BodyKind::Kinematic:
                    at.x += velocity.x * delta;
                    at.y += velocity.y * delta;
                    break;
                // Position is left alone here, and delta is not applied, because the physics step
                // does the moving.
                case lumora::BodyKind::Dynamic:
                    (void)world.set_linear_velocity(body, {velocity.x, velocity.y});
                    break;
                case lumora::BodyKind::Fixed: break;
            }
        });
}

void run_position_trackers(lumora::World& world) {
    std::vector<lumora::Entity> orphans;
    world.each<PositionTracker, lumora::Position>(
        [&](lumora::Entity entity, const PositionTracker& tracker, lumora::Position& at) {
            // Null also covers a target that still exists but has no Position; its tracker is
            // despawned too.
            const lumora::Position* target = world.get<lumora::Position>(tracker.target);
            if (!target) {
                orphans.push_back(entity);
                return;
            }
            // If the target is itself a tracker, its position may be from this pass or the one
            // before, depending on which is visited first.
            at = {target->x + tracker.offset_x, target->y + tracker.offset_y};
        });
    for (lumora::Entity entity : orphans) (void)world.despawn(entity);
}

void run_visibility_flashers(lumora::World& world, float delta) {
    world.each<VisibilityFlasher>([&](lumora::Entity entity, VisibilityFlasher& flasher) {
        flasher.elapsed += delta;
        flasher.interval_elapsed += delta;
        // Ending on visible keeps an entity from staying hidden when the time runs out in a dark
        // interval.
        if (flasher.elapsed >= flasher.duration) {
            flasher.visible = true;
        } else if (flasher.interval_elapsed >= flasher.interval) {
            // Subtracting the interval carries the remainder over: at 0.12 s with an interval of
            // 0.1 s, 0.02 s counts towards the next toggle. There is at most one toggle per call.
            flasher.interval_elapsed -= flasher.interval;
            flasher.visible = !flasher.visible;
        }
        if (auto* sprite = world.get<lumora::Sprite>(entity)) sprite->visible = flasher.visible;
        if (auto* label = world.get<lumora::Label>(entity)) label->visible = flasher.visible;
        if (auto* sheet = world.get<lumora::Aseprite>(entity)) sheet->visible = flasher.visible;
    });
}

void run_score_popups(lumora::World& world, float delta) {
    world.each<ScorePopup, lumora::Label>(
        [&](lumora::Entity, ScorePopup& popup, lumora::Label& label) {
            popup.elapsed += delta;
            // With a delta of 0.04 s the label first moves on the third call, at 0.12 s.
            if (popup.elapsed >= 0.1f) label.offset.y += 2.0f;
        });
}

}  // namespace game
