#pragma once
// A player that plays the stage as a decent human would, from what the screen shows: each
// frame it reads the stage's world (heroes, enemies, cards, hit points) and answers with the
// buttons each hero's player holds, sent as real input through PlayerControls. It never
// writes to the game: whatever it achieves, it achieves by the rules.
//
// The play, per hero: keep out of every enemy's reach and out of a magi's beam; take the
// most urgent enemy not already taken by the other hero (the one nearest the village),
// step to where the hammer will meet it and swing in time; pick up cards when nothing is
// pressing; and when the field is clear, fast-forward the next enemies in.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "components/actor.hpp"
#include "lumora/entity.hpp"
#include "stage/wave_defense_state.hpp"
#include "support/player_controls.hpp"

namespace test_support {

// The open field a hero's body may stand in (the walls' inner faces, less its body).
inline constexpr float field_left = -83.0f;
inline constexpr float field_right = 118.0f;
inline constexpr float field_bottom = -78.0f;
inline constexpr float field_top = 68.0f;

// A box relative to its owner's position: centre offset and half-extents.
struct Box {
    float x = 0.0f, y = 0.0f, half_w = 0.0f, half_h = 0.0f;
};

// What the player knows of one thing on the field.
struct FieldThing {
    lumora::Entity entity;
    float x = 0.0f;
    float y = 0.0f;
    float vx = 0.0f;  // units per second
    float vy = 0.0f;
    // The thing's collider relative to its position, half-extents.
    float box_x = 0.0f, box_y = 0.0f, half_w = 0.0f, half_h = 0.0f;
    bool wanted = false;      // worth going after: it keeps the wave going
    bool attackable = false;  // a swing now would hurt it
    bool harmful = false;     // touching it hurts
};

// A hero as the player sees it.
struct HeroView {
    lumora::Entity entity;
    std::uint64_t player = 0;
    float x = 0.0f;
    float y = 0.0f;
    game::Facing facing = game::Facing::Down;
    bool can_act = false;           // not attacking and not down
    float attack_delay = 0.2f;      // seconds from the press to the hit box switching on
    std::array<Box, 4> hitboxes{};  // by facing: up, down, left, right
    Box body{};
};

// The field as one frame shows it.
struct Field {
    std::vector<HeroView> heroes;  // the stage's heroes, in pick order, not downed
    std::vector<FieldThing> enemies;
    std::vector<FieldThing> cards;
    // Magi beams, charging or firing: the band of y they sweep and the x they reach up to.
    struct Beam {
        float y = 0.0f;
        float x_end = 0.0f;
    };
    std::vector<Beam> beams;
    bool enemies_on_field = false;  // anything that keeps the wave going is on the field
};

// Reads the field from the stage's world.
Field read_field(const game::WaveDefenseState& stage);

// What one hero does this frame, given the field and the enemy it has taken (if any).
Buttons decide(const Field& field, const HeroView& hero, const FieldThing* target);

// The enemy each hero takes, by index into field.enemies, in the order of field.heroes.
std::vector<std::optional<std::size_t>> assign_targets(const Field& field);

class AutoPlayer {
public:
    // One controls per player, in player order.
    explicit AutoPlayer(std::vector<PlayerControls> controls) : controls_(std::move(controls)) {}

    enum class Mode : std::uint8_t {
        Defend,  // play to win
        GiveUp,  // stand in the top-left corner and let the wave through
        // Meet only the enemies that have come within hold_line of the village: the field
        // fills up (a benchmark's crowd) while the village stays safe.
        HoldLine,
    };
    static constexpr float hold_line = -30.0f;

    // Looks at the stage after the last frame and sends the presses for the next one.
    void play(const game::WaveDefenseState& stage, Mode mode = Mode::Defend);
    // Keeps the waves at triple speed whatever is on the field (a benchmark's crowd); by
    // default the player speeds up only while the field is clear.
    void keep_fast(bool on) { keep_fast_ = on; }
    // Lets go of everything (leaving the stage, pausing).
    void release_all();

    // A foe the general play does not know (a boss) gets a tactic of its own: asked first
    // for each hero, and no answer leaves that hero to the general play.
    using Tactic = std::function<std::optional<Buttons>(const game::WaveDefenseState& stage,
                                                        const Field& field, const HeroView& hero)>;
    void use_tactic(Tactic tactic) { tactic_ = std::move(tactic); }

    // Hit points the heroes lost, counted from frame to frame: in all, and by hero.
    std::uint64_t hits_taken() const;
    const std::vector<std::uint64_t>& hits_by_hero() const { return hits_by_hero_; }

private:
    void count_hits(const game::WaveDefenseState& stage);

    std::vector<PlayerControls> controls_;
    std::vector<std::int8_t> last_hp_;
    std::vector<std::uint64_t> hits_by_hero_;
    bool keep_fast_ = false;
    Tactic tactic_;
};

}  // namespace test_support
