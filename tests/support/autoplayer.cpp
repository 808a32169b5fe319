#include "support/autoplayer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "builders/builders.hpp"
#include "components/enemy.hpp"
#include "components/hero.hpp"
#include "components/item.hpp"

namespace test_support {

namespace {

using game::Facing;
using game::HeroState;

// How far ahead the player looks for something about to touch its hero, and the room it
// keeps around every harmful thing.
constexpr float lookahead = 0.3f;       // seconds
constexpr float keep_clear = 4.0f;      // units
constexpr float walking_speed = 25.0f;  // a grooble's, units per second

// Closer than this to where it wants to be, a hero stops pressing (no jitter).
constexpr float close_enough = 1.0f;

// A swing lands only if the boxes overlap by at least this much: the player does not swing
// at a graze.
constexpr float strike_overlap = 1.5f;

// A flame's reach around its grooble, and the point of its smoulder (of 3 s) from which the
// player counts it as blazing.
constexpr Box flame_box{0.0f, 2.0f, 20.0f, 12.0f};
constexpr float flame_warning_from = 2.4f;

// Nothing pressing nearer the village than this, and the heroes go for cards.
constexpr float card_time_distance = 60.0f;

Box box_of(const game::CollisionBoxRecord& record) {
    return {record.x, record.y, record.width, record.height};
}

Box hitbox_of(const game::HitboxRecord& record) {
    return {record.x, record.y, record.width, record.height};
}

// One table lookup per kind per frame, not per entity.
struct KindBoxes {
    Box grooble, mungus, commander, magi, rock, card;
};

KindBoxes kind_boxes(const game::GameData& data) {
    const auto first = [&](std::string_view key) {
        return box_of(data.collision_boxes_of(key).front());
    };
    return {first("grooble"),   first("mungus"), first("mungus_commander"),
            first("magi_boss"), first("rock"),   first("card")};
}

FieldThing thing_at(const lumora::World& world, lumora::Entity entity, const lumora::Position& at,
                    const Box& box) {
    FieldThing thing{.entity = entity, .x = at.x, .y = at.y};
    if (const auto* velocity = world.get<game::Velocity>(entity)) {
        thing.vx = velocity->x;
        thing.vy = velocity->y;
    }
    thing.box_x = box.x;
    thing.box_y = box.y;
    thing.half_w = box.half_w;
    thing.half_h = box.half_h;
    return thing;
}

void read_enemies(const game::WaveDefenseState& stage, const KindBoxes& boxes, Field& field) {
    const lumora::World& world = stage.world;
    const auto add = [&](lumora::Entity e, const lumora::Position& at, const Box& box, bool wanted,
                         bool attackable, bool harmful) {
        FieldThing thing = thing_at(world, e, at, box);
        thing.wanted = wanted;
        thing.attackable = attackable;
        thing.harmful = harmful;
        field.enemies.push_back(thing);
    };
    world.each<game::Grooble, lumora::Position>(
        [&](lumora::Entity e, const game::Grooble& g, const lumora::Position& at) {
            if (g.state == game::GroobleState::Dead || g.hp < 1) return;
            const bool walking = g.state == game::GroobleState::Walking;
            add(e, at, boxes.grooble, true, true, walking);
        });
    world.each<game::Mungus, lumora::Position>(
        [&](lumora::Entity e, const game::Mungus& m, const lumora::Position& at) {
            const bool walking = m.state == game::MungusState::Walking && m.hp >= 1;
            if (walking) add(e, at, boxes.mungus, true, true, true);
        });
    world.each<game::MungusCommander, lumora::Position>(
        [&](lumora::Entity e, const game::MungusCommander& c, const lumora::Position& at) {
            if (c.hp >= 1) add(e, at, boxes.commander, true, true, true);
        });
    world.each<game::MagiBoss, lumora::Position>(
        [&](lumora::Entity e, const game::MagiBoss& m, const lumora::Position& at) {
            if (m.state == game::MagiState::Dying || m.hp <= 0) return;
            const bool open =
                m.state == game::MagiState::Casting || m.state == game::MagiState::Waiting;
            add(e, at, boxes.magi, true, open, true);
        });
    // Rocks roll too fast to meet on purpose: the player only keeps out of their way, and
    // swings at one that happens to come into reach.
    world.each<game::RollingRock, lumora::Position>(
        [&](lumora::Entity e, const game::RollingRock& r, const lumora::Position& at) {
            if (!r.destroyed && r.hp >= 1) add(e, at, boxes.rock, false, true, true);
        });
    // A flame burns wider than its grooble: while it blazes, and from the warning on, since
    // its smoulder ends in a blaze at a fixed time.
    world.each<game::FlameEffect, lumora::Position>(
        [&](lumora::Entity e, const game::FlameEffect& f, const lumora::Position& at) {
            const bool about_to_blaze =
                f.state == game::FlameState::Smouldering && f.elapsed >= flame_warning_from;
            if (f.state != game::FlameState::Burning && !about_to_blaze) return;
            add(e, at, flame_box, false, false, true);
        });
    world.each<game::MagiLaser, lumora::Position>(
        [&](lumora::Entity, const game::MagiLaser& laser, const lumora::Position& at) {
            if (laser.finished) return;
            // The beam's box is centred a reach to the left of the staff.
            field.beams.push_back({.y = at.y - 8.0f, .x_end = at.x + 140.0f});
        });
}

std::string_view class_name(game::HeroKind kind) {
    return game::hero_class_name(kind);
}

// Where a box of `thing` lies after `seconds` of its current motion.
struct Rect {
    float cx, cy, half_w, half_h;
};

Rect rect_of(const FieldThing& thing, float seconds = 0.0f) {
    return {thing.x + thing.vx * seconds + thing.box_x, thing.y + thing.vy * seconds + thing.box_y,
            thing.half_w, thing.half_h};
}

Rect rect_of(const HeroView& hero, const Box& box) {
    return {hero.x + box.x, hero.y + box.y, box.half_w, box.half_h};
}

// Overlap by more than `margin` on both axes (a negative margin counts near misses).
bool overlap(const Rect& a, const Rect& b, float margin) {
    return std::abs(a.cx - b.cx) < a.half_w + b.half_w - margin &&
           std::abs(a.cy - b.cy) < a.half_h + b.half_h - margin;
}

// Something harmful (other than `except`) touches the hero now or within `seconds`.
const FieldThing* threat(const Field& field, const HeroView& hero, float seconds,
                         const FieldThing* except) {
    const Rect body = rect_of(hero, hero.body);
    for (const FieldThing& enemy : field.enemies) {
        if (!enemy.harmful || &enemy == except) continue;
        // Fast things (a rolling rock) are watched for longer: the hero needs the same time
        // to step out of their lane.
        const float speed = std::hypot(enemy.vx, enemy.vy);
        const float horizon = seconds * std::clamp(speed / walking_speed, 1.0f, 3.0f);
        for (const float t : {0.0f, horizon * 0.25f, horizon * 0.5f, horizon * 0.75f, horizon}) {
            if (overlap(body, rect_of(enemy, t), -keep_clear)) return &enemy;
        }
    }
    return nullptr;
}

// The beam whose band the hero's body is in, if any.
const Field::Beam* beam_over(const Field& field, const HeroView& hero) {
    const Rect body = rect_of(hero, hero.body);
    for (const Field::Beam& beam : field.beams) {
        if (hero.x < beam.x_end &&
            std::abs(body.cy - beam.y) < 6.0f + body.half_h + keep_clear + 4.0f)
            return &beam;
    }
    return nullptr;
}

constexpr std::array all_facings{Facing::Up, Facing::Down, Facing::Left, Facing::Right};

const Box& hitbox_for(const HeroView& hero, Facing facing) {
    return hero.hitboxes[static_cast<std::size_t>(facing)];
}

// The swing started now in `facing` meets the target where it will be when the box opens.
bool strikes(const HeroView& hero, Facing facing, const FieldThing& target) {
    return overlap(rect_of(hero, hitbox_for(hero, facing)), rect_of(target, hero.attack_delay),
                   strike_overlap);
}

void press_towards(Buttons& buttons, float dx, float dy) {
    if (dy > close_enough) buttons.up = true;
    if (dy < -close_enough) buttons.down = true;
    if (dx < -close_enough) buttons.left = true;
    if (dx > close_enough) buttons.right = true;
}

void press_facing(Buttons& buttons, Facing facing) {
    switch (facing) {
        case Facing::Up: buttons.up = true; break;
        case Facing::Down: buttons.down = true; break;
        case Facing::Left: buttons.left = true; break;
        case Facing::Right: buttons.right = true; break;
    }
}

struct Point {
    float x, y;
};

Point clamp_to_field(Point p) {
    return {std::clamp(p.x, field_left, field_right), std::clamp(p.y, field_bottom, field_top)};
}

// Where the hero stands to swing at the target in `facing` from as far as the hammer
// reaches: enemies walking left are met from the left, facing right; still ones from below,
// facing up, out of a magi's beam.
Point stand_point(const HeroView& hero, const FieldThing& target, Facing& facing) {
    facing = target.vx < -1.0f ? Facing::Right : Facing::Up;
    const Box& box = hitbox_for(hero, facing);
    const Rect aim = rect_of(target, lookahead);
    if (facing == Facing::Right) {
        const float reach = box.x + box.half_w + target.half_w - strike_overlap - 1.0f;
        return clamp_to_field({aim.cx - reach, aim.cy - box.y});
    }
    const float reach = box.y + box.half_h + target.half_h - strike_overlap - 1.0f;
    return clamp_to_field({aim.cx - box.x, aim.cy - reach});
}

Buttons escape(const HeroView& hero, const FieldThing* from, const Field::Beam* beam) {
    Buttons buttons;
    const float body_y = hero.y + hero.body.y;
    const float from_y = from ? from->y + from->box_y : beam->y;
    // Away from it vertically; against a wall, stepping towards it would only meet it.
    const bool go_up = body_y >= from_y;
    buttons.up = go_up && hero.y < field_top - 2.0f;
    buttons.down = !go_up && hero.y > field_bottom + 2.0f;
    // Enemies walk left: stepping back left buys time, unless the wall is there.
    if (from && from->x + from->box_x > hero.x && hero.x > field_left + 2.0f) buttons.left = true;
    return buttons;
}

const FieldThing* nearest_card(const Field& field, const HeroView& hero, float within) {
    const FieldThing* best = nullptr;
    float best_distance = within;
    for (const FieldThing& card : field.cards) {
        const float distance = std::hypot(card.x - hero.x, card.y - hero.y);
        if (distance < best_distance) {
            best = &card;
            best_distance = distance;
        }
    }
    return best;
}

// Steps to a point, going round the target rather than through it when it lies between.
Buttons walk_to(const HeroView& hero, Point to, const FieldThing* around) {
    Buttons buttons;
    if (around && hero.x > to.x + 4.0f) {
        const float lane_gap = std::abs(hero.y - around->y);
        if (lane_gap < 22.0f && hero.x > around->x - 30.0f) {
            const float side = hero.y >= around->y ? 1.0f : -1.0f;
            const float detour_y = std::clamp(around->y + side * 24.0f, field_bottom, field_top);
            press_towards(buttons, 0.0f, detour_y - hero.y);
            if (lane_gap >= 16.0f) press_towards(buttons, to.x - hero.x, 0.0f);
            return buttons;
        }
    }
    press_towards(buttons, to.x - hero.x, to.y - hero.y);
    return buttons;
}

}  // namespace

Field read_field(const game::WaveDefenseState& stage) {
    Field field;
    const lumora::World& world = stage.world;
    const KindBoxes boxes = kind_boxes(stage.game_data);
    for (const lumora::Entity entity : stage.heroes) {
        const auto* hero = world.get<game::Hero>(entity);
        const auto* at = world.get<lumora::Position>(entity);
        if (!hero || !at || hero->state == HeroState::Downed || hero->hp < 1) continue;
        HeroView view{.entity = entity, .player = hero->player_index, .x = at->x, .y = at->y};
        view.facing = hero->facing;
        view.can_act = hero->state != HeroState::Attacking;
        view.attack_delay = hero->attack_delay;
        const std::string name(class_name(hero->hero_class));
        for (const Facing facing : all_facings) {
            view.hitboxes[static_cast<std::size_t>(facing)] = hitbox_of(
                stage.game_data.hitbox(name + "_" + std::string(game::facing_word(facing))));
        }
        view.body = box_of(stage.game_data.collision_boxes_of(name).front());
        field.heroes.push_back(view);
    }
    read_enemies(stage, boxes, field);
    world.each<game::BuffCard, lumora::Position>(
        [&](lumora::Entity e, const game::BuffCard&, const lumora::Position& at) {
            field.cards.push_back(thing_at(world, e, at, boxes.card));
        });
    field.enemies_on_field = game::active_enemy_count(stage) > stage.spawn_queue.size();
    return field;
}

std::vector<std::optional<std::size_t>> assign_targets(const Field& field) {
    std::vector<std::optional<std::size_t>> targets;
    std::vector<bool> taken(field.enemies.size(), false);
    for (const HeroView& hero : field.heroes) {
        // The enemy nearest the village first, then the one the hero is nearest to.
        const auto cost = [&](const FieldThing& e) {
            return e.x + 0.6f * std::abs(e.y - hero.y) + 0.3f * std::abs(e.x - hero.x);
        };
        std::optional<std::size_t> best;
        std::optional<std::size_t> best_taken;
        for (std::size_t i = 0; i < field.enemies.size(); ++i) {
            const FieldThing& enemy = field.enemies[i];
            if (!enemy.wanted) continue;
            auto& slot = taken[i] ? best_taken : best;
            if (!slot || cost(enemy) < cost(field.enemies[*slot])) slot = i;
        }
        if (!best) best = best_taken;
        if (best) taken[*best] = true;
        targets.push_back(best);
    }
    return targets;
}

Buttons decide(const Field& field, const HeroView& hero, const FieldThing* target) {
    if (!hero.can_act) return {};  // mid-swing the hero cannot be steered
    // A swing that lands before anything else can touch the hero goes first.
    if (target && target->attackable && !threat(field, hero, hero.attack_delay, target) &&
        !overlap(rect_of(hero, hero.body), rect_of(*target, hero.attack_delay), -1.0f)) {
        std::array<Facing, 5> order{hero.facing, Facing::Right, Facing::Up, Facing::Down,
                                    Facing::Left};
        for (const Facing facing : order) {
            if (!strikes(hero, facing, *target)) continue;
            Buttons buttons;
            if (facing != hero.facing) press_facing(buttons, facing);
            buttons.attack = true;
            return buttons;
        }
    }
    if (const FieldThing* danger = threat(field, hero, lookahead, nullptr)) {
        return escape(hero, danger, nullptr);
    }
    if (const Field::Beam* beam = beam_over(field, hero)) return escape(hero, nullptr, beam);

    const bool pressed = target && target->x < hero.x + card_time_distance;
    if (const FieldThing* card = nearest_card(field, hero, pressed ? 40.0f : 400.0f)) {
        const Rect body = rect_of(hero, hero.body);
        return walk_to(hero, {card->x + (hero.x - body.cx), card->y + (hero.y - body.cy)}, target);
    }
    if (!target) {
        const float home_y = hero.player == 0 ? 10.0f : -30.0f;
        return walk_to(hero, {-70.0f, home_y}, nullptr);
    }
    Facing facing = Facing::Right;
    const Point stand = stand_point(hero, *target, facing);
    Buttons buttons = walk_to(hero, stand, target);
    const bool arrived = !buttons.up && !buttons.down && !buttons.left && !buttons.right;
    if (arrived && hero.facing != facing) press_facing(buttons, facing);
    return buttons;
}

void AutoPlayer::play(const game::WaveDefenseState& stage, Mode mode) {
    count_hits(stage);
    if (stage.phase != game::WavePhase::Playing && stage.phase != game::WavePhase::Intermission) {
        release_all();
        return;
    }
    Field field = read_field(stage);
    if (mode == Mode::HoldLine) {
        for (FieldThing& enemy : field.enemies) enemy.wanted = enemy.wanted && enemy.x < hold_line;
    }
    const auto targets = assign_targets(field);
    std::vector<Buttons> buttons(controls_.size());
    for (std::size_t i = 0; i < field.heroes.size(); ++i) {
        const HeroView& hero = field.heroes[i];
        if (hero.player >= buttons.size()) continue;
        Buttons& mine = buttons[hero.player];
        if (mode == Mode::GiveUp) {
            press_towards(mine, field_left - hero.x, field_top - hero.y);
            continue;
        }
        if (tactic_) {
            if (const std::optional<Buttons> own = tactic_(stage, field, hero)) {
                mine = *own;
                continue;
            }
        }
        mine = decide(field, hero, targets[i] ? &field.enemies[*targets[i]] : nullptr);
    }
    // One player minds the speed: fast while the field is clear, normal once enemies are in.
    if (!field.heroes.empty() && mode != Mode::GiveUp && stage.phase == game::WavePhase::Playing) {
        const bool want_fast =
            keep_fast_ || (!field.enemies_on_field && !stage.spawn_queue.empty());
        const bool is_fast = stage.run.speed_multiplier == 3;
        const bool at_normal = stage.run.speed_multiplier == 1;
        const std::uint64_t minder = field.heroes.front().player;
        if (minder < buttons.size() && (want_fast ? !is_fast : !at_normal)) {
            buttons[minder].fast_forward = true;
        }
    }
    for (std::size_t p = 0; p < controls_.size(); ++p) controls_[p].send(buttons[p]);
}

void AutoPlayer::release_all() {
    for (PlayerControls& controls : controls_) controls.release_all();
}

std::uint64_t AutoPlayer::hits_taken() const {
    std::uint64_t hits = 0;
    for (const std::uint64_t h : hits_by_hero_) hits += h;
    return hits;
}

void AutoPlayer::count_hits(const game::WaveDefenseState& stage) {
    constexpr std::int8_t unseen = std::numeric_limits<std::int8_t>::min();
    last_hp_.resize(stage.heroes.size(), unseen);
    hits_by_hero_.resize(std::max(hits_by_hero_.size(), stage.heroes.size()), 0);
    for (std::size_t i = 0; i < stage.heroes.size(); ++i) {
        const auto* hero = stage.world.get<game::Hero>(stage.heroes[i]);
        if (!hero) continue;
        if (last_hp_[i] != unseen && hero->hp < last_hp_[i]) {
            hits_by_hero_[i] += static_cast<std::uint64_t>(last_hp_[i] - hero->hp);
        }
        last_hp_[i] = hero->hp;
    }
}

}  // namespace test_support
