// Reads the physics world only through sweeps (after the last physics step); damage is dealt
// while the shot queue drains, and trails, impact effects and the shot sound come after it.

#include "systems/sniper_shots.hpp"

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "builders/builders.hpp"
#include "components/enemy.hpp"
#include "content_loading.hpp"
#include "lumora/aseprite.hpp"
#include "systems/damage.hpp"
#include "systems/hero_control.hpp"

namespace game {

namespace {

// A shot that meets nothing still draws a trail of this full length.
constexpr float shot_range = 500.0f;
// What a shot takes from the enemy it strikes; a fully charged one, fired by a blessed sniper.
constexpr std::int8_t shot_damage = 1;
constexpr std::int8_t charged_shot_damage = 2;
constexpr float charge_fill_rate = 0.2f;  // a blessed sniper's charge fills in 2 s

// One entry of the frame's shot queue. It carries copies of everything fire needs from the hero,
// so the hero is not looked up again once the queue starts to drain.
struct Shot {
    std::uint64_t player = 0;
    std::uint64_t blessings = 0;
    lumora::Position origin;
    bool charged = false;
    Facing direction = Facing::Down;
    std::int8_t damage = shot_damage;
    // Does two jobs: it moves the start of the sweep one unit back, and it keeps the shot from
    // splitting again.
    bool split = false;
    SkinKind skin = SkinKind::Default;
};

// Where a shot leaves the rifle (a hero's) or picks up again (a split shot, one unit back).
lumora::Vec2 origin_offset(const Shot& shot) {
    if (shot.split) {
        const FacingStep along = facing_step(shot.direction);
        return {-along.x, -along.y};
    }
    // The offset is added to the hero's position: a hero at (10, 20) facing Left fires from (-3,
    // 23).
    switch (shot.direction) {
        case Facing::Up: return {0.0f, 8.0f};
        case Facing::Down: return {0.0f, 0.0f};
        case Facing::Left: return {-13.0f, 3.0f};
        case Facing::Right: return {13.0f, 3.0f};
    }
    return {};
}

// Only living enemies stop a shot; the dead, the downed, the King and everything else let it by.
bool stops_shots(const lumora::World& world, lumora::Entity entity) {
    // The first matching component settles the answer, so a dead grooble returns false here
    // without the later checks being tried.
    if (const auto* grooble = world.get<Grooble>(entity)) {
        return grooble->hp > 0 && grooble->state != GroobleState::Dead;
    }
    if (const auto* magi = world.get<MagiBoss>(entity)) {
        // A magi boss still in its Intro lets shots by even with hit points left.
        return magi->hp > 0 && magi->state != MagiState::Intro;
    }
    if (const auto* mungus = world.get<Mungus>(entity)) {
        return mungus->hp > 0 && mungus->state != MungusState::Downed &&
               mungus->state != MungusState::JustDowned;
    }
    if (const auto* commander = world.get<MungusCommander>(entity)) return commander->hp > 0;
    if (const auto* rock = world.get<RollingRock>(entity)) return rock->hp > 0;
    return false;
}

// Queues two shots at right angles to the one that killed. Each is a copy, so player, damage,
// charge, skin and blessings carry over; only origin, direction and the split flag change.
void split_shots(const Shot& shot, lumora::Position impact, std::deque<Shot>& queue) {
    const bool vertical = shot.direction == Facing::Up || shot.direction == Facing::Down;
    const std::array<Facing, 2> sides =
        vertical ? std::array{Facing::Left, Facing::Right} : std::array{Facing::Up, Facing::Down};
    for (const Facing side : sides) {
        Shot split = shot;
        split.origin = impact;
        split.direction = side;
        split.split = true;
        queue.push_back(split);
    }
}

// Sweeps one shot along its line, records its trail, then strikes what it met. A shot starting at
// (13, 3) with a step of (1, 0) and a hit at distance 100 gets a trail centred on (63, 3), and a
// split would start from an impact at (113, 3).
void fire(lumora::World& world, const Shot& shot, std::deque<Shot>& queue,
          std::vector<ShotTrail>& trails) {
    const lumora::Vec2 offset = origin_offset(shot);
    const lumora::Position origin{shot.origin.x + offset.x, shot.origin.y + offset.y};
    const FacingStep along = facing_step(shot.direction);
    const bool vertical = shot.direction == Facing::Up || shot.direction == Facing::Down;
    // The swept box is 8 units across the line of fire and 2 along it, so the half extents swap
    // between vertical and horizontal shots.
    const lumora::ShapeCast sweep{
        .half_extents = vertical ? lumora::Vec2{4.0f, 1.0f} : lumora::Vec2{1.0f, 4.0f},
        .origin = {origin.x, origin.y},
        .direction = {along.x, along.y},
        .max_distance = shot_range,
    };
    // The filter runs per collider owner, which lets the sweep carry on through those that do not
    // stop shots.
    const auto hit = world.cast_shape(sweep, [&](lumora::ColliderHandle, lumora::Entity owner) {
        return stops_shots(world, owner);
    });
    const float length = hit ? hit->distance : shot_range;
    // Recorded before the miss returns, so a shot that hits nothing is still seen and heard.
    trails.push_back({.centre = {origin.x + along.x * length / 2, origin.y + along.y * length / 2},
                      .length = length,
                      .charged = shot.charged,
                      .direction = shot.direction,
                      .skin = shot.skin,
                      .hit = hit.has_value()});
    if (!hit) return;
    // The strike lands before the next queued shot is swept, so a later shot in the same frame
    // meets the enemy as this one left it.
    const bool killed = strike_with_shot(world, hit->entity, shot.damage, shot.player);
    // Splitting needs a kill, a second blessing and a shot that is not itself a split; the last
    // condition is what keeps the queue finite.
    if (killed && shot.blessings >= 2 && !shot.split) {
        split_shots(shot, {origin.x + along.x * length, origin.y + along.y * length}, queue);
    }
}

// However many shots were fired this frame, one sound plays, and a single charged shot among them
// makes it the charged one.
void show_trails(StageFrame& frame, const std::vector<ShotTrail>& trails) {
    if (trails.empty()) return;
    BuildContext b = frame.builder();
    bool any_charged = false;
    for (const ShotTrail& trail : trails) {
        any_charged = any_charged || trail.charged;
        build_shot_trail(b, trail);
    }
    play_sound_file(frame,
                    any_charged ? "sfx/sniper_hero_shot_charged.wav" : "sfx/sniper_hero_shot.wav");
}

// Trails thin out in halves every 0.04 s before their lifetime ends.
void thin_shot_trails(lumora::World& world, float delta) {
    world.each<SniperHeroShot, lumora::ColorRect, Direction>(
        [&](lumora::Entity, SniperHeroShot& shot, lumora::ColorRect& rect, const Direction& dir) {
            shot.elapsed += delta;
            if (shot.elapsed < 0.04f) return;
            // Set back to zero without keeping the remainder, so one long frame of 0.1 s halves
            // the trail once, not twice.
            shot.elapsed = 0.0f;
            const bool vertical = dir.facing == Facing::Up || dir.facing == Facing::Down;
            // Thickness is measured across the line of fire: the width of a vertical trail, the
            // height of a horizontal one. Integer halving takes 5 to 2, 1 and then 0.
            std::uint32_t& thickness = vertical ? rect.width : rect.height;
            thickness /= 2;
        });
}

}  // namespace

// Works in three passes: old trails thin first, so those built this frame keep their full
// thickness; then each sniper moves and may queue a shot; last, the queue drains and the trails
// are shown. Queueing keeps strikes out of the loop over heroes, where they would change the world
// in the middle of the iteration.
void sniper_shots_step(StageFrame& frame) {
    thin_shot_trails(frame.world(), frame.delta);
    std::deque<Shot> queue;
    frame.world().each<Hero, Velocity, lumora::Aseprite, lumora::Position>(
        [&](lumora::Entity, Hero& hero, Velocity& velocity, lumora::Aseprite& sheet,
            const lumora::Position& at) {
            // Downed snipers leave before anything is written, so their velocity and charge stay
            // as they were.
            if (hero.hero_class != HeroKind::Sniper || hero.state == HeroState::Downed) return;
            // Cleared ahead of the returns below, so a sniper in the middle of an attack stands
            // still.
            velocity = {};
            const HeroButtons buttons = read_hero_buttons(frame, hero.player_index);
            // Neither state has a branch of its own here, so both drop to Idle before the attack
            // check.
            if (hero.state == HeroState::Recovering || hero.state == HeroState::Charging) {
                hero.state = HeroState::Idle;
            }
            // An attack blocks walking, charging and firing until base_attack_time has passed. The
            // frame that ends it returns too, so control comes back on the next one.
            if (hero.state == HeroState::Attacking) {
                hero.attack_elapsed += frame.delta;
                if (hero.attack_elapsed >= hero.base_attack_time) {
                    hero.state = HeroState::Idle;
                    hero.attack_elapsed = 0.0f;
                }
                return;
            }
            if (hero.blessings >= 1) {
                // Clamping to max_charge lets the charge land exactly on the value that the
                // charged test below compares with.
                hero.charge_elapsed =
                    std::min(hero.charge_elapsed + charge_fill_rate * frame.delta, hero.max_charge);
            }
            // Runs before the button is tested, so any turn it makes already counts for the attack
            // animation and the shot's direction.
            move_hero(hero, velocity, sheet, buttons);
            if (!buttons.attack_pressed) return;
            hero.state = HeroState::Attacking;
            sheet.play("attack_" + std::string(facing_word(hero.facing)));
            // Cancels whatever move_hero has just set, since the attack starts this frame.
            velocity = {};
            // Read before the reset below. A shot spends the charge whether full or not: with
            // max_charge 0.4, firing at 0.3 gives a plain shot and starts again from 0.
            const bool charged = hero.charge_elapsed >= hero.max_charge;
            hero.charge_elapsed = 0.0f;
            queue.push_back({.player = hero.player_index,
                             .blessings = hero.blessings,
                             .origin = at,
                             .charged = charged,
                             .direction = hero.facing,
                             .damage = charged ? charged_shot_damage : shot_damage,
                             .skin = hero.skin});
        });
    std::vector<ShotTrail> trails;
    // fire may append split shots while this loop runs, so it goes on until the queue is empty.
    // They wait behind the shots of the other heroes, and each fired shot adds two at most.
    while (!queue.empty()) {
        const Shot shot = queue.front();
        queue.pop_front();
        fire(frame.world(), shot, queue, trails);
    }
    show_trails(frame, trails);
}

}  // namespace game
