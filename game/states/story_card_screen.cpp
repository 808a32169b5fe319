#include "states/story_card_screen.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "content_loading.hpp"
#include "input_checks.hpp"
#include "lumora/label.hpp"
#include "presentation.hpp"
#include "ui/hold_ring.hpp"
#include "widgets/screen_painter.hpp"

namespace game {

namespace {

constexpr std::array<std::string_view, 6> chapter_sets{
    "brave_first_step", "blessing",        "dawnbringer",
    "fall_of_the_hero", "fronvale_frozen", "reincarnation_of_the_hero",
};

constexpr float card_time = 2.1f;  // a picture stays this long before its text or the next card
constexpr float seconds_per_character = 0.1f;
constexpr float fade_out_time = 1.6f;
constexpr float default_scroll_speed = 30.0f;  // pixels per second
// A pan closer than this on both axes is done: the camera is put on its end.
constexpr float pan_snap_distance = 3.0f;
constexpr float credits_speed = 30.0f;  // pixels per second the camera sinks
// By then the last name has left the top of the screen.
constexpr float credits_end_y = -620.0f;
constexpr std::uint8_t credits_dim_alpha = 170;
// The skip ring, in the top right corner, away from the lines at the bottom.
constexpr lumora::Position skip_ring_at{240, 224};
constexpr float skip_ring_delay = 0.15f;  // seconds held before the ring shows

// The text box at the bottom of the screen, placed from the camera, with room for three lines
// of the label. Its top is level with the top of the label's first line (6 px above where a
// box centred on the bottom edge would end), so capitals and accents stay on black.
constexpr lumora::Position text_box_at{0, -114};
constexpr std::uint32_t text_box_width = 400;
constexpr std::uint32_t text_box_height = 80;
constexpr lumora::Position text_label_at{-16, -74};
constexpr float text_wrap_width = 220.0f;
constexpr std::uint16_t text_size = 11;
constexpr lumora::Position text_cursor_at{96, -104};
constexpr float text_box_z = 500.0f;

// Pictures come in, and the screen goes black, in a few steps rather than smoothly.
std::uint8_t stepped_alpha(float seconds) {
    if (seconds < 0.32f) return 0;
    if (seconds < 0.64f) return 75;
    if (seconds < 0.96f) return 150;
    if (seconds < 1.28f) return 200;
    return 255;
}

std::int64_t character_count(std::string_view text) {
    std::int64_t count = 0;
    for (const char byte : text) {
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++count;
    }
    return count;
}

PreparedActor prepare(lumora::EngineHandle& handle, const StoryCardActor& actor) {
    PreparedActor prepared{.picture = TextOnlyActor{},
                           .position = actor.position,
                           .camera_scroll = actor.camera_scroll,
                           .label_key = actor.textlines_name};
    if (const auto* still = std::get_if<StaticActor>(&actor.actor_type)) {
        prepared.picture =
            lumora::Sprite{.texture = load_texture_file_or_die(handle, still->image_path)};
    } else if (const auto* animated = std::get_if<AnimatedActor>(&actor.actor_type)) {
        prepared.picture =
            PreparedAnimation{.sheet = load_aseprite_files_or_die(handle, animated->image_path,
                                                                  animated->animation_path),
                              .tag = animated->animation_name,
                              .looping = animated->is_looping};
    }
    return prepared;
}

void despawn_if_there(lumora::World& world, lumora::Entity entity) {
    if (world.contains(entity)) (void)world.despawn(entity);
}

lumora::Position camera_position(const lumora::World& world) {
    std::optional<lumora::Position> found;
    world.each<lumora::Camera, lumora::Position>(
        [&](lumora::Entity, const lumora::Camera&, const lumora::Position& at) {
            if (!found) found = at;
        });
    return found.value_or(lumora::Position{});
}

lumora::Position offset_by(lumora::Position origin, lumora::Position offset) {
    return {origin.x + offset.x, origin.y + offset.y};
}

void close_text_box(StoryCardState& story) {
    despawn_if_there(story.world, story.text_box);
    despawn_if_there(story.world, story.text_label);
}

void open_text_box(lumora::EngineHandle& handle, StoryCardState& story) {
    const lumora::Position origin = camera_position(story.world);
    close_text_box(story);
    despawn_if_there(story.world, story.text_cursor);
    story.text_box = story.world.spawn_with(offset_by(origin, text_box_at),
                                            lumora::ColorRect{.width = text_box_width,
                                                              .height = text_box_height,
                                                              .z_index = text_box_z,
                                                              .color = lumora::black});
    lumora::Label label({}, load_font_or_die(handle, story.resources, "chocolate_mono", text_size),
                        text_size);
    label.max_width = text_wrap_width;
    label.z_index = text_box_z + 1.0f;
    label.visible_characters = 0;
    story.text_label = story.world.spawn_with(std::move(label), offset_by(origin, text_label_at));
    story.text_cursor = story.world.spawn_with(
        lumora::Sprite{.texture = load_sprite_or_die(handle, story.resources, "cursor"),
                       .z_index = text_box_z + 2.0f,
                       .visible = false},
        offset_by(origin, text_cursor_at));
}

void show_next_line(StoryCardState& story) {
    if (lumora::Label* label = story.world.get<lumora::Label>(story.text_label)) {
        label->text = std::move(story.text_lines.front());
        label->visible_characters = 0;
    }
    story.text_lines.pop_front();
    story.text_timer = 0.0f;
}

void finish_set(lumora::EngineHandle& handle, StoryCardState& story) {
    close_text_box(story);
    if (story.chapter == last_story_chapter) {
        story.phase = StoryPhase::Credits;
        // The last picture stays under the roll, dimmed so the white names read over its
        // clouds and meadow.
        story.world.spawn_with(camera_position(story.world),
                               lumora::ColorRect{.width = 500,
                                                 .height = 500,
                                                 .z_index = text_box_z,
                                                 .color = {0, 0, 0, credits_dim_alpha}});
        story.credits = open_credits(handle, story.resources);
    } else {
        story.phase = StoryPhase::FadingOut;
    }
}

void show_next_actor(lumora::EngineHandle& handle, StoryCardState& story);

// The current line is done: the actor's next line, else the next actor, else the end.
void move_on(lumora::EngineHandle& handle, StoryCardState& story) {
    if (!story.text_lines.empty()) {
        show_next_line(story);
    } else if (!story.queue.empty()) {
        show_next_actor(handle, story);
    } else {
        finish_set(handle, story);
    }
}

// Once the picture is in: the pan first if the actor has one, then its lines; an actor with
// neither gives way to the next at once.
void begin_text(lumora::EngineHandle& handle, StoryCardState& story) {
    if (story.scroll) {
        story.phase = StoryPhase::Text;
    } else if (!story.text_lines.empty()) {
        open_text_box(handle, story);
        show_next_line(story);
        story.phase = StoryPhase::Text;
    } else {
        move_on(handle, story);
    }
}

void show_next_actor(lumora::EngineHandle& handle, StoryCardState& story) {
    PreparedActor actor = std::move(story.queue.front());
    story.queue.pop_front();
    story.phase = StoryPhase::Showing;
    story.card_timer = 0.0f;
    close_text_box(story);
    story.picture_z += 1.0f;

    const lumora::Position at{actor.position.x, actor.position.y};
    story.current_picture.reset();
    if (auto* sprite = std::get_if<lumora::Sprite>(&actor.picture)) {
        sprite->z_index = story.picture_z;
        sprite->color.a = stepped_alpha(0.0f);
        story.current_picture = story.world.spawn_with(std::move(*sprite), at);
    } else if (auto* animation = std::get_if<PreparedAnimation>(&actor.picture)) {
        if (animation->looping) {
            animation->sheet.play_and_loop(animation->tag);
        } else {
            animation->sheet.play(animation->tag);
        }
        animation->sheet.z_index = story.picture_z;
        story.current_picture = story.world.spawn_with(std::move(animation->sheet), at);
    }
    story.scroll = actor.camera_scroll;
    story.text_lines.clear();
    if (actor.label_key) {
        for (std::string& line : story.resources.label(*actor.label_key)) {
            story.text_lines.push_back(std::move(line));
        }
    }
    if (!story.current_picture) begin_text(handle, story);
}

// The resting music takes over from the handed one once its introduction has played out;
// measured on the engine's clock, since the introduction started on the stage before.
void switch_delayed_music(lumora::EngineHandle& handle, StoryCardState& story) {
    if (!story.delayed_music) return;
    const auto [handed, started] = *story.delayed_music;
    if (handle.now() - started < rest_music_delay) return;
    const lumora::SoundKey rest = load_sound_file_or_die(handle, rest_music_file);
    if (auto stopped = mixer_or_die(handle, music_mixer).stop(handed); !stopped) {
        lumora::fatal("Unable to stop the music", stopped.error());
    }
    play_looping_or_die(handle, music_mixer, rest);
    story.delayed_music.reset();
}

void update_showing(lumora::EngineHandle& handle, StoryCardState& story, float delta) {
    story.card_timer += delta;
    if (story.current_picture) {
        // A sheet is always shown whole; only still pictures fade in.
        if (auto* sprite = story.world.get<lumora::Sprite>(*story.current_picture)) {
            sprite->color.a = stepped_alpha(story.card_timer);
        }
    }
    // By the card time every picture is fully in.
    if (story.card_timer >= card_time) begin_text(handle, story);
}

// Moves the camera towards the pan's end (the screen never has more than one); true once it
// is there.
bool pan_camera(StoryCardState& story, float delta) {
    const CameraScroll& scroll = *story.scroll;
    if (story.world.query<lumora::Camera>().empty()) {
        const lumora::Vec2 start = scroll.start_pos.value_or(lumora::Vec2{});
        story.world.spawn_with(lumora::Position{start.x, start.y},
                               lumora::Camera{.is_active = true});
    }
    const float step = delta * scroll.scroll_speed.value_or(default_scroll_speed);
    bool arrived = true;
    story.world.each<lumora::Camera, lumora::Position>(
        [&](lumora::Entity, const lumora::Camera&, lumora::Position& at) {
            lumora::Vec2 exact = story.pan_position.value_or(lumora::Vec2{at.x, at.y});
            const lumora::Vec2 end = scroll.end_pos.value_or(exact);
            const float dx = end.x - exact.x;
            const float dy = end.y - exact.y;
            const float distance = std::hypot(dx, dy);
            if (distance > 0.0f) {
                // Never past the end, so a long frame cannot make the camera overshoot.
                const float moved = std::min(step, distance);
                exact.x += dx / distance * moved;
                exact.y += dy / distance * moved;
            }
            if (std::abs(end.x - exact.x) <= pan_snap_distance &&
                std::abs(end.y - exact.y) <= pan_snap_distance) {
                at = {end.x, end.y};
                story.pan_position.reset();
            } else {
                at = {std::round(exact.x), std::round(exact.y)};
                story.pan_position = exact;
                arrived = false;
            }
        });
    return arrived;
}

bool advance_pressed(const lumora::InputSnapshot& input, const Bindings& bindings) {
    const PlayerInput player(input, bindings, 0);
    return player.pressed(Check::Start) || player.pressed(Check::Confirm) ||
           input.key_pressed(lumora::Key::Enter) ||
           input.gamepad_pressed(0, lumora::GamepadButton::Start);
}

bool advance_held(const lumora::InputSnapshot& input, const Bindings& bindings) {
    const PlayerInput player(input, bindings, 0);
    return player.held(Check::Start) || player.held(Check::Confirm) ||
           input.key_held(lumora::Key::Enter) ||
           input.gamepad_held(0, lumora::GamepadButton::Start);
}

// Only a hold that began on these cards counts: a key still down from the menu skips nothing.
void track_skip_hold(StoryCardState& story, const lumora::InputSnapshot& input,
                     const Bindings& bindings, float delta) {
    if (advance_pressed(input, bindings)) {
        story.skip_hold = 0.0f;
    } else if (story.skip_hold && advance_held(input, bindings)) {
        *story.skip_hold += delta;
    } else {
        story.skip_hold.reset();
    }
}

// The rest of the chapter goes unread: its last card gives way to the fade, or to the credits.
void skip_chapter(lumora::EngineHandle& handle, StoryCardState& story) {
    story.skip_hold.reset();
    story.queue.clear();
    story.text_lines.clear();
    story.scroll.reset();
    despawn_if_there(story.world, story.text_cursor);
    finish_set(handle, story);
}

void update_text(lumora::EngineHandle& handle, StoryCardState& story,
                 const lumora::InputSnapshot& input, const Bindings& bindings, float delta) {
    if (story.scroll) {
        story.scroll->delay -= delta;
        if (story.scroll->delay > 0.0f || !pan_camera(story, delta)) return;
        story.scroll.reset();
        if (story.text_lines.empty()) return move_on(handle, story);
        open_text_box(handle, story);
        return show_next_line(story);
    }

    story.text_timer += delta;
    const bool advance = advance_pressed(input, bindings);
    lumora::Label* label = story.world.get<lumora::Label>(story.text_label);
    if (!label) return;
    const std::int64_t length = character_count(label->text);
    const auto fully_shown = [&] {
        return label->visible_characters < 0 || label->visible_characters >= length;
    };
    if (advance && !fully_shown()) {
        label->visible_characters = length;
        play_optional_sound_key(handle, story.resources, "menu_accept");
        return;
    }
    bool typed = false;
    while (story.text_timer >= seconds_per_character) {
        story.text_timer -= seconds_per_character;
        if (!fully_shown()) {
            ++label->visible_characters;
            typed = true;
        }
    }
    if (fully_shown()) {
        auto* cursor = story.world.get<lumora::Sprite>(story.text_cursor);
        if (cursor) cursor->visible = true;
        if (advance) {
            if (cursor) cursor->visible = false;
            play_optional_sound_key(handle, story.resources, "menu_accept");
            return move_on(handle, story);
        }
    }
    if (typed && story.text_sound) play_or_die(handle, effects_mixer, *story.text_sound);
}

ScreenChange chapter_over(const StoryCardState& story) {
    if (story.chapter == last_story_chapter) return screen_change::MainMenu{.restart_music = true};
    if (story.chapter < story_stage_count) {
        return screen_change::WaveDefense{
            .start_music = false,
            .survival = false,
            .stage = story.chapter,
            .players = {PlayerPick{.hero = HeroKind::Sowmire, .skin = SkinKind::Default}},
            .carried_music = story.set_music,
            .carries_run = true};
    }
    // A resting music not yet switched (its chapter skipped early) is switched in the next one.
    return screen_change::StoryCard{.chapter = story.chapter + 1,
                                    .delayed_music = story.delayed_music};
}

}  // namespace

std::string_view story_card_set_name(std::uint64_t chapter) {
    return chapter < chapter_sets.size() ? chapter_sets[chapter] : chapter_sets.front();
}

void enter_story_card(lumora::EngineHandle& handle, StoryCardState& story,
                      const ResourceManifest& resources, std::uint64_t chapter,
                      std::optional<std::pair<lumora::InstanceId, double>> delayed_music) {
    story.resources = resources;
    story.world = lumora::World();
    story.text_box = story.world.spawn();
    story.text_label = story.world.spawn();
    story.text_cursor = story.world.spawn();
    story.text_timer = story.fade_timer = story.card_timer = 0.0f;
    story.current_picture.reset();
    story.picture_z = 0.0f;
    story.scroll.reset();
    story.pan_position.reset();
    story.phase = StoryPhase::Showing;
    story.chapter = chapter;
    story.delayed_music = delayed_music;
    story.set_music.reset();
    story.credits.reset();
    story.text_lines.clear();
    story.queue.clear();
    story.skip_hold.reset();

    story.text_sound = load_sound_or_die(handle, story.resources, "story_card_text_sound");
    const StoryCardSet set = story.resources.story_card_set(story_card_set_name(chapter));
    for (const StoryCardActor& actor : set.stack) story.queue.push_back(prepare(handle, actor));
    if (set.bgm) {
        // The chapter's own music replaces whatever still plays: the sting of the stage just
        // won, or the menu's loop.
        clear_mixer_or_die(handle, music_mixer);
        story.set_music = play_looping_or_die(handle, music_mixer,
                                              load_sound_or_die(handle, story.resources, *set.bgm));
    }
    // An empty set ends at once.
    move_on(handle, story);
}

ScreenChange update_story_card(lumora::EngineHandle& handle, StoryCardState& story,
                               const Bindings& bindings) {
    const lumora::InputSnapshot input = handle.input();
    return run_story_card_frame(handle, story, input, bindings, handle.delta());
}

ScreenChange run_story_card_frame(lumora::EngineHandle& handle, StoryCardState& story,
                                  const lumora::InputSnapshot& input, const Bindings& bindings,
                                  float delta) {
    lumora::update_all_aseprites(story.world, delta);
    switch_delayed_music(handle, story);
    const bool reading = story.phase == StoryPhase::Showing || story.phase == StoryPhase::Text;
    if (reading) track_skip_hold(story, input, bindings, delta);
    if (reading && story.skip_hold >= story_skip_hold_time) {
        skip_chapter(handle, story);
        return screen_change::Stay{};
    }
    switch (story.phase) {
        case StoryPhase::Showing: update_showing(handle, story, delta); break;
        case StoryPhase::Text: update_text(handle, story, input, bindings, delta); break;
        case StoryPhase::FadingOut:
            story.fade_timer += delta;
            if (story.fade_timer >= fade_out_time) return chapter_over(story);
            break;
        case StoryPhase::Credits:
            if (auto* camera = story.credits->world.get<lumora::Position>(story.credits->camera)) {
                camera->y -= credits_speed * delta;
                if (camera->y <= credits_end_y) story.phase = StoryPhase::FadingOut;
            }
            break;
    }
    return screen_change::Stay{};
}

void draw_story_card(lumora::EngineHandle& handle, const StoryCardState& story) {
    ScreenPainter paint(handle, story.resources, "story cards");
    paint.world(story.world);
    if (story.credits) draw_credits(handle, *story.credits);
    if (story.phase == StoryPhase::FadingOut) {
        paint.rect(500, 500, lumora::Color{0, 0, 0, stepped_alpha(story.fade_timer)},
                   {game_width / 2.0f, game_height / 2.0f});
    }
    // A tap shows no ring; a hold shows it filling towards the skip.
    if (story.skip_hold >= skip_ring_delay) {
        draw_hold_ring(paint, skip_ring_at, *story.skip_hold / story_skip_hold_time);
    }
}

}  // namespace game
