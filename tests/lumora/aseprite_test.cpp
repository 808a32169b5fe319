/*
 * Checks how a sheet exported as JSON is parsed into frames and tags, how playback chooses a frame
 * as time passes, and how that frame reaches the screen. Most sheets are built by sheet_json,
 * dumped to text and parsed again, so the animation tests depend on the parser too. Playback is
 * driven by play or play_and_loop followed by update with a time in seconds; frame_offset counts
 * within the tag, frame_index within the sheet. The drawing tests write their files into a work
 * folder, load them through the asset store and read pixels back from a render target.
 */
#include "lumora/aseprite.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lumora/world.hpp"
#include "support/gpu_fixture.hpp"

namespace {

using lumora::Aseprite;
using lumora::Color;
using lumora::Position;
using nlohmann::json;
using testing::HasSubstr;

// A frame's rectangle in sheet pixels, with y counted down from the top as in the JSON, and its
// duration in milliseconds.
struct FrameSpec {
    std::uint32_t x, y, w, h, duration;
};
// Both ends belong to the tag: from 2 to 4 is three frames, and equal ends make a tag of one
// frame.
struct TagSpec {
    std::string name;
    std::uint32_t from, to;
};

// A sheet in the array export form, with every key the exporter writes.
json sheet_json(const std::vector<FrameSpec>& frames, const std::vector<TagSpec>& tags,
                std::uint32_t sheet_w = 64, std::uint32_t sheet_h = 64) {
    json document;
    // Made an array at once: a fresh json value is null, and would stay null in a sheet without
    // frames.
    document["frames"] = json::array();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const FrameSpec& f = frames[i];
        document["frames"].push_back(
            {{"filename", "hero " + std::to_string(i) + ".aseprite"},
             {"frame", {{"x", f.x}, {"y", f.y}, {"w", f.w}, {"h", f.h}}},
             {"rotated", false},
             {"trimmed", false},
             {"spriteSourceSize", {{"x", 0}, {"y", 0}, {"w", f.w}, {"h", f.h}}},
             {"sourceSize", {{"w", f.w}, {"h", f.h}}},
             {"duration", f.duration}});
    }
    // An array from the start for the same reason: a sheet without tags must still export an empty
    // list, not null.
    json tag_list = json::array();
    for (const TagSpec& t : tags) {
        tag_list.push_back({{"name", t.name},
                            {"from", t.from},
                            {"to", t.to},
                            {"direction", "forward"},
                            {"color", "#000000ff"}});
    }
    document["meta"] = {{"app", "https://example.invalid/"},
                        {"version", "1.3"},
                        {"image", "hero.png"},
                        {"format", "RGBA8888"},
                        {"size", {{"w", sheet_w}, {"h", sheet_h}}},
                        {"scale", "1"},
                        {"frameTags", tag_list},
                        {"layers", json::array()},
                        {"slices", json::array()}};
    return document;
}

// Five 100 ms frames; "idle" is frames 0-1 and "walk" frames 2-4.
Aseprite walker() {
    // The fourth frame fills the 64-pixel row, so the fifth starts the next one at (0, 16); the
    // test of flipped rectangles relies on that.
    auto sheet = lumora::parse_aseprite_sheet(sheet_json({{0, 0, 16, 16, 100},
                                                          {16, 0, 16, 16, 100},
                                                          {32, 0, 16, 16, 100},
                                                          {48, 0, 16, 16, 100},
                                                          {0, 16, 16, 16, 100}},
                                                         {{"idle", 0, 1}, {"walk", 2, 4}})
                                                  .dump());
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(sheet) << sheet.error().message;
    Aseprite aseprite;
    aseprite.sheet = *sheet;
    return aseprite;
}

