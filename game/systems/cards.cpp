// Reads the contact lists the last physics step left (heroes on cards, enemies in traps) and
// the stage's heroes and village; writes hit points, buffs and the village's health, builds
// traps, clones and effects, and raises popper events for the frame's hand-over. The enemy
// step after it removes what a bomb or a trap felled, with their score.

#include "systems/cards.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "builders/builders.hpp"
#include "components/enemy.hpp"
#include "components/hero.hpp"
#include "lumora/aseprite.hpp"
#include "systems/contacts.hpp"
#include "systems/damage.hpp"

namespace game {

namespace {

// What picking up a card of each kind sounds like and scores.
struct CardRule {
    // Either a name for play_sound or a path for play_sound_file; sound_by_path says which.
    std::string_view sound;
    bool sound_by_path;
    std::uint32_t score;
};

// Indexed by the numeric value of CardKind, so the rows must keep the enum's order. A row too few
// would still compile and leave the last kind with no sound and no score.
constexpr std::array<CardRule, card_kind_count> card_rules{{
    {"heal", false, 500},
    {"powerup", false, 500},
    {"sfx/bomb_effect.wav", true, 500},
    {"sfx/ScoreMultiplierCard.wav", true, 500},
    {"sfx/time_effect.wav", true, 500},
    {"sfx/party_popper_effect.wav", true, 2000},
    {"sfx/Revive.wav", true, 500},
    {"sfx/Repair.wav", true, 500},
    {"powerup", false, 500},
    {"powerup", false, 500},
}};

const CardRule& rule_of(CardKind kind) {
    return card_rules.at(static_cast<std::size_t>(kind));
}

// Used for both the multiplier and its effect on the hero, so the two run for the same time.
constexpr float buff_score_seconds = 5.0f;
constexpr float slow_seconds = 4.0f;
constexpr float card_blink_after = 3.0f;
constexpr float card_blink_seconds = 3.0f;
constexpr float ghost_clone_distance = 15.0f;

// A copy of the card taken while ageing, so that pick-up can change the world without iterating
// over the cards' components.
struct LyingCard {
    lumora::Entity entity;
    BuffCard card;
    lumora::Position at;
};

struct Picked {
    lumora::Entity card;
    CardKind kind;
    lumora::Position at;
    lumora::Entity picker;
    std::uint64_t player;
};

struct Listed {
    lumora::Entity entity;
    float factor;  // the time card's slowing, the bonus card's multiplier
};

// What one frame's pick-ups ask for. The list named picked holds every card taken, for scoring and
// removal; the others hold only the effects that wait until all cards have been looked at.
struct PickupQueues {
    std::vector<Picked> picked;
    std::vector<Picked> revives;
    std::vector<Picked> traps;
    std::vector<Picked> clones;
    std::vector<Picked> poppers;
    std::vector<Listed> bonus;
    std::vector<Listed> slowed;
    std::vector<std::pair<lumora::Entity, std::uint64_t>> bombed;  // enemy, player
};

// Ages every card; one lying for 3 s starts blinking and goes 3 s later.
std::vector<LyingCard> age_cards(StageFrame& frame) {
    lumora::World& world = frame.world();
    std::vector<LyingCard> cards;
    std::vector<lumora::Entity> blinking;
    world.each<BuffCard, lumora::Position>(
        [&](lumora::Entity entity, BuffCard& card, const lumora::Position& at) {
            card.elapsed += frame.delta;
            // The lifetime doubles as the mark that blinking has begun. Without this check the
            // card would be given a new 3 s lifetime each frame.
            if (card.elapsed >= card_blink_after && !world.has<EntityLifetime>(entity)) {
                blinking.push_back(entity);
            }
            cards.push_back({entity, card, at});
        });
    // Components are added after the loop, so the set of entities being iterated does not change
    // under it. A blinking card is still in the returned list and can be picked up.
    for (lumora::Entity card : blinking) {
        (void)world.insert(card, EntityLifetime{.lifetime = card_blink_seconds});
        (void)world.insert(card, VisibilityFlasher{.interval = 0.4f, .duration = 10000.0f});
    }
    return cards;
}

// The first hero touching the card, if any.
std::optional<lumora::Entity> picker_of(const lumora::World& world, lumora::Entity card) {
    for (lumora::Entity other : contacts_of(world, card)) {
        if (world.has<Hero>(other)) return other;
    }
    return std::nullopt;
}

// Adds one hit point, up to the hero's maximum, and puts a downed hero back on their feet. The sum
// is done in int before it is narrowed again.
void heal(Hero& hero) {
    if (hero.state == HeroState::Downed) {
        hero.state = HeroState::Idle;
        hero.downed_time = 0.0f;
    }
    hero.hp = static_cast<std::int8_t>(std::min<int>(hero.hp + 1, hero.max_hp));
}

// The player's own first hurt hero; if all of theirs are full, another player's.
void heal_for(lumora::World& world, std::uint64_t player) {
    Hero* own = nullptr;
    Hero* other = nullptr;
    bool has_own = false;
    world.each<Hero>([&](lumora::Entity, Hero& hero) {
        if (hero.ghost) return;
        // Ghosts have already been left out, so a clone neither receives the heart nor counts as
        // the player's own hero.
        const bool hurt = hero.hp < static_cast<int>(hero.max_hp);
        if (hero.player_index == player) {
            has_own = true;
            if (hurt && !own) own = &hero;
        } else if (hurt && !other) {
            other = &hero;
        }
    });
    // Another player's hero is healed only if the picker's player has a hero of their own in the
    // world and none of those is hurt. With nobody hurt, the heart changes no hit points but still
    // scores.
    if (own) {
        heal(*own);
    } else if (has_own && other) {
        heal(*other);
    }
}

// Serves the bomb and time cards, which reach every enemy on the field wherever the card lay. Time
// also lists dead Groobles, while the bomb passes over them. Enemies are only listed here;
// apply_listed acts on them.
void list_enemies(lumora::World& world, PickupQueues& queues, const Picked& picked,
                  const BuffCard& card) {
    world.each<Grooble>([&](lumora::Entity entity, const Grooble& grooble) {
        if (picked.kind == CardKind::Time) {
            queues.slowed.push_back({entity, card.param_a});
        } else if (grooble.state != GroobleState::Dead) {
            queues.bombed.emplace_back(entity, picked.player);
        }
    });
    world.each<Mungus>([&](lumora::Entity entity, const Mungus&) {
        if (picked.kind == CardKind::Time) {
            queues.slowed.push_back({entity, card.param_a});
        } else {
            queues.bombed.emplace_back(entity, picked.player);
        }
    });
}

// Healing, speed and repair take hold at once; the rest are listed for after the loop.
void take_effect(StageFrame& frame, const LyingCard& lying, const Picked& picked,
                 PickupQueues& queues) {
    lumora::World& world = frame.world();
    switch (picked.kind) {
        case CardKind::Heart: heal_for(world, picked.player); break;
        // For a speed card param_a is the factor and param_b the duration; the roll sets 1.3 and
        // 10 s.
        case CardKind::Speed: {
            (void)world.insert(picked.picker, SpeedMultiplier{.factor = lying.card.param_a,
                                                              .duration = lying.card.param_b});
            BuildContext b = frame.builder();
            build_kickup_effect(b, picked.picker);
            break;
        }
        case CardKind::Bomb:
        case CardKind::Time: list_enemies(world, queues, picked, lying.card); break;
        case CardKind::BonusScore:
            queues.bonus.push_back({picked.picker, lying.card.param_a});
            break;
        case CardKind::PartyPopper: queues.poppers.push_back(picked); break;
        case CardKind::Revive: queues.revives.push_back(picked); break;
        case CardKind::RepairVillage:
            // A full village gains nothing, but the card is still used up and scored.
            if (frame.stage.village_hp < WaveDefenseState::village_full_hp)
                ++frame.stage.village_hp;
            break;
        case CardKind::GhostClone: queues.clones.push_back(picked); break;
        case CardKind::RavenousTrap: queues.traps.push_back(picked); break;
    }
}

// Handles the cards one after another, so an immediate effect is seen by the next card: two hearts
// in one frame heal twice, and the second looks again for who is hurt.
PickupQueues pick_up(StageFrame& frame, const std::vector<LyingCard>& cards) {
    lumora::World& world = frame.world();
    PickupQueues queues;
    for (const LyingCard& lying : cards) {
        const std::optional<lumora::Entity> picker = picker_of(world, lying.entity);
        if (!picker) continue;
        // picker_of returns only entities that have a Hero, which is why the pointer is used
        // without a check.
        const Picked picked{lying.entity, lying.card.kind, lying.at, *picker,
                            world.get<Hero>(*picker)->player_index};
        queues.picked.push_back(picked);
        take_effect(frame, lying, picked, queues);
    }
    return queues;
}

// Raises one hero per call, the first in list order below 1 hit point, so two revive cards can
// raise two heroes. Hearts have already taken effect by now, so a hero one of them lifted to 1 is
// passed over. With nobody down it does nothing.
void revive(lumora::World& world, const std::vector<lumora::Entity>& heroes) {
    for (lumora::Entity entity : heroes) {
        Hero* hero = world.get<Hero>(entity);
        if (!hero || hero->hp >= 1) continue;
        hero->hp = 3;
        hero->state = HeroState::Idle;
        return;
    }
}

// Gives the point 15 units along the hero's facing: a step of (1, 0) from x = 40 gives x = 55. The
// caller must have checked that the entity has a Hero.
lumora::Position in_front_of(const lumora::World& world, lumora::Entity hero) {
    const lumora::Position at = *world.get<lumora::Position>(hero);
    const FacingStep step = facing_step(world.get<Hero>(hero)->facing);
    return {at.x + step.x * ghost_clone_distance, at.y + step.y * ghost_clone_distance};
}

// What the loop listed, in the rules' order.
void apply_listed(StageFrame& frame, const PickupQueues& queues) {
    lumora::World& world = frame.world();
    BuildContext b = frame.builder();
    for (std::size_t i = 0; i < queues.revives.size(); ++i) revive(world, frame.stage.heroes);
    for (const Picked& card : queues.traps) build_ravenous_trap(b, card.at, card.player);
    for (const Picked& card : queues.clones) {
        // The picker was recorded earlier in the frame, so it is checked again before its facing
        // and position are read.
        if (world.has<Hero>(card.picker)) {
            build_ghost_clone(b, card.picker, in_front_of(world, card.picker));
        }
    }
    // Each popper raises its own event, so two taken in one frame are reported twice.
    for (const Picked& card : queues.poppers) {
        frame.events.push_back(AchievementKind::PopperCollector);
        build_party_pop_effect(b, card.at);
    }
    for (const Listed& picker : queues.bonus) {
        if (!world.has<Hero>(picker.entity)) continue;
        (void)world.insert(picker.entity, ScoreMultiplier{.factor = picker.factor,
                                                          .duration = buff_score_seconds});
        build_score_multiplier_effect(b, picker.entity, buff_score_seconds);
    }
    // Slowing comes before the bombs, so an enemy listed by both cards is slowed first and then
    // struck. The factor is the card's param_a, 0.5 as rolled, and lasts 4 s.
    for (const Listed& enemy : queues.slowed) {
        if (!world.contains(enemy.entity)) continue;
        (void)world.insert(enemy.entity,
                           SpeedMultiplier{.factor = enemy.factor, .duration = slow_seconds});
        build_time_card_effect(b, enemy.entity, slow_seconds);
    }
    for (const auto& [enemy, player] : queues.bombed) {
        // An enemy without a position is skipped entirely, strike included. The position is copied
        // before the strike, so the effect is placed from a value rather than from a pointer into
        // a world that has since changed.
        const lumora::Position* at = world.get<lumora::Position>(enemy);
        if (!at) continue;
        const lumora::Position where = *at;
        strike_with_bomb(world, enemy, player);
        build_bomb_effect(b, where);
    }
}

// Every picked card scores for its picker and goes; each kind of sound plays once.
void score_picked(StageFrame& frame, const std::vector<Picked>& picked) {
    BuildContext b = frame.builder();
    std::vector<std::string_view> sounds;
    for (const Picked& card : picked) {
        const CardRule& rule = rule_of(card.kind);
        // The popup shows what award_score returns, not the figure from the rule table.
        const std::uint32_t points = award_score(frame.stage, rule.score, card.player);
        build_score_popup(b, points, card.at);
        (void)frame.world().despawn(card.card);
        // Compares the sound rather than the card kind: speed, clone and trap cards share one, so
        // taking all three in a frame plays it once. The check stands after scoring and removal,
        // so skipping the sound skips neither.
        if (std::ranges::find(sounds, rule.sound) != sounds.end()) continue;
        sounds.push_back(rule.sound);
        if (rule.sound_by_path) {
            play_sound_file(frame, rule.sound);
        } else {
            play_sound(frame, rule.sound);
        }
    }
}

}  // namespace

// The order matters: ageing makes the copies that pick-up reads, pick-up fills the queues, and the
// listed effects are applied before the cards are scored and despawned.
void card_step(StageFrame& frame) {
    const std::vector<LyingCard> cards = age_cards(frame);
    const PickupQueues queues = pick_up(frame, cards);
    apply_listed(frame, queues);
    score_picked(frame, queues.picked);
}

void trap_step(StageFrame& frame) {
    lumora::World& world = frame.world();
    std::vector<lumora::Entity> bitten;
    world.each<RavenousTrap, lumora::Aseprite>(
        [&](lumora::Entity entity, RavenousTrap& trap, lumora::Aseprite& sheet) {
            if (trap.snapped) return;
            bool bit = false;
            for (lumora::Entity other : contacts_of(world, entity)) {
                // The strike stands to the left of the || so that it runs for every contact. The
                // other way round, the first bite would short-circuit the rest and only one enemy
                // would be bitten.
                bit = strike_with_bite(world, other, trap.owner) || bit;
            }
            // A trap whose contacts gave no bite stays set and tries again next frame.
            if (!bit) return;
            sheet.play("snap");
            trap.snapped = true;
            bitten.push_back(entity);
        });
    if (bitten.empty()) return;
    // Snapped traps stay for half a second so the snap can be seen. The lifetimes are added after
    // the loop, and one sound serves all the traps that snapped this frame.
    for (lumora::Entity trap : bitten) {
        (void)world.insert(trap, EntityLifetime{.lifetime = 0.5f});
    }
    play_sound_file(frame, "sfx/ravenous_trap_bite.wav");
}

}  // namespace game
