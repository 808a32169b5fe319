// Reads the frame's input and the overlap lists the last physics step left (egg splatters);
// writes hero state, facing, velocity and animation, and switches hit boxes on for the hit
// step. World changes (sparks, flashers, despawns) are queued and applied after each loop.

#include "systems/hero_control.hpp"

#include <string>
#include <vector>

#include "components/enemy.hpp"
#include "lumora/aseprite.hpp"
#include "systems/cards.hpp"
#include "systems/component_rules.hpp"
#include "systems/hero_attacks.hpp"
#include "systems/sniper_shots.hpp"

namespace game {

namespace {

// A stick direction counts only past this tilt. A stick pushed fully to 45 degrees reads about
// 0.71 on both axes, so it gives two directions at once.
constexpr float stick_threshold = 0.5f;

// Status of every hero, before any class acts. Returns how many fast-forward presses the
// non-ghost heroes made.
struct StatusQueues {
    // Both lists are filled while the world is being iterated and acted on at the end of the step.
    // No hero lands in both: this one takes heroes that are not Downed, the other only Downed
    // ones.
    std::vector<lumora::Entity> flash;
    std::vector<lumora::Entity> ghosts_down;
    int fast_forwards = 0;
};

StatusQueues status_pass(StageFrame& frame) {
    StatusQueues queues;
    frame.world().each<Hero, Velocity, lumora::Aseprite>(
        [&](lumora::Entity entity, Hero& hero, Velocity& velocity, lumora::Aseprite& sheet) {
            // The hero starts each frame standing still. move_hero writes only an axis whose
            // button is held, so without this a released direction would keep its old speed.
            velocity = {};
            // The hit step adds to this count; clearing it outside Attacking makes it the tally of
            // a single attack.
            if (hero.state != HeroState::Attacking) hero.attack_kills = 0;
            if (!hero.ghost && read_hero_buttons(frame, hero.player_index).fast_forward) {
                ++queues.fast_forwards;
            }
            // The state test keeps the timer from restarting every frame. A hero who goes down
            // here carries on into the downed part below in this same pass.
            if (hero.hp < 1 && hero.state != HeroState::Downed) {
                hero.state = HeroState::Downed;
                hero.downed_time = 0.0f;
            }
            if (hero.state != HeroState::Downed) {
                // Hit since the last pass: take_damage has just set the full time.
                if (hero.invulnerable_left == hero.invulnerable_time)
                    queues.flash.push_back(entity);
                // Counting down after the comparison above means the next pass no longer finds the
                // two times equal, so one hit queues one flasher.
                if (hero.invulnerable_left > 0.0f) {
                    hero.invulnerable_left = std::max(hero.invulnerable_left - frame.delta, 0.0f);
                }
                return;
            }
            // Zero marks the first downed pass, since the timer grows at the end of it.
            if (hero.downed_time == 0.0f) sheet.play("death");
            if (hero.ghost) queues.ghosts_down.push_back(entity);
            hero.downed_time += frame.delta;
        });
    return queues;
}

// Heroes standing in egg splatter wade through it.
void slow_in_splatter(StageFrame& frame) {
    lumora::World& world = frame.world();
    world.each<Hero, Velocity>([&](lumora::Entity entity, const Hero& hero, Velocity& velocity) {
        if (hero.hp <= 0) return;
        for (lumora::Entity other : world.overlapping_entities(entity)) {
            if (const auto* splat = world.get<GroobleEggSplat>(other)) {
                // Factors compound: two overlapping splats of 0.5 each leave a quarter of the
                // speed.
                velocity.x *= splat->slow_factor;
                velocity.y *= splat->slow_factor;
            }
        }
    });
}

void advance_speed_multiplier(WaveDefenseState& stage, int presses) {
    // The value cycles 1, 2, 3, 1. Presses by two players in one frame both count, so from 3 they
    // lead to 2.
    for (int i = 0; i < presses; ++i)
        stage.run.speed_multiplier = stage.run.speed_multiplier % 3 + 1;
}

void apply_status_queues(StageFrame& frame, const StatusQueues& queues) {
    for (lumora::Entity entity : queues.flash) {
        const Hero* hero = frame.world().get<Hero>(entity);
        if (!hero) continue;
        (void)frame.world().insert(
            entity, VisibilityFlasher{.interval = 0.1f, .duration = hero->invulnerable_time});
    }
    for (lumora::Entity entity : queues.ghosts_down) (void)frame.world().despawn(entity);
}

}  // namespace

HeroButtons read_hero_buttons(const StageFrame& frame, std::uint64_t player) {
    const PlayerInput input = frame.player(player);
    HeroButtons buttons{
        .up = input.held(Check::Up),
        .down = input.held(Check::Down),
        .left = input.held(Check::Left),
        .right = input.held(Check::Right),
        .attack_held = input.held(Check::Confirm),
        .attack_pressed = input.pressed(Check::Confirm),
        .fast_forward = input.pressed(Check::Leaderboard),
    };
    // The pad is matched by player index, and its stick only adds to the buttons: a centred stick
    // never cancels a held key.
    if (player < frame.input.gamepad_count()) {
        const lumora::StickValue stick = frame.input.stick(player, 0);
        buttons.right = buttons.right || stick.x > stick_threshold;
        buttons.left = buttons.left || stick.x < -stick_threshold;
        buttons.up = buttons.up || stick.y > stick_threshold;
        buttons.down = buttons.down || stick.y < -stick_threshold;
    }
    return buttons;
}

void move_hero(Hero& hero, Velocity& velocity, lumora::Aseprite& sheet,
               const HeroButtons& buttons) {
    const float speed = hero.move_speed * hero.speed_factor;
    if (buttons.up) {
        hero.facing = Facing::Up;
        velocity.y = speed;
    } else if (buttons.down) {
        hero.facing = Facing::Down;
        velocity.y = -speed;
    }
    // Tested after up and down, so on a diagonal the hero faces sideways while both velocities
    // stay set. With opposite buttons held, up beats down and left beats right.
    if (buttons.left) {
        hero.facing = Facing::Left;
        velocity.x = -speed;
    } else if (buttons.right) {
        hero.facing = Facing::Right;
        velocity.x = speed;
    }
    const bool moving = buttons.up || buttons.down || buttons.left || buttons.right;
    // This overwrites whatever state the hero was in, so calling it during an attack would end the
    // attack.
    hero.state = moving ? HeroState::Running : HeroState::Idle;
    sheet.play_and_loop(std::string(moving ? "run_" : "idle_") +
                        std::string(facing_word(hero.facing)));
}

void hero_control_step(StageFrame& frame) {
    trap_step(frame);
    const StatusQueues status = status_pass(frame);
    sowmire_heroes_step(frame);
    boxing_heroes_step(frame);
    sniper_shots_step(frame);
    // Must follow the class steps, because it scales the velocities they have just written.
    slow_in_splatter(frame);
    advance_speed_multiplier(frame.stage, status.fast_forwards);
    apply_status_queues(frame, status);
}

void body_sync_step(StageFrame& frame) {
    sync_bodies(frame.world(), frame.delta);
}

}  // namespace game