TEST(AsepriteSheet, ReadsFramesTagsAndMetaSkippingOtherKeys) {
    // Every rectangle number is different, so two fields read in each other's place would show.
    auto sheet = lumora::parse_aseprite_sheet(
        sheet_json({{1, 2, 3, 4, 150}, {5, 6, 7, 8, 90}}, {{"walk", 0, 1}}, 32, 16).dump());
    ASSERT_TRUE(sheet) << sheet.error().message;
    ASSERT_EQ(sheet->frames.size(), 2u);
    EXPECT_EQ(sheet->frames[1].frame, (lumora::SheetRect{5, 6, 7, 8}));
    // The source rectangle starts at (0, 0) although the frame lies at (5, 6) in the sheet, so the
    // two cannot be mistaken for each other.
    EXPECT_EQ(sheet->frames[1].sprite_source_size, (lumora::SheetRect{0, 0, 7, 8}));
    EXPECT_EQ(sheet->frames[1].source_size, (lumora::SheetSize{7, 8}));
    EXPECT_EQ(sheet->frames[0].duration, 150u);
    EXPECT_EQ(sheet->meta.size, (lumora::SheetSize{32, 16}));
    EXPECT_EQ(sheet->meta.format, "RGBA8888");
    EXPECT_EQ(sheet->meta.scale, "1");
    ASSERT_EQ(sheet->meta.frame_tags.size(), 1u);
    EXPECT_EQ(sheet->meta.frame_tags[0].name, "walk");
    EXPECT_EQ(sheet->meta.frame_tags[0].to, 1u);
    EXPECT_EQ(sheet->meta.frame_tags[0].direction, "forward");
}

TEST(AsepriteSheet, MissingKeyNamesTheFieldInLowerCaseWords) {
    struct Case {
        // Where the key sits in the JSON, in the exporter's spelling; the field beside it is the
        // name the message must use, so frameTags is reported as frame_tags.
        json::json_pointer key;
        std::string field;
    };
    const std::vector<Case> cases{
        {json::json_pointer("/meta/frameTags"), "frame_tags"},
        {json::json_pointer("/frames/0/spriteSourceSize"), "sprite_source_size"},
        {json::json_pointer("/frames/0/sourceSize"), "source_size"},
        {json::json_pointer("/frames/0/duration"), "duration"},
        {json::json_pointer("/frames/0/rotated"), "rotated"},
        {json::json_pointer("/frames/0/frame/h"), "h"},
        {json::json_pointer("/meta/size"), "size"},
        {json::json_pointer("/meta/frameTags/0/from"), "from"},
        {json::json_pointer("/meta/frameTags/0/direction"), "direction"},
        {json::json_pointer("/meta"), "meta"},
        {json::json_pointer("/frames"), "frames"},
    };
    for (const Case& c : cases) {
        // A fresh document for each case, so that exactly one key is missing.
        json document = sheet_json({{0, 0, 8, 8, 100}}, {{"idle", 0, 0}});
        // The pointer is split into the object that holds the key and the key itself:
        // /frames/0/frame/h erases h from /frames/0/frame, and /meta erases meta from the
        // document's root.
        document[c.key.parent_pointer()].erase(c.key.back());
        auto sheet = lumora::parse_aseprite_sheet(document.dump());
        ASSERT_FALSE(sheet) << c.field;
        EXPECT_THAT(sheet.error().message, HasSubstr("key '" + c.field + "' not found"));
    }
}

TEST(AsepriteSheet, RefusesMalformedJsonAndValues) {
    // The line break puts the stray closing brace on the second line, which the message must name.
    auto broken = lumora::parse_aseprite_sheet("{\"frames\": [\n  {\"frame\": }");
    ASSERT_FALSE(broken);
    EXPECT_THAT(broken.error().message, HasSubstr("parse error at line 2, column"));

    // The hash export (frames keyed by file name) is not read.
    json hash = sheet_json({{0, 0, 8, 8, 100}}, {});
    // The nested braces make an object with one name and value pair, so frames is no longer an
    // array although the frame in it is valid.
    hash["frames"] = {{"hero 0.aseprite", hash["frames"][0]}};
    EXPECT_FALSE(lumora::parse_aseprite_sheet(hash.dump()));

    // A negative number, 2^32 (one more than 32 unsigned bits hold), a fraction, and a number
    // written as text: each must be refused with the field's name, not rounded or wrapped.
    for (const json& bad : {json(-1), json(4294967296), json(1.5), json("3")}) {
        json document = sheet_json({{0, 0, 8, 8, 100}}, {});
        document["frames"][0]["duration"] = bad;
        auto sheet = lumora::parse_aseprite_sheet(document.dump());
        ASSERT_FALSE(sheet) << bad;
        EXPECT_THAT(sheet.error().message, HasSubstr("'duration'"));
    }
}

