#include "support/king_tactics.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "components/enemy.hpp"
#include "components/grooble_king.hpp"

namespace test_support {

namespace {

using game::Facing;
using game::KingState;

// Closer than this to where it wants to be, a hero stops pressing; at a strike point it
// swings once this close.
constexpr float close_enough = 1.0f;
constexpr float in_place = 1.6f;

// While he is hurt, airborne, landing or screaming, the hero keeps this far from his middle.
constexpr float keep_away = 42.0f;

// The gaps between the five rows of rocks he summons (at y 60, 40, 0, -40 and -80): the
// hero positions whose body stays clear of a rock in either row beside it.
constexpr std::array<float, 3> rock_lanes{26.0f, -14.0f, -54.0f};
constexpr float lane_slack = 9.0f;  // how far from a lane's middle the body is still clear

struct Point {
    float x, y;
};

// One side to fight him from, relative to his middle: where the hero waits out the hammer's
// fall (just outside every slash area), and where it stands to strike his body with the
// hammer facing him (out of his body's reach).
struct Side {
    Point safe;
    Point strike;
    Facing facing;
};
constexpr std::array<Side, 4> sides{{
    {{-36.0f, 2.0f}, {-27.0f, 2.0f}, Facing::Right},
    {{36.0f, 2.0f}, {26.0f, 2.0f}, Facing::Left},
    {{0.0f, -31.0f}, {0.0f, -21.0f}, Facing::Up},
    {{0.0f, 36.0f}, {0.0f, 24.0f}, Facing::Down},
}};

struct KingView {
    Point at;
    KingState state;
    float swing_left;  // seconds until the hammer comes up again
};

std::optional<KingView> find_king(const game::WaveDefenseState& stage) {
    std::optional<KingView> king;
    stage.world.each<game::GroobleFinalBoss, lumora::Position>(
        [&](lumora::Entity, const game::GroobleFinalBoss& boss, const lumora::Position& at) {
            king = KingView{{at.x, at.y}, boss.state, boss.swing_time - boss.swing_elapsed};
        });
    return king;
}

// A rock still to pass the hero: it rolls left, so one right of the hero is coming.
bool rocks_coming(const game::WaveDefenseState& stage, const HeroView& hero) {
    bool coming = false;
    stage.world.each<game::RollingRock, lumora::Position>(
        [&](lumora::Entity, const game::RollingRock& rock, const lumora::Position& at) {
            if (!rock.destroyed && at.x > hero.x - 16.0f) coming = true;
        });
    return coming;
}

bool in_field(Point p) {
    return p.x >= field_left && p.x <= field_right && p.y >= field_bottom && p.y <= field_top;
}

Point clamp_to_field(Point p) {
    return {std::clamp(p.x, field_left, field_right), std::clamp(p.y, field_bottom, field_top)};
}

float distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

Point offset(Point from, Point by) {
    return {from.x + by.x, from.y + by.y};
}

// The side whose point (safe or strike) lies in the field and nearest the hero; only the left
// and right ones while the hero keeps to a lane.
const Side& nearest_side(const KingView& king, Point hero, bool strike, bool sideways) {
    const Side* best = &sides.front();
    float best_distance = std::numeric_limits<float>::max();
    for (const Side& side : sides) {
        if (sideways && side.safe.x == 0.0f) continue;
        const Point p = offset(king.at, strike ? side.strike : side.safe);
        if (!in_field(p)) continue;
        if (const float d = distance(p, hero); d < best_distance) {
            best = &side;
            best_distance = d;
        }
    }
    return *best;
}

// The nearest point in the field at the keep-away distance from him.
Point away_from(const KingView& king, Point hero) {
    Point best = clamp_to_field(hero);
    float best_distance = std::numeric_limits<float>::max();
    constexpr int directions = 16;
    for (int i = 0; i < directions; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / directions;
        const Point p{king.at.x + keep_away * std::cos(angle),
                      king.at.y + keep_away * std::sin(angle)};
        if (!in_field(p)) continue;
        if (const float d = distance(p, hero); d < best_distance) {
            best = p;
            best_distance = d;
        }
    }
    return best;
}

float nearest_lane(float y) {
    return *std::ranges::min_element(
        rock_lanes, [&](float a, float b) { return std::abs(a - y) < std::abs(b - y); });
}

Buttons walk_to(const HeroView& hero, Point to) {
    Buttons buttons;
    if (to.y - hero.y > close_enough) buttons.up = true;
    if (to.y - hero.y < -close_enough) buttons.down = true;
    if (to.x - hero.x < -close_enough) buttons.left = true;
    if (to.x - hero.x > close_enough) buttons.right = true;
    return buttons;
}

void press_facing(Buttons& buttons, Facing facing) {
    switch (facing) {
        case Facing::Up: buttons.up = true; break;
        case Facing::Down: buttons.down = true; break;
        case Facing::Left: buttons.left = true; break;
        case Facing::Right: buttons.right = true; break;
    }
}

// Steps in during his swing and strikes, as long as the hammer lands before his comes up.
Buttons strike(const KingView& king, const HeroView& hero, bool sideways) {
    const Point at{hero.x, hero.y};
    const Side& side = nearest_side(king, at, true, sideways);
    const Point spot = offset(king.at, side.strike);
    const bool there = std::abs(spot.x - at.x) <= in_place && std::abs(spot.y - at.y) <= in_place;
    if (!there) return walk_to(hero, spot);
    Buttons buttons;
    if (king.swing_left > hero.attack_delay + 0.05f) {
        if (hero.facing != side.facing) press_facing(buttons, side.facing);
        buttons.attack = true;
    }
    return buttons;
}

Point chosen_point(const KingView& king, const HeroView& hero, bool sideways) {
    const Point at{hero.x, hero.y};
    switch (king.state) {
        case KingState::WindingUp:
            return offset(king.at, nearest_side(king, at, false, sideways).safe);
        case KingState::Chasing: return at;  // he comes; the wind-up starts at the sensors
        case KingState::Sinking:
        case KingState::Rising:
        case KingState::Summoning:
            // He comes up at the right edge and sends the rocks: a lane, well left of him.
            return {std::min(at.x, 40.0f), at.y};
        case KingState::Kneeling: return at;
        default: return away_from(king, at);
    }
}

}  // namespace

std::optional<Buttons> face_the_king(const game::WaveDefenseState& stage, const Field&,
                                     const HeroView& hero) {
    const std::optional<KingView> king = find_king(stage);
    if (!king) return std::nullopt;
    if (!hero.can_act) return Buttons{};  // mid-swing the hero cannot be steered
    const bool rocks = rocks_coming(stage, hero) || king->state == KingState::Sinking ||
                       king->state == KingState::Rising || king->state == KingState::Summoning;
    if (king->state == KingState::Swinging) return strike(*king, hero, rocks);
    Point to = chosen_point(*king, hero, rocks);
    if (rocks) {
        // Only along the lane: the rows leave no gap elsewhere.
        const float lane = nearest_lane(hero.y);
        to.y = std::clamp(to.y, lane - lane_slack, lane + lane_slack);
        if (std::abs(hero.y - lane) > lane_slack) to.y = lane;
    }
    return walk_to(hero, clamp_to_field(to));
}

}  // namespace test_support
