/*
 * Settles how a Playing frame ends and turns the stage to its next phase. The lose check goes
 * first, and playing_frame skips the wave check once the phase has changed. A lost stage goes to
 * Falling or HeroesRest; a finished wave goes to Intermission or, when it was the last, to
 * StageCleared or BossFadeOut. The boss arrival comes later, when the fade of BossFadeOut has run
 * out.
 */
#include "states/wave_defense/stage_end.hpp"

#include <string>

#include "builders/announcements.hpp"
#include "builders/builders.hpp"
#include "components/actor.hpp"
#include "components/effect.hpp"
#include "components/enemy.hpp"
#include "components/grooble_king.hpp"
#include "content_loading.hpp"
#include "label_text.hpp"
#include "lumora/aseprite.hpp"
#include "lumora/label.hpp"

namespace game {

namespace {

void play_on_every_hero(lumora::World& world, std::string_view tag) {
    world.each<Hero, lumora::Aseprite>(
        [&](lumora::Entity, const Hero&, lumora::Aseprite& sheet) { sheet.play(tag); });
}

void play_sting(StageFrame& frame, std::string_view key) {
    clear_mixer_or_die(frame.engine, music_mixer);
    play_or_die(frame.engine, music_mixer,
                load_sound_or_die(frame.engine, frame.stage.manifest, key));
}

// The heroes fall to the flood that follows the King: the resting music, and the story goes on.
void heroes_rest(StageFrame& frame) {
    WaveDefenseState& stage = frame.stage;
    if (stage.music) (void)mixer_or_die(frame.engine, music_mixer).stop(*stage.music);
    const lumora::InstanceId rest = play_looping_or_die(
        frame.engine, music_mixer, load_sound_file_or_die(frame.engine, "heroes_rest_intro.ogg"));
    stage.rest_music = std::pair{rest, frame.engine.now()};
    play_on_every_hero(stage.world, "death");
    stage.phase = WavePhase::HeroesRest;
    stage.lose_timer = 0.0f;
    stage.fade.emplace(FadeKind::ToBlack);
}

void fall(StageFrame& frame) {
    frame.world().each<Hero>([](lumora::Entity, Hero& hero) {
        // A hero already down keeps the downed_time reached so far; only those still up, as when
        // the village falls, start from 0.
        if (hero.state == HeroState::Downed) return;
        hero.state = HeroState::Downed;
        hero.downed_time = 0.0f;
    });
    play_sting(frame, "lose_sting");
    frame.stage.phase = WavePhase::Falling;
}

// Between survival waves every downed hero gets back up with one more hit point.
void revive_downed_heroes(StageFrame& frame) {
    bool revived = false;
    frame.world().each<Hero>([&](lumora::Entity, Hero& hero) {
        if (hero.ghost || hero.hp > 0) return;
        hero.state = HeroState::Idle;
        hero.downed_time = 0.0f;
        // The sum is made as an int and capped at max_hp before it is narrowed back: a hero on 0
        // gets up with 1.
        hero.hp = static_cast<std::int8_t>(std::min<int>(hero.hp + 1, hero.max_hp));
        revived = true;
    });
    if (revived) play_sound_file(frame, "sfx/Revive.wav");
}

void stage_cleared(StageFrame& frame) {
    WaveDefenseState& stage = frame.stage;
    play_sting(frame, "victory_sting");
    // Stages count from 0, so story stages 0 and 1 end here and stage 2 goes on to the King.
    // Survival ends here whatever its stage number.
    if (stage.survival || stage.stage < 2) {
        stage.phase = WavePhase::StageCleared;
        play_on_every_hero(stage.world, "idle_down");
    } else {
        stage.phase = WavePhase::BossFadeOut;
        stage.fade.emplace(FadeKind::ToBlack);
    }
}

void announce_wave(StageFrame& frame) {
    BuildContext b = frame.builder();
    // The wave number counts from 0 and has already been raised: after the first wave it is 1 and
    // the title reads 2.
    build_wave_title(b, fill_in(label_text(frame.stage.manifest, "hud_wave_title", 0),
                                {{"{wave}", std::to_string(frame.stage.wave + 1)}}));
}

// Whatever the last wave left on the field goes before the King comes.
template <class... Swept>
void sweep_field(lumora::World& world) {
    std::vector<lumora::Entity> swept;
    (
        [&] {
            for (lumora::Entity entity : world.query<Swept>()) swept.push_back(entity);
        }(),
        ...);
    for (lumora::Entity entity : swept) {
        // An entity with two of the swept components was listed twice, so its second turn must
        // find it gone and skip it.
        if (world.contains(entity)) (void)world.despawn(entity);
    }
}

}  // namespace

void boss_arrival(StageFrame& frame) {
    WaveDefenseState& stage = frame.stage;
    stage.phase = WavePhase::BossIntro;
    ++stage.wave;
    stage.spawn_queue.clear();
    sweep_field<RollingRock, HammerSpark, Grooble, BuffCard, MagiBoss, GroobleArmorHat,
                RavenousTrap, ScorePopup, WaveLabel>(stage.world);
    stage.world.each<Hero, lumora::Position, lumora::Aseprite>(
        [](lumora::Entity, Hero& hero, lumora::Position& at, lumora::Aseprite& sheet) {
            hero.facing = Facing::Right;
            at = {0, 0};
            sheet.play("idle_right");
        });
    BuildContext b = frame.builder();
    build_grooble_king(b, {196.0f, 0.0f});
    clear_mixer_or_die(frame.engine, music_mixer);
    stage.music = play_looping_or_die(frame.engine, music_mixer,
                                      load_sound_or_die(frame.engine, stage.manifest, "boss_loop"));
}

void lose_check(StageFrame& frame) {
    // Hit points are summed over the heroes: 0 and 2 play on, 0 and 0 lose. With no hero but
    // ghosts the sum is 0 and the stage is lost too.
    int hit_points = 0;
    frame.world().each<Hero>([&](lumora::Entity, const Hero& hero) {
        if (!hero.ghost) hit_points += hero.hp;
    });
    if (hit_points != 0 && frame.stage.village_hp >= 1) return;
    if (frame.stage.king_defeated) {
        heroes_rest(frame);
    } else {
        fall(frame);
    }
}

void wave_check(StageFrame& frame) {
    WaveDefenseState& stage = frame.stage;
    // boss_arrival leaves wave one past last_wave, so this guard also keeps an empty field after
    // the King from clearing the stage again.
    if (active_enemy_count(stage) != 0 || stage.wave >= stage.last_wave) return;
    for (lumora::Entity title : stage.world.query<WaveLabel>()) (void)stage.world.despawn(title);
    stage.phase = WavePhase::Intermission;
    // Raised before the tests below, which therefore count finished waves: 3 means waves 0, 1 and
    // 2 are over.
    ++stage.wave;
    if (stage.survival && stage.wave == 10)
        frame.events.push_back(AchievementKind::SurvivalWaveTen);
    if (stage.survival) revive_downed_heroes(frame);
    if (stage.survival && (stage.wave == 3 || stage.wave == 8)) {
        bless_heroes(frame.engine, stage, true);
        BuildContext b = frame.builder();
        build_blessing_announcement(b, stage.heroes);
    }
    // stage_cleared overwrites the Intermission phase set above, and the return skips the title of
    // a wave that will not come.
    if (stage.wave >= stage.last_wave) {
        stage_cleared(frame);
        return;
    }
    announce_wave(frame);
}

}  // namespace game