TEST(AsepriteAnimation, LoopingWalkAdvancesSeveralFramesInOneUpdate) {
    Aseprite aseprite = walker();
    aseprite.play_and_loop("walk");
    // 0.25 s holds two whole frames of 0.1 s and leaves 0.05 s. The tag starts at frame 2, so
    // offset 2 is frame 4 of the sheet.
    aseprite.update(0.25f);
    EXPECT_EQ(aseprite.frame_offset, 2u);
    EXPECT_EQ(aseprite.frame_index(), 4u);
    EXPECT_NEAR(aseprite.elapsed, 0.05f, 1e-6f);
    EXPECT_FLOAT_EQ(aseprite.total_elapsed, 0.25f);
    // The 0.05 s left over counts: with 0.06 s more it makes 0.11 s, enough for one step.
    aseprite.update(0.06f);  // past the last frame: back to the first
    EXPECT_EQ(aseprite.frame_offset, 0u);
}

TEST(AsepriteAnimation, PlayedOnceHoldsTheLastFrame) {
    Aseprite aseprite = walker();
    aseprite.play("walk");
    // One second in all, against 0.3 s of frames. The offset stops at 2, and elapsed must stay
    // below one frame instead of piling up while the last frame is held.
    for (int i = 0; i < 4; ++i) aseprite.update(0.25f);
    EXPECT_EQ(aseprite.frame_offset, 2u);
    EXPECT_EQ(aseprite.frame_index(), 4u);
    EXPECT_LT(aseprite.elapsed, 0.1f);
    EXPECT_FALSE(aseprite.looping);
}

TEST(AsepriteAnimation, CatchUpCountsEveryStepWithTheStartingFrameDuration) {
    auto sheet = lumora::parse_aseprite_sheet(
        sheet_json({{0, 0, 8, 8, 100}, {8, 0, 8, 8, 300}, {16, 0, 8, 8, 300}}, {{"spin", 0, 2}})
            .dump());
    ASSERT_TRUE(sheet);
    Aseprite aseprite;
    aseprite.sheet = *sheet;
    aseprite.play_and_loop("spin");
    // Three steps of 0.1 s, although frames 1 and 2 last 0.3 s each.
    aseprite.update(0.35f);
    // Offsets go 0, 1, 2 and back to 0, with 0.05 s left. If each frame's own duration counted,
    // 0.1 s would end frame 0 and the other 0.25 s would not end frame 1, giving offset 1.
    EXPECT_EQ(aseprite.frame_offset, 0u);
    EXPECT_NEAR(aseprite.elapsed, 0.05f, 1e-6f);
}

TEST(AsepriteAnimation, PlayAndLoopKeepsTheCurrentTagWhilePlayRestartsIt) {
    Aseprite looped = walker();
    Aseprite played = walker();
    looped.play_and_loop("walk");
    played.play("walk");
    // Both calls are repeated before every update, as code that asks for its animation each frame
    // would do.
    for (int frame = 0; frame < 5; ++frame) {
        looped.play_and_loop("walk");
        looped.update(0.06f);
        played.play("walk");
        played.update(0.06f);
    }
    // The looped sheet keeps its time: it steps in the second update (0.12 s) and the fourth (0.24
    // s). The other is reset on every pass, so only the last 0.06 s remains.
    EXPECT_EQ(looped.frame_offset, 2u);
    EXPECT_NEAR(looped.total_elapsed, 0.3f, 1e-5f);
    EXPECT_EQ(played.frame_offset, 0u);
    EXPECT_NEAR(played.total_elapsed, 0.06f, 1e-6f);
}

