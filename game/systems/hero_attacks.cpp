// Queues what each swing changes (hit lists to clear, sparks, hit boxes to switch on) and
// applies it after the loop over the heroes, in that order.

#include "systems/hero_attacks.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "builders/builders.hpp"
#include "content_loading.hpp"
#include "lumora/aseprite.hpp"
#include "systems/hero_control.hpp"

namespace game {

namespace {

// Everything a spark needs is copied by value while the heroes are being visited, so building it
// later needs no reference into the loop. The hero's entity is kept as well, so the finished spark
// can be recorded on its thrower.
struct SparkThrow {
    lumora::Entity hero;
    Facing facing;
    lumora::Position at;
    lumora::Vec2 velocity;
    SkinKind skin;
};

// Filled during one pass over the heroes and drained once by apply. It lives for a single step, so
// nothing queued carries over to the next frame.
struct SowmireQueues {
    std::vector<lumora::Entity> clear_hit_lists;  // heroes whose swing ended
    std::vector<SparkThrow> sparks;
    std::vector<lumora::Entity> switch_on;  // hit boxes
};

// Where a spark leaves the hammer, from the hero's position.
lumora::Vec2 spark_offset(Facing facing) {
    switch (facing) {
        case Facing::Up: return {0.0f, 15.0f};
        case Facing::Down: return {0.0f, -11.0f};
        case Facing::Left: return {-23.0f, 2.0f};
        case Facing::Right: return {21.0f, 2.0f};
    }
    // Reached only by a value outside the four facings, which then gets no offset.
    return {};
}

// The offset places the spark and the facing's step gives its direction. A hero at (50, 40) facing
// left with a move speed of 100 throws from (27, 42) at speed 120.
SparkThrow spark_from(lumora::Entity entity, const Hero& hero, lumora::Position at) {
    const lumora::Vec2 offset = spark_offset(hero.facing);
    const FacingStep along = facing_step(hero.facing);
    const float speed = 1.2f * hero.move_speed;  // the hero's speed factor does not carry over
    return {entity,
            hero.facing,
            {at.x + offset.x, at.y + offset.y},
            {along.x * speed, along.y * speed},
            hero.skin};
}

// Advances one Sowmire swing. Once attack_delay has passed, the box on the hero's facing side is
// queued, with a spark if the hero has a blessing; at attack_time the hero goes idle and the
// timers are reset for the next swing.
void swing(Hero& hero, const Hitboxes& boxes, lumora::Entity entity, lumora::Position at,
           float delta, SowmireQueues& queues) {
    hero.attack_elapsed += delta;
    // hit_armed makes this happen once per swing, however many frames remain after the delay.
    if (!hero.hit_armed && hero.attack_elapsed >= hero.attack_delay) {
        queues.switch_on.push_back(boxes.facing(hero.facing));
        if (hero.blessings >= 1) queues.sparks.push_back(spark_from(entity, hero, at));
        hero.hit_armed = true;
    }
    // Not an else: one long frame can pass both the delay and the end. With a delay of 0.1 and a
    // time of 0.3, a first frame of 0.4 queues the hit and ends the swing together.
    if (hero.attack_elapsed >= hero.attack_time) {
        hero.state = HeroState::Idle;
        queues.clear_hit_lists.push_back(entity);
        hero.attack_elapsed = 0.0f;
        hero.hit_armed = false;
        hero.recover_elapsed = 0.0f;
    }
}

// Empties the lists of all four boxes rather than just the one last used, because a boxer can turn
// in mid-punch and so use more than one. A hero without boxes, or a box without its Hitbox, is
// skipped.
void clear_hit_lists(lumora::World& world, lumora::Entity hero) {
    const Hitboxes* boxes = world.get<Hitboxes>(hero);
    if (!boxes) return;
    for (lumora::Entity box : {boxes->left, boxes->right, boxes->up, boxes->down}) {
        if (auto* hitbox = world.get<Hitbox>(box)) hitbox->already_hit.clear();
    }
}

// Lists are cleared before boxes are switched on, so a swing that hits and ends in the same frame
// still starts its hit with an empty list. Sparks are built here because adding entities has to
// wait until the loop over the heroes is over.
void apply(StageFrame& frame, const SowmireQueues& queues) {
    lumora::World& world = frame.world();
    for (lumora::Entity hero : queues.clear_hit_lists) clear_hit_lists(world, hero);
    BuildContext b = frame.builder();
    for (const SparkThrow& spark : queues.sparks) {
        const lumora::Entity thrown =
            build_hammer_spark(b, spark.facing, spark.at, spark.velocity, spark.hero, spark.skin);
        // The hero is looked up again after the build rather than held by pointer across it.
        if (auto* hero = world.get<Hero>(spark.hero)) hero->last_spark = thrown;
    }
    for (lumora::Entity box : queues.switch_on) {
        auto* hitbox = world.get<Hitbox>(box);
        if (!hitbox) continue;
        hitbox->active_frames = 1;
        hitbox->active = true;
        play_sound(frame, "sowmire_hero_whack");
    }
}

// All four lists hold heroes except switch_on, which holds hit boxes. In one frame a hero can't be
// in both sound lists: a charge is started from the ready stance and stopped only from the
// charging state.
struct BoxingQueues {
    std::vector<lumora::Entity> start_charge_sound;
    std::vector<lumora::Entity> stop_charge_sound;
    std::vector<lumora::Entity> clear_hit_lists;
    std::vector<lumora::Entity> switch_on;
};

constexpr float lunge_speed = 105.0f;

std::string attack_tag(const Hero& hero) {
    return "attack_" + std::string(facing_word(hero.facing));
}

// While charging the facing may still change: left, then right, up, down.
void turn_while_charging(Hero& hero, const HeroButtons& buttons) {
    if (buttons.left) {
        hero.facing = Facing::Left;
    } else if (buttons.right) {
        hero.facing = Facing::Right;
    } else if (buttons.up) {
        hero.facing = Facing::Up;
    } else if (buttons.down) {
        hero.facing = Facing::Down;
    }
}

// While the button is held the charge grows up to max_charge; letting go turns it into a punch.
// The hero stands still meanwhile, since the step has already zeroed the velocity.
void charge(Hero& hero, lumora::Aseprite& sheet, const HeroButtons& buttons, float delta,
            lumora::Entity entity, BoxingQueues& queues) {
    if (buttons.attack_held) {
        hero.charge_elapsed += delta;
        if (hero.charge_elapsed >= hero.max_charge) {
            hero.charge_elapsed = hero.max_charge;
            // Queued again each frame the full charge is held; after the first time there is no
            // sound left to stop.
            queues.stop_charge_sound.push_back(entity);
        }
        turn_while_charging(hero, buttons);
        sheet.play("charging_attack_" + std::string(facing_word(hero.facing)));
        return;
    }
    // The time spent charging becomes the length of the punch, so a longer charge lunges further.
    // With a max_charge of 1.0, a blessed hero releasing at 0.6 punches for 0.6 and critically; at
    // exactly 0.5 the punch is still a plain one.
    hero.attack_time = std::min(hero.charge_elapsed, hero.max_charge);
    const bool critical = hero.blessings >= 1 && hero.charge_elapsed > 0.5f * hero.max_charge;
    hero.attack_power = critical ? 2 : 1;
    sheet.play(critical ? attack_tag(hero) + "_crit" : attack_tag(hero));
    hero.state = HeroState::Attacking;
    queues.stop_charge_sound.push_back(entity);
}

// Between attack_delay and attack_time the boxer lunges and the box is queued anew every frame,
// unlike the Sowmire swing, which queues it once. Facing is read afresh each frame, so a turn in
// mid-punch redirects the lunge, the box and the animation.
void punch(Hero& hero, const Hitboxes& boxes, Velocity& velocity, lumora::Aseprite& sheet,
           float delta, lumora::Entity entity, BoxingQueues& queues) {
    hero.attack_elapsed += delta;
    if (hero.attack_elapsed >= hero.attack_delay && hero.attack_elapsed < hero.attack_time) {
        const FacingStep along = facing_step(hero.facing);
        velocity = {along.x * lunge_speed, along.y * lunge_speed};
        queues.switch_on.push_back(boxes.facing(hero.facing));
        sheet.play(attack_tag(hero));
        // A power of 2 is how charge marks a critical punch.
        if (hero.attack_power == 2) sheet.play(attack_tag(hero) + "_crit");
    }
    if (hero.attack_elapsed >= hero.attack_delay) hero.hit_armed = true;
    if (hero.attack_elapsed >= hero.attack_time) {
        hero.state = HeroState::Recovering;
        hero.recover_length = 0.02f;
        // Twice the recovery length set above.
        hero.invulnerable_left = 0.04f;
        queues.clear_hit_lists.push_back(entity);
        hero.attack_elapsed = 0.0f;
        hero.hit_armed = false;
        hero.recover_elapsed = 0.0f;
    }
}

// Idle or running: walk; holding the button starts a charge, a tap a quick punch.
void stand_ready(Hero& hero, Velocity& velocity, lumora::Aseprite& sheet,
                 const HeroButtons& buttons, lumora::Entity entity, BoxingQueues& queues) {
    move_hero(hero, velocity, sheet, buttons);
    // Held is tested first, so a button that is both held and newly pressed starts a charge, not a
    // tap.
    if (buttons.attack_held) {
        hero.state = HeroState::Charging;
        hero.charge_elapsed = 0.02f;
        // A ghost charges without the hum; its later stop request finds no sound and is ignored.
        if (!hero.ghost) queues.start_charge_sound.push_back(entity);
    } else if (buttons.attack_pressed) {
        hero.state = HeroState::Attacking;
        hero.charge_elapsed = 0.0f;
    }
}

// Applies the sounds first, then clears hit lists before switching boxes on, as for the Sowmire
// heroes.
void apply(StageFrame& frame, const BoxingQueues& queues) {
    lumora::World& world = frame.world();
    for (lumora::Entity entity : queues.start_charge_sound) {
        Hero* hero = world.get<Hero>(entity);
        if (!hero) continue;
        const lumora::InstanceId hum = play_or_die(
            frame.engine, effects_mixer,
            load_sound_or_die(frame.engine, frame.stage.manifest, "boxing_hero_charge"));
        (void)mixer_or_die(frame.engine, effects_mixer).set_instance_volume(hum, 0.25);
        // The instance is kept on the hero so that this very hum, and not another boxer's, can be
        // stopped later.
        hero->charge_sound = hum;
    }
    for (lumora::Entity entity : queues.stop_charge_sound) {
        Hero* hero = world.get<Hero>(entity);
        if (!hero || !hero->charge_sound) continue;
        (void)mixer_or_die(frame.engine, effects_mixer).stop(*hero->charge_sound);
        // Forgetting the instance makes repeated stop requests do nothing.
        hero->charge_sound.reset();
    }
    for (lumora::Entity hero : queues.clear_hit_lists) clear_hit_lists(world, hero);
    for (lumora::Entity box : queues.switch_on) {
        if (auto* hitbox = world.get<Hitbox>(box)) {
            hitbox->active_frames = 1;
            hitbox->active = true;
        }
    }
}

// A critical punch of a twice-blessed boxer leaves a moment to turn once, to the first new
// direction pressed: left, right, up, down.
void use_turn_windows(StageFrame& frame) {
    frame.world().each<Hero>([&](lumora::Entity, Hero& hero) {
        if (hero.hero_class != HeroKind::Boxing || hero.state == HeroState::Downed ||
            hero.turn_window <= 0.0f) {
            return;
        }
        const HeroButtons buttons = read_hero_buttons(frame, hero.player_index);
        for (const auto& [pressed, facing] :
             {std::pair{buttons.left, Facing::Left}, std::pair{buttons.right, Facing::Right},
              std::pair{buttons.up, Facing::Up}, std::pair{buttons.down, Facing::Down}}) {
            // Pressing the current facing does not use up the window: a boxer facing left with
            // left and up both pressed turns up.
            if (!pressed || hero.facing == facing) continue;
            hero.facing = facing;
            // Closes the window, so there is one turn at most.
            hero.turn_window = 0.0f;
            return;
        }
    });
}

}  // namespace

// Each hero is stepped by its state, and the queued changes follow after the loop. A new swing
// begins counting on the next frame, so the velocity from move_hero still holds on the frame of
// the press.
void sowmire_heroes_step(StageFrame& frame) {
    SowmireQueues queues;
    frame.world().each<Hero, Hitboxes, Velocity, lumora::Aseprite, lumora::Position>(
        [&](lumora::Entity entity, Hero& hero, const Hitboxes& boxes, Velocity& velocity,
            lumora::Aseprite& sheet, const lumora::Position& at) {
            if (hero.hero_class != HeroKind::Sowmire || hero.state == HeroState::Downed) return;
            velocity = {};
            const HeroButtons buttons = read_hero_buttons(frame, hero.player_index);
            switch (hero.state) {
                case HeroState::Recovering:
                // Sowmire heroes neither charge nor recover, so both states become idle at once
                // and the hero can walk or attack in this same frame.
                case HeroState::Charging: hero.state = HeroState::Idle; break;
                case HeroState::Attacking:
                    swing(hero, boxes, entity, at, frame.delta, queues);
                    return;  // no steps while swinging
                default: break;
            }
            move_hero(hero, velocity, sheet, buttons);
            if (buttons.attack_pressed) {
                hero.state = HeroState::Attacking;
                hero.charge_elapsed = 0.0f;
                sheet.play("attack_" + std::string(facing_word(hero.facing)));
            }
        });
    apply(frame, queues);
}

// Steps every boxer that is not downed, applies the queues, then handles turns. A turn taken at
// the end shows in the punch from the next frame, because this frame's lunge and box are already
// chosen.
void boxing_heroes_step(StageFrame& frame) {
    BoxingQueues queues;
    frame.world().each<Hero, Hitboxes, Velocity, lumora::Aseprite>(
        [&](lumora::Entity entity, Hero& hero, const Hitboxes& boxes, Velocity& velocity,
            lumora::Aseprite& sheet) {
            if (hero.hero_class != HeroKind::Boxing || hero.state == HeroState::Downed) return;
            // Counted down before the recovery check below can return, so the window also runs out
            // while recovering.
            hero.turn_window = std::max(hero.turn_window - frame.delta, 0.0f);
            velocity = {};
            const HeroButtons buttons = read_hero_buttons(frame, hero.player_index);
            if (hero.state == HeroState::Recovering) {
                hero.recover_elapsed += frame.delta;
                // Still recovering, so no input is acted on. With a length of 0.02 and frames of
                // about 0.017, the first frame returns here and the second goes idle and on to the
                // ready stance.
                if (hero.recover_elapsed < hero.recover_length) return;
                hero.state = HeroState::Idle;
                hero.recover_elapsed = 0.0f;
            }
            switch (hero.state) {
                case HeroState::Charging:
                    charge(hero, sheet, buttons, frame.delta, entity, queues);
                    break;
                case HeroState::Attacking:
                    punch(hero, boxes, velocity, sheet, frame.delta, entity, queues);
                    break;
                default: stand_ready(hero, velocity, sheet, buttons, entity, queues); break;
            }
        });
    apply(frame, queues);
    use_turn_windows(frame);
}

}  // namespace game
