// Queues what each swing changes (hit lists to clear, sparks, hit boxes to switch on) and
// applies it after the loop over the heroes, in that order.

#include "systems/hero_attacks.hpp"

#include <string>
#include <vector>

#include "lumora/aseprite.hpp"
#include "systems/hero_control.hpp"

namespace game {

namespace {

struct SparkThrow {
    lumora::Entity hero;
    Facing facing;
    lumora::Position at;
    lumora::Vec2 velocity;
    SkinKind skin;
};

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
    return {};
}

SparkThrow spark_from(lumora::Entity entity, const Hero& hero, lumora::Position at) {
    const lumora::Vec2 offset = spark_offset(hero.facing);
    const FacingStep along = facing_step(hero.facing);
    const float speed = 1.2f * hero.move_speed;  // the hero's speed factor does not carry over
    return {entity, hero.facing, {at.x + offset.x, at.y + offset.y},
            {along.x * speed, along.y * speed}, hero.skin};
}

void swing(Hero& hero, const Hitboxes& boxes, lumora::Entity entity, lumora::Position at,
           float delta, SowmireQueues& queues) {
    hero.attack_elapsed += delta;
    if (!hero.hit_armed && hero.attack_elapsed >= hero.attack_delay) {
        queues.switch_on.push_back(boxes.facing(hero.facing));
        if (hero.blessings >= 1) queues.sparks.push_back(spark_from(entity, hero, at));
        hero.hit_armed = true;
    }
    if (hero.attack_elapsed >= hero.attack_time) {
        hero.state = HeroState::Idle;
        queues.clear_hit_lists.push_back(entity);
        hero.attack_elapsed = 0.0f;
        hero.hit_armed = false;
        hero.recover_elapsed = 0.0f;
    }
}

void clear_hit_lists(lumora::World& world, lumora::Entity hero) {
    const Hitboxes* boxes = world.get<Hitboxes>(hero);
    if (!boxes) return;
    for (lumora::Entity box : {boxes->left, boxes->right, boxes->up, boxes->down}) {
        if (auto* hitbox = world.get<Hitbox>(box)) hitbox->already_hit.clear();
    }
}

void apply(StageFrame& frame, const SowmireQueues& queues) {
    lumora::World& world = frame.world();
    for (lumora::Entity hero : queues.clear_hit_lists) clear_hit_lists(world, hero);
    BuildContext b = frame.builder();
    for (const SparkThrow& spark : queues.sparks) {
        const lumora::Entity thrown =
            build_hammer_spark(b, spark.facing, spark.at, spark.velocity, spark.hero, spark.skin);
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

}  // namespace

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

}  // namespace game