TEST(AsepriteAnimation, UnknownTagRestartsTheCurrentOne) {
    Aseprite aseprite = walker();
    aseprite.play_and_loop("idle");
    aseprite.update(0.15f);
    ASSERT_EQ(aseprite.frame_offset, 1u);

    // A name the sheet lacks leaves the tag and its range alone, yet the offset and the time go
    // back to zero and looping is cleared, as with any play.
    aseprite.play("no such tag");
    EXPECT_EQ(aseprite.current_animation, "idle");
    EXPECT_EQ(aseprite.current_range, (lumora::FrameRange{0, 1}));
    EXPECT_EQ(aseprite.frame_offset, 0u);
    EXPECT_EQ(aseprite.elapsed, 0.0f);
    EXPECT_FALSE(aseprite.looping);

    // Moves off the first frame again, so that the reset below can be seen. An unknown name resets
    // here too, unlike play_and_loop with the current tag, and looping is switched on.
    aseprite.update(0.15f);
    aseprite.play_and_loop("nor this one");
    EXPECT_EQ(aseprite.current_animation, "idle");
    EXPECT_EQ(aseprite.frame_offset, 0u);
    EXPECT_EQ(aseprite.total_elapsed, 0.0f);
    EXPECT_TRUE(aseprite.looping);
}

TEST(AsepriteAnimation, DurationSumsTheTagFrames) {
    auto sheet = lumora::parse_aseprite_sheet(
        sheet_json({{0, 0, 8, 8, 100}, {0, 0, 8, 8, 100}, {0, 0, 8, 8, 100}, {0, 0, 8, 8, 200}},
                   {{"attack", 0, 3}, {"tail", 3, 3}})
            .dump());
    ASSERT_TRUE(sheet);
    Aseprite aseprite;
    aseprite.sheet = *sheet;
    // Three frames of 0.1 s and one of 0.2 s make 0.5 s. The tail tag is the last frame alone, and
    // an unknown tag has a duration of zero.
    EXPECT_FLOAT_EQ(aseprite.animation_duration("attack"), 0.5f);
    EXPECT_FLOAT_EQ(aseprite.animation_duration("tail"), 0.2f);
    EXPECT_EQ(aseprite.animation_duration("missing"), 0.0f);
}

TEST(AsepriteAnimation, ZeroLengthFramesAndBrokenDeltasDoNotStall) {
    auto sheet = lumora::parse_aseprite_sheet(
        sheet_json({{0, 0, 8, 8, 0}, {0, 0, 8, 8, 0}, {0, 0, 8, 8, 100}}, {{"blink", 0, 2}})
            .dump());
    ASSERT_TRUE(sheet);
    Aseprite aseprite;
    aseprite.sheet = *sheet;
    aseprite.play_and_loop("blink");
    // A frame of length zero lets one update move a single step, however many such frames would
    // fit into the time.
    aseprite.update(0.01f);
    EXPECT_EQ(aseprite.frame_offset, 1u);
    // Offset 1 also has length zero. After both broken deltas playback stands one step on, at
    // offset 2, and can still go on.
    aseprite.update(std::numeric_limits<float>::infinity());
    aseprite.update(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(aseprite.frame_offset, 2u);
    // Taking off 0.1 s at a time would never end: at this size a float does not change when 0.1 is
    // subtracted. Elapsed must still come out below one frame.
    aseprite.update(1e30f);
    EXPECT_LT(aseprite.elapsed, 0.1f);
}

TEST(AsepriteAnimation, FrameRectangleIsFlippedAgainstTheSheetHeight) {
    Aseprite aseprite = walker();
    aseprite.play("walk");
    aseprite.update(0.25f);  // frame 4: JSON (0, 16, 16, 16) in a 64-pixel-high sheet
    aseprite.scale = {2.0f, 3.0f};
    // Scale and centring are set away from their usual values, so the checks show that
    // frame_sprite carries them over.
    aseprite.centered = false;
    const lumora::Sprite sprite = aseprite.frame_sprite();
    // The JSON counts y from the sheet's top, the target rectangle from its bottom: 64 - 16 - 16 =
    // 32.
    EXPECT_EQ(sprite.target_rect, (lumora::Rect{0, 32, 16, 16}));
    EXPECT_EQ(sprite.scale, (lumora::Vec2{2.0f, 3.0f}));
    EXPECT_FALSE(sprite.centered);

    aseprite.play("idle");  // frame 0 at JSON y = 0, 16 high: texture rows 48 and up
    EXPECT_EQ(aseprite.frame_sprite().target_rect, (lumora::Rect{0, 48, 16, 16}));
}

TEST(AsepriteAnimationDeathTest, FrameOutsideTheSheetStopsTheProgram) {
    // The tag runs to frame 3 while the sheet has only frames 0 and 1. Parsing accepts this; the
    // mistake comes out only when playback gets there.
    auto sheet = lumora::parse_aseprite_sheet(
        sheet_json({{0, 0, 8, 8, 100}, {8, 0, 8, 8, 100}}, {{"long", 1, 3}}).dump());
    ASSERT_TRUE(sheet);
    Aseprite aseprite;
    aseprite.sheet = *sheet;
    aseprite.play("long");
    aseprite.update(0.1f);  // onto frame 2, which the sheet lacks
    // Even an update of no time looks up the current frame. EXPECT_EXIT runs its statement in a
    // child process, so the sheet here is unchanged and the next check starts from the same frame.
    EXPECT_EXIT(aseprite.update(0.0f), testing::ExitedWithCode(1), "out of range");
    EXPECT_EXIT((void)aseprite.frame_sprite(), testing::ExitedWithCode(1), "out of range");
}

TEST(AsepriteAnimation, UpdateAllAdvancesEverySheetOfTheWorld) {
    lumora::World world;
    Aseprite a = walker();
    a.play_and_loop("walk");
    Aseprite b = walker();
    b.play("idle");
    const auto first = world.spawn_with(a);
    // One entity has a position and the other has none, so being updated cannot depend on being
    // placed in the world.
    const auto second = world.spawn_with(b, Position{});
    lumora::update_all_aseprites(world, 0.1f);
    // Read from the world, which advanced its own copies and not a and b. A time equal to the
    // frame's length is already enough for a step.
    EXPECT_EQ(world.get<Aseprite>(first)->frame_offset, 1u);
    EXPECT_EQ(world.get<Aseprite>(second)->frame_offset, 1u);
}

// Sheets loaded from files and drawn into a target.
class AsepriteDrawing : public test_support::GpuTest {
protected:
    static constexpr Color red{255, 0, 0, 255};
    static constexpr Color green{0, 255, 0, 255};
    static constexpr Color blue{0, 0, 255, 255};

    // A 4 × 8 image: the top half red (JSON frame 0), the bottom half green (frame 1).
    void write_two_frame_sheet() {
        std::vector<std::uint8_t> rgba;
        // Rows are listed from the top of the image, the way the JSON counts them, so y 0 to 3 is
        // the red frame.
        for (int y = 0; y < 8; ++y) {
            const Color c = y < 4 ? red : green;
            for (int x = 0; x < 4; ++x) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
        workdir.write_asset("anim/blink.png", test_support::encode_png(4, 8, rgba));
        // Each tag holds a single frame, so playing a tag chooses a colour.
        workdir.write_asset("anim/blink.json", sheet_json({{0, 0, 4, 4, 100}, {0, 4, 4, 4, 100}},
                                                          {{"red", 0, 0}, {"green", 1, 1}}, 4, 8)
                                                   .dump(2));
    }

    Aseprite load() {
        auto loaded = lumora::load_aseprite(*assets, "anim/blink.png", "anim/blink.json");
        EXPECT_TRUE(loaded) << loaded.error().message;
        return *loaded;
    }

    // Draws the world into a 16 × 16 target and returns one pixel, with y counted up from the
    // bottom. The image's rows run from the top, so (3, 3) is in row 16 - 1 - 3 = 12 and starts at
    // byte (12 * 16 + 3) * 4 = 780.
    Color pixel_after_drawing(const lumora::World& world, std::uint32_t x, std::uint32_t y) {
        auto target = assets->create_render_target(lumora::TextureKey("target"), 16, 16);
        EXPECT_TRUE(target);
        auto g = graphics();
        EXPECT_TRUE(g.begin_texture(*target));
        EXPECT_TRUE(g.draw_world(world));
        g.render_texture();
        auto image = g.read_pixels(*target);
        EXPECT_TRUE(image);
        const std::size_t i = ((image->height - 1 - y) * image->width + x) * 4;
        return {image->rgba[i], image->rgba[i + 1], image->rgba[i + 2], image->rgba[i + 3]};
    }

    // A camera at the target's bottom-left corner, so that world = target pixels.
    static void add_corner_camera(lumora::World& world) {
        world.spawn_with(
            lumora::Camera{.offset = {}, .zoom = 1, .centered = false, .is_active = true},
            Position{});
    }
};

TEST_F(AsepriteDrawing, LoadGivesTheStartingValuesAndSharesTheTexture) {
    write_two_frame_sheet();
    const Aseprite first = load();
    // Taken after the first load, so that any read by the second would raise the count.
    const std::size_t reads = assets->file_reads();
    const Aseprite second = load();
    EXPECT_EQ(assets->file_reads(), reads);  // neither the JSON nor the image again
    EXPECT_EQ(first.sprite.texture, lumora::TextureKey("anim/blink.png"));
    EXPECT_EQ(second.sprite.texture, first.sprite.texture);
    // No tag is chosen by loading: the name is empty and the range covers frame 0 alone until play
    // is called.
    EXPECT_EQ(first.current_animation, "");
    EXPECT_EQ(first.current_direction, "forward");
    EXPECT_EQ(first.current_range, (lumora::FrameRange{0, 0}));
    EXPECT_EQ(first.frame_offset, 0u);
    EXPECT_EQ(first.sprite.target_rect, lumora::Rect{});
    EXPECT_TRUE(first.visible);
    EXPECT_TRUE(first.centered);
    EXPECT_FALSE(first.looping);
    EXPECT_EQ(first.sheet.frames.size(), 2u);
}

TEST_F(AsepriteDrawing, SheetIsParsedOnceAndEveryLoadOwnsItsCopy) {
    write_two_frame_sheet();
    Aseprite first = load();
    // A change on disk is not seen: the file is not read again.
    workdir.write_asset("anim/blink.json", sheet_json({{0, 0, 4, 8, 900}}, {}, 4, 8).dump());
    first.play("green");
    // Changes made through one loaded sheet must not reach the parsed sheet that later loads are
    // given.
    first.sheet.frames[0].duration = 1;
    first.sheet.meta.frame_tags.clear();

    const Aseprite second = load();
    EXPECT_EQ(second.current_animation, "");
    ASSERT_EQ(second.sheet.frames.size(), 2u);
    // 100 is the duration first parsed; 900 would mean that the file had been read again, and 1
    // that the two loads share their frames.
    EXPECT_EQ(second.sheet.frames[0].duration, 100u);
    EXPECT_EQ(second.sheet.meta.frame_tags.size(), 2u);

    // The path as given is the key, as for textures: another spelling is another parse.
    const std::size_t reads = assets->file_reads();
    auto other = lumora::load_aseprite(*assets, "anim/blink.png", "./assets/anim/blink.json");
    ASSERT_TRUE(other) << other.error().message;
    // One read more, for the JSON under its new spelling; the image's path is unchanged and is not
    // read again.
    EXPECT_EQ(assets->file_reads(), reads + 1);
    // The new parse sees the file as rewritten above, with its single frame.
    EXPECT_EQ(other->sheet.frames.size(), 1u);
}

TEST_F(AsepriteDrawing, SheetThatFailedIsReadAgainOnTheNextLoad) {
    write_two_frame_sheet();
    // Cut off in the middle of the list, so parsing fails after the file has been read.
    workdir.write_asset("anim/later.json", "{\"frames\": [");
    ASSERT_FALSE(lumora::load_aseprite(*assets, "anim/blink.png", "anim/later.json"));
    workdir.write_asset("anim/later.json", sheet_json({{0, 0, 4, 4, 100}}, {}, 4, 8).dump());
    // Same path as before: had the failure been remembered like a parsed sheet, this load would
    // fail as well.
    auto repaired = lumora::load_aseprite(*assets, "anim/blink.png", "anim/later.json");
    ASSERT_TRUE(repaired) << repaired.error().message;
    EXPECT_EQ(repaired->sheet.frames.size(), 1u);
}

TEST_F(AsepriteDrawing, LoadFailuresAreReturned) {
    write_two_frame_sheet();
    auto missing_json = lumora::load_aseprite(*assets, "anim/blink.png", "anim/none.json");
    ASSERT_FALSE(missing_json);
    EXPECT_THAT(missing_json.error().message, HasSubstr("No such file"));

    auto missing_image = lumora::load_aseprite(*assets, "anim/none.png", "anim/blink.json");
    ASSERT_FALSE(missing_image);
    EXPECT_THAT(missing_image.error().message, HasSubstr("No such file"));

    // 0xE9 opens a three-byte sequence in UTF-8, and the closing brace cannot continue it, so the
    // text is invalid before its JSON matters.
    workdir.write_asset("anim/latin1.json", std::vector<std::uint8_t>{'{', 0xE9, '}'});
    auto not_utf8 = lumora::load_aseprite(*assets, "anim/blink.png", "anim/latin1.json");
    ASSERT_FALSE(not_utf8);
    EXPECT_THAT(not_utf8.error().message, HasSubstr("utf-8"));

    json without_meta = sheet_json({{0, 0, 4, 4, 100}}, {});
    without_meta.erase("meta");
    workdir.write_asset("anim/old.json", without_meta.dump());
    auto no_meta = lumora::load_aseprite(*assets, "anim/blink.png", "anim/old.json");
    ASSERT_FALSE(no_meta);
    EXPECT_THAT(no_meta.error().message, HasSubstr("key 'meta' not found"));
    // The message names the file as well as the key, since the key alone would not tell which
    // sheet is at fault.
    EXPECT_THAT(no_meta.error().message, HasSubstr("\"anim/old.json\""));
}

TEST_F(AsepriteDrawing, SheetNestedBeyondTheLimitIsRefusedUnreadNamingTheFile) {
    write_two_frame_sheet();
    // A million levels: the reader would take a gigabyte for them.
    const std::size_t depth = 1024 * 1024;
    workdir.write_asset("anim/deep.json", std::string(depth, '[') + std::string(depth, ']'));
    // 65 lists inside the outer object make 66 levels: a small, well-formed file, refused for its
    // depth and not for its size.
    workdir.write_asset("anim/deeper.json",
                        "{\"frames\": " + std::string(65, '[') + std::string(65, ']') + "}");
    for (const char* path : {"anim/deep.json", "anim/deeper.json"}) {
        auto refused = lumora::load_aseprite(*assets, "anim/blink.png", path);
        ASSERT_FALSE(refused) << path;
        EXPECT_THAT(refused.error().message,
                    HasSubstr("Unable to read the sheet \"" + std::string(path) + "\": JSON "));
    }
}

TEST_F(AsepriteDrawing, WorldDrawShowsTheCurrentFrameRightWayUp) {
    write_two_frame_sheet();
    lumora::World world;
    add_corner_camera(world);
    Aseprite aseprite = load();
    aseprite.centered = false;
    // Not centred, so the 4 × 4 frame covers pixels 2 to 5 both ways and (3, 3) lies inside it. No
    // tag has been played yet, so frame 0, the red one, shows.
    const auto entity = world.spawn_with(aseprite, Position{2, 2});
    EXPECT_EQ(pixel_after_drawing(world, 3, 3), red);

    world.get<Aseprite>(entity)->play("green");
    EXPECT_EQ(pixel_after_drawing(world, 3, 3), green);

    // A hidden sheet keeps its tag and frame but leaves no pixels in the target.
    world.get<Aseprite>(entity)->visible = false;
    EXPECT_NE(pixel_after_drawing(world, 3, 3), green);
}

TEST_F(AsepriteDrawing, SheetsDrawBeforeSpritesAtEqualDepth) {
    write_two_frame_sheet();
    lumora::World world;
    add_corner_camera(world);
    // The vector starts as zeros, so only the blue and alpha bytes need setting.
    std::vector<std::uint8_t> blue_pixels(4 * 4 * 4);
    for (std::size_t i = 0; i < blue_pixels.size(); i += 4) {
        blue_pixels[i + 2] = 255;
        blue_pixels[i + 3] = 255;
    }
    lumora::Sprite sprite;
    sprite.texture = *assets->create_texture_rgba(lumora::TextureKey("blue"), 4, 4, blue_pixels);
    sprite.centered = false;
    // The sprite is spawned first, yet the sheet is gathered first and so drawn under it.
    world.spawn_with(sprite, Position{2, 2});
    Aseprite aseprite = load();
    // Both pictures are 4 × 4, not centred and at the same place, so the pixel read below is
    // covered by both and shows whichever was drawn last.
    aseprite.centered = false;
    world.spawn_with(aseprite, Position{2, 2});
    EXPECT_EQ(pixel_after_drawing(world, 3, 3), blue);
}

TEST_F(AsepriteDrawing, CollidersAreDrawnAsWholePixelBoxesThroughTheCamera) {
    auto target = assets->create_render_target(lumora::TextureKey("colliders"), 64, 64);
    ASSERT_TRUE(target);
    lumora::World world;
    // A centred camera at (4, 2): a point at (4, 2) shows at the middle of the target.
    world.spawn_with(
        lumora::Camera{.offset = {100, 100}, .zoom = 1, .centered = true, .is_active = true},
        Position{4, 2});
    const auto body_owner = world.spawn_with(Position{14, 7});
    auto body = world.build_body(body_owner, {.kind = lumora::BodyKind::Fixed});
    ASSERT_TRUE(body);
    // Half extents 8.7 × 4.2 draw as 16 × 8; the camera offset plays no part.
    ASSERT_TRUE(world.build_collider(*body, {.half_extents = {8.7f, 4.2f}}));

    auto g = graphics();
    ASSERT_TRUE(g.begin_texture(*target));
    g.draw_colliders(world, 0xFF00FF00u);  // opaque green, red in the lowest byte
    g.render_texture();
    auto image = g.read_pixels(*target);
    ASSERT_TRUE(image);
    // The same flip as in pixel_after_drawing, here for a target 64 pixels high.
    const auto at = [&](std::uint32_t x, std::uint32_t y) {
        const std::size_t i = ((image->height - 1 - y) * image->width + x) * 4;
        return Color{image->rgba[i], image->rgba[i + 1], image->rgba[i + 2], image->rgba[i + 3]};
    };
    // Centre (14 - 4 + 32, 7 - 2 + 32) = (42, 37): columns 34 to 49, rows 33 to 40.
    EXPECT_EQ(at(34, 33), green);
    EXPECT_EQ(at(49, 40), green);
    // One pixel beyond each side in turn: left, right, below and above. With the two corners
    // before them they fix the box's edges exactly.
    EXPECT_NE(at(33, 33), green);
    EXPECT_NE(at(50, 40), green);
    EXPECT_NE(at(34, 32), green);
    EXPECT_NE(at(34, 41), green);
}

}  // namespace
