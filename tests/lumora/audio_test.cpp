/*
 * Checks sound loading and the named mixers by playing generated tones and then asking SDL_mixer
 * what its channels are doing. A sound is first loaded into the asset store, which gives a key; a
 * mixer plays that key and returns an instance id, which later calls use to stop, pause or change
 * it. Instances that ended stay listed until post_update runs. The mixers share one pool of device
 * channels, so counts over all channels cover all of them. The last test runs the same calls in
 * child processes where no sound device can be opened.
 */
#include "lumora/audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <thread>

#include "core/window.hpp"
#include "lumora/asset_store.hpp"
#include "support/headless.hpp"
#include "support/ogg_fixture.hpp"

namespace {

using lumora::InstanceId;
using lumora::SoundFormat;
using lumora::SoundKey;
using testing::ElementsAre;
using testing::IsEmpty;

// A mono 16-bit PCM WAV file holding a sine tone of the given length.
std::vector<std::uint8_t> wav_tone(double seconds) {
    constexpr std::uint32_t sample_rate = 22050;
    // The cast drops the fraction: 0.05 seconds is 1102.5 samples and becomes 1102, while 1.0
    // second gives 22050.
    const auto samples = static_cast<std::uint32_t>(seconds * sample_rate);
    std::vector<std::uint8_t> bytes;
    const auto text = [&](std::string_view four) {
        for (char c : four) bytes.push_back(static_cast<std::uint8_t>(c));
    };
    // Appends the lowest `size` bytes of the value, least significant first, as WAV requires:
    // 22050 is 0x5622, so its first two bytes are 0x22 and 0x56.
    const auto le = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    text("RIFF");
    // This size counts what follows the field: 4 bytes for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36, and each sample adds 2. With 1102 samples that is 2240.
    le(36 + samples * 2, 4);
    text("WAVE");
    text("fmt ");
    le(16, 4);
    le(1, 2);  // integer PCM
    le(1, 2);  // mono
    le(sample_rate, 4);
    le(sample_rate * 2, 4);  // bytes per second
    le(2, 2);                // bytes per frame
    le(16, 2);               // bits per sample
    text("data");
    le(samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double phase = 2.0 * std::numbers::pi * 440.0 * i / sample_rate;
        // The sample goes through int16_t first because converting a negative double straight to
        // an unsigned type is undefined; the second cast keeps its two's complement bits. A peak
        // of 8000 stays well inside the 16-bit range.
        le(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(phase))), 2);
    }
    return bytes;
}

// Device volumes of the channels that are playing, in channel order. Reaches into
// SDL_mixer to see what the device really does, not what the mixer believes.
std::vector<int> playing_channel_volumes() {
    std::vector<int> volumes;
    // An argument of -1 asks for the size of the pool without changing it, just as -1 for the
    // volume below reads it without setting it.
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
        if (Mix_Playing(channel) != 0) volumes.push_back(Mix_Volume(channel, -1));
    }
    return volumes;
}

// Waits in real time (the dummy device consumes samples at the real rate) until the
// condition holds; gives up after a few seconds so a fault fails instead of hanging.
template <class Condition>
bool eventually(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The condition is tried before the clock, so one that already holds returns at once, without
    // a sleep.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Fixture for the sound tests. The aliases below name this same class, so they group the tests
// without changing the setup.
class AudioTest : public testing::Test {
protected:
    // A failed ASSERT here ends the setup, and GoogleTest then skips the test body, so tests can
    // use `window` and `assets` without checking them.
    void SetUp() override {
        // The asset store makes a texture at creation, so it needs a GL context.
        auto opened = lumora::Window::open(lumora::EngineSettings{.title = "Audio Test"});
        ASSERT_TRUE(opened) << opened.error().message;
        window = std::move(*opened);
        auto store = lumora::AssetStore::create("Audio Test");
        ASSERT_TRUE(store) << store.error().message;
        assets.emplace(std::move(*store));

        // The effects last a twentieth of a second so that tests can wait for them to end; the
        // music lasts a full second and is mostly looped, so it is still playing when looked at.
        workdir.write_asset("sfx/Shine.wav", wav_tone(0.05));
        workdir.write_asset("sfx/Hit.wav", wav_tone(0.05));
        workdir.write_asset("music/theme.wav", wav_tone(1.0));
    }

    // Uses EXPECT because ASSERT cannot stand in a function that returns a value. After a failure
    // the test goes on with an empty key and is already marked as failed.
    SoundKey load(std::string_view path) {
        auto key = lumora::load_sound(*assets, path);
        EXPECT_TRUE(key) << key.error().message;
        return key.value_or(SoundKey{});
    }

    // Looks the mixer up anew on each call. The views refer to state held under the name, so a
    // volume set through one is seen through the next.
    lumora::MixerView mixer(std::string_view name) {
        auto found = audio.mixer(name, *assets);
        EXPECT_TRUE(found) << found.error().message;
        return found.value();
    }

    // Destroyed bottom-up: the mixers stop their sounds before the sounds are freed, and
    // the GL context goes last.
    test_support::TempWorkdir workdir;
    std::unique_ptr<lumora::Window> window;
    // Optional because the store can only be made once the window has opened, which happens in
    // SetUp.
    std::optional<lumora::AssetStore> assets;
    lumora::AudioEngine audio;
};

using SoundLoading = AudioTest;
using Mixer = AudioTest;

TEST_F(SoundLoading, SameFileIsReadAndDecodedOnce) {
    const auto reads = assets->file_reads();
    const SoundKey first = load("sfx/Shine.wav");
    const SoundKey second = load("sfx/Shine.wav");
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, (SoundKey{.path = "sfx/Shine.wav", .format = SoundFormat::Wav}));
    EXPECT_EQ(assets->file_reads(), reads + 1);
    EXPECT_NE(assets->find_sound(first), nullptr);
}

TEST_F(SoundLoading, ExtensionMustBeExactlyLowerCaseWavOrOgg) {
    workdir.write_asset("sfx/Loud.WAV", wav_tone(0.05));
    workdir.write_asset("music/Loud.OGG", test_support::encode_ogg_tone(0.1));
    const auto reads = assets->file_reads();
    // The first two files exist and hold valid sound, so only their names can be at fault. The
    // last two carry ".wav" in a folder name and in the middle of a file name, where it must not
    // count as the extension.
    for (const char* path : {"sfx/Loud.WAV", "music/Loud.OGG", "sfx/Shine.mp3", "sfx/Shine",
                             "sfx.wav/Shine", "sfx/Shine.wav.bak"}) {
        auto key = lumora::load_sound(*assets, path);
        ASSERT_FALSE(key) << path;
        EXPECT_EQ(key.error().message, std::string("File must be wav or ogg. Found ") + path);
    }
    // No read took place, so the name is checked before the file is touched.
    EXPECT_EQ(assets->file_reads(), reads);
}

TEST_F(SoundLoading, MissingFileFailsWithTheReadError) {
    auto key = lumora::load_sound(*assets, "sfx/Nothing.wav");
    ASSERT_FALSE(key);
    // The error must be the store's own, passed on unchanged.
    EXPECT_EQ(key.error(), assets->bytes("sfx/Nothing.wav").error());
}

TEST_F(SoundLoading, MalformedFileFailsWithTheDecoderTextAndIsRetriedLater) {
    // The length is given because the text contains zero bytes and would otherwise end after
    // "RIFF\x10". The size field, 0x10, matches the 16 bytes that follow, so the fault is "JUNK"
    // standing where "WAVE" belongs.
    workdir.write_asset("sfx/Broken.wav", std::string("RIFF\x10\0\0\0JUNKJUNKJUNKJUNK", 24));
    workdir.write_asset("sfx/Empty.ogg", std::string());
    // Built by hand, since a failed load returns no key to look up with.
    const SoundKey broken{.path = "sfx/Broken.wav", .format = SoundFormat::Wav};

    auto key = lumora::load_sound(*assets, broken.path);
    ASSERT_FALSE(key);
    EXPECT_THAT(key.error().message, testing::HasSubstr("WAVE"));
    EXPECT_EQ(assets->find_sound(broken), nullptr);
    auto empty = lumora::load_sound(*assets, "sfx/Empty.ogg");
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().message, "The sound file is empty");

    // Nothing was cached, so a repaired file is read again and loads.
    workdir.write_asset(broken.path, wav_tone(0.05));
    const auto reads = assets->file_reads();
    EXPECT_EQ(load(broken.path), broken);
    EXPECT_EQ(assets->file_reads(), reads + 1);
}

TEST_F(SoundLoading, OggFileLoadsAndPlays) {
    workdir.write_asset("music/theme.ogg", test_support::encode_ogg_tone(0.5));
    const SoundKey key = load("music/theme.ogg");
    EXPECT_EQ(key.format, SoundFormat::Ogg);
    auto bgm = mixer("BGM");
    auto id = bgm.play_and_loop(key);
    ASSERT_TRUE(id) << id.error().message;
    EXPECT_EQ(*id, 0u);
    EXPECT_THAT(playing_channel_volumes(), ElementsAre(MIX_MAX_VOLUME));
}

TEST(SoundKeys, DebugFormNamesThePathAndTheFormat) {
    EXPECT_EQ(lumora::debug_string(SoundKey{.path = "sfx/a.wav", .format = SoundFormat::Wav}),
              R"(SoundKey("sfx/a.wav", Wav))");
    // Quotes inside the path come out with a backslash before them, so the end of the path stays
    // clear in a message.
    EXPECT_EQ(lumora::debug_string(SoundKey{.path = "m\"x\".ogg", .format = SoundFormat::Ogg}),
              R"(SoundKey("m\"x\".ogg", Ogg))");
}

TEST_F(Mixer, LookupMakesEachMixerOnceWithItsOwnState) {
    ASSERT_TRUE(mixer("SFX").set_volume(0.25f));
    EXPECT_EQ(mixer("SFX").volume(), 0.25f);
    EXPECT_EQ(mixer("BGM").volume(), 1.0f);
}

TEST_F(Mixer, PlayingAnUnloadedKeyFailsAndKeepsTheNextId) {
    auto sfx = mixer("SFX");
    auto missing = sfx.play(SoundKey{.path = "sfx/Nothing.wav", .format = SoundFormat::Wav});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message,
              R"(Sound for SoundKey("sfx/Nothing.wav", Wav) is not loaded in the asset store.)");
    // The first sound that really plays gets id 0, so the failed call used none up.
    EXPECT_EQ(sfx.play(load("sfx/Shine.wav")), 0u);
}

TEST_F(Mixer, IdsCountUpAcrossSoundsAndPerMixer) {
    const SoundKey shine = load("sfx/Shine.wav");
    const SoundKey hit = load("sfx/Hit.wav");
    auto sfx = mixer("SFX");
    auto bgm = mixer("BGM");
    EXPECT_EQ(sfx.play(shine), 0u);
    EXPECT_EQ(sfx.play(hit), 1u);
    // SFX has already given out 0 and 1, yet BGM starts from 0: an id means something only
    // together with its mixer.
    EXPECT_EQ(bgm.play_and_loop(shine), 0u);
    EXPECT_EQ(sfx.play_and_loop(shine), 2u);
    EXPECT_THAT(sfx.instances(), ElementsAre(0u, 1u, 2u));
    EXPECT_THAT(bgm.instances(), ElementsAre(0u));

    // Stopped ids are not handed out again.
    ASSERT_TRUE(sfx.stop(2));
    EXPECT_EQ(sfx.play(hit), 3u);
}

TEST_F(Mixer, UnknownIdsAreIgnored) {
    auto sfx = mixer("SFX");
    ASSERT_EQ(sfx.play_and_loop(load("music/theme.wav")), 0u);
    // An unknown id counts as success, so a game may stop a sound that has already gone without
    // treating it as a failure. The checks after these calls show that instance 0 was left alone.
    EXPECT_TRUE(sfx.stop(42));
    EXPECT_TRUE(sfx.pause(42));
    EXPECT_TRUE(sfx.resume(42));
    EXPECT_TRUE(sfx.set_instance_volume(42, 0.0));
    EXPECT_THAT(sfx.instances(), ElementsAre(0u));
    EXPECT_THAT(playing_channel_volumes(), ElementsAre(MIX_MAX_VOLUME));
}

TEST_F(Mixer, FinishedSoundLeavesAfterPostUpdateWhileALoopStays) {
    auto sfx = mixer("SFX");
    const SoundKey shine = load("sfx/Shine.wav");
    ASSERT_EQ(sfx.play(shine), 0u);
    ASSERT_EQ(sfx.play_and_loop(shine), 1u);
    // The finished instance stays listed until the housekeeping runs.
    ASSERT_TRUE(eventually([] { return Mix_Playing(-1) == 1; }));
    EXPECT_THAT(sfx.instances(), ElementsAre(0u, 1u));
    ASSERT_TRUE(audio.post_update());
    EXPECT_THAT(sfx.instances(), ElementsAre(1u));
}

TEST_F(Mixer, OldIdNeverReachesTheSoundThatReusedItsChannel) {
    auto sfx = mixer("SFX");
    ASSERT_EQ(sfx.play(load("sfx/Shine.wav")), 0u);
    // With nothing playing, SDL_mixer gives the next sound the first free channel, which is
    // channel 0 again. The assertion on channel 0 below makes sure the reuse really happened.
    ASSERT_TRUE(eventually([] { return Mix_Playing(-1) == 0; }));
    // Instance 0 ended but is not forgotten yet; the music takes the channel it left.
    ASSERT_EQ(sfx.play_and_loop(load("music/theme.wav")), 1u);
    ASSERT_EQ(Mix_Playing(0), 1);

    // Instance 0 is still listed and once had this channel, so acting on the remembered channel
    // number alone would silence, pause or stop the music. All three calls must succeed and do
    // nothing.
    ASSERT_TRUE(sfx.set_instance_volume(0, 0.0));
    ASSERT_TRUE(sfx.pause(0));
    ASSERT_TRUE(sfx.stop(0));
    EXPECT_EQ(Mix_Paused(0), 0);
    EXPECT_THAT(playing_channel_volumes(), ElementsAre(MIX_MAX_VOLUME));
    ASSERT_TRUE(audio.post_update());
    EXPECT_THAT(sfx.instances(), ElementsAre(1u));
}

TEST_F(Mixer, VolumeScalesPlayingAndLaterInstances) {
    const SoundKey music = load("music/theme.wav");
    auto bgm = mixer("BGM");
    ASSERT_EQ(bgm.play_and_loop(music), 0u);
    ASSERT_TRUE(bgm.set_volume(0.5f));
    EXPECT_EQ(bgm.volume(), 0.5f);
    // Half of SDL_mixer's full volume of 128 is 64.
    EXPECT_THAT(playing_channel_volumes(), ElementsAre(64));

    ASSERT_EQ(bgm.play_and_loop(music), 1u);
    EXPECT_THAT(playing_channel_volumes(), ElementsAre(64, 64));

    // An instance's own volume is scaled by its mixer's, and keeps its share when the mixer
    // volume changes again.
    ASSERT_TRUE(bgm.set_instance_volume(1, 0.5));
    // Mixer and instance volumes multiply: 128 * 0.5 * 0.5 is 32. With the mixer back at 1.0 the
    // instance keeps its half, 64.
    EXPECT_THAT(playing_channel_volumes(), ElementsAre(64, 32));
    ASSERT_TRUE(bgm.set_volume(1.0f));
    EXPECT_THAT(playing_channel_volumes(), ElementsAre(128, 64));
}

TEST_F(Mixer, VolumesBeyondTheDeviceRangeAreClamped) {
    auto bgm = mixer("BGM");
    ASSERT_EQ(bgm.play_and_loop(load("music/theme.wav")), 0u);
    ASSERT_TRUE(bgm.set_volume(3.0f));
    // The mixer reports the volume as it was set; only the value sent to the device, 384 before
    // limiting, is cut to 128.
    EXPECT_EQ(bgm.volume(), 3.0f);
    EXPECT_THAT(playing_channel_volumes(), ElementsAre(128));
    // The lower limit matters because SDL_mixer takes a negative volume as a question and would
    // leave the old one in place.
    ASSERT_TRUE(bgm.set_instance_volume(0, -1.0));
    EXPECT_THAT(playing_channel_volumes(), ElementsAre(0));
    // NaN compares false with any bound, so plain range checks let it through, and converting it
    // to an integer is undefined. Here it must end as silence.
    ASSERT_TRUE(bgm.set_instance_volume(0, std::nan("")));
    EXPECT_THAT(playing_channel_volumes(), ElementsAre(0));
}

TEST_F(Mixer, PausedInstanceIsKeptAndResumes) {
    auto bgm = mixer("BGM");
    ASSERT_EQ(bgm.play(load("music/theme.wav")), 0u);
    ASSERT_TRUE(bgm.pause(0));
    EXPECT_EQ(Mix_Paused(-1), 1);
    // A paused sound must not be taken for a finished one, or it would be forgotten here and could
    // not be resumed.
    ASSERT_TRUE(audio.post_update());
    EXPECT_THAT(bgm.instances(), ElementsAre(0u));
    ASSERT_TRUE(bgm.resume(0));
    EXPECT_EQ(Mix_Paused(-1), 0);
}

TEST_F(Mixer, StopAndClearSilenceTheirInstances) {
    const SoundKey music = load("music/theme.wav");
    auto sfx = mixer("SFX");
    auto bgm = mixer("BGM");
    EXPECT_TRUE(sfx.clear());  // nothing to clear is fine

    ASSERT_EQ(bgm.play_and_loop(music), 0u);
    ASSERT_EQ(sfx.play_and_loop(music), 0u);
    ASSERT_EQ(sfx.play_and_loop(music), 1u);
    ASSERT_TRUE(sfx.stop(1));
    EXPECT_THAT(sfx.instances(), ElementsAre(0u));
    // The two are BGM's instance 0 and SFX's instance 0; stopping SFX's 1 touched neither.
    EXPECT_EQ(Mix_Playing(-1), 2);

    ASSERT_TRUE(sfx.clear());
    EXPECT_THAT(sfx.instances(), IsEmpty());
    EXPECT_EQ(Mix_Playing(-1), 1);
    ASSERT_TRUE(audio.clear_all());
    EXPECT_THAT(bgm.instances(), IsEmpty());
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(Mixer, ChannelPoolGrowsWhenEveryChannelIsBusy) {
    const SoundKey music = load("music/theme.wav");
    auto sfx = mixer("SFX");
    const int channels = Mix_AllocateChannels(-1);
    // The bound is inclusive, so this starts one sound more than twice the pool: 8 channels would
    // mean 17 sounds with ids 0 to 16. They all loop, so no channel becomes free along the way.
    for (int i = 0; i <= channels * 2; ++i) {
        ASSERT_EQ(sfx.play_and_loop(music), static_cast<InstanceId>(i));
    }
    EXPECT_EQ(Mix_Playing(-1), channels * 2 + 1);
    EXPECT_EQ(sfx.instances().size(), static_cast<std::size_t>(channels * 2 + 1));
}

using SoundOffDeathTest = AudioTest;

// Every call a game makes on its sound, in the order a game makes them; true when each one
// succeeded. Runs in a child process, where a failed expectation could not be reported.
bool every_sound_call_succeeds(lumora::AudioEngine& audio, lumora::AssetStore& assets) {
    auto effect = lumora::load_sound(assets, "sfx/Shine.wav");
    auto music = lumora::load_sound(assets, "music/theme.wav");
    auto bgm = audio.mixer("BGM", assets);
    auto sfx = audio.mixer("SFX", assets);
    // Checked before the results are used below, since they are dereferenced there.
    if (!effect || !music || !bgm || !sfx) return false;
    auto loop = bgm->play_and_loop(*music);
    auto once = sfx->play(*effect);
    // Evaluated left to right, stopping at the first failure, so `*loop` is read only after `loop`
    // is known to hold an id. The driver is asked for last: silence is expected to come from SDL's
    // dummy driver.
    return loop && once && bgm->set_volume(0.4f) && bgm->set_instance_volume(*loop, 0.5) &&
           bgm->pause(*loop) && bgm->resume(*loop) && bgm->stop(*loop) && sfx->clear() &&
           audio.post_update() && audio.clear_all() &&
           std::string_view(SDL_GetCurrentAudioDriver()) == "dummy";
}

// GoogleTest runs suites whose names end in DeathTest before the others, since starting a child
// process is less reliable once threads are running.
TEST_F(SoundOffDeathTest, WithoutASoundDeviceOneLineSaysWhyAndEveryCallSucceedsSilently) {
    struct BrokenSound {
        const char* driver;
        const char* disk_file;  // where the disk driver would write, for that driver
    };
    // SDL's driver cannot start at all; the driver starts but its device cannot be opened.
    for (const BrokenSound broken :
         {BrokenSound{"no_such_driver", ""}, BrokenSound{"disk", "/no/such/folder/out.raw"}}) {
        // The variables are set in the child only, so neither case affects the other or later
        // tests. They are set after the engine was constructed and still count, which needs the
        // device to be opened later than that. Exit code 2 means a call failed. The pattern is
        // anchored at both ends, so the child's whole error output must be that single line, with
        // a reason in the parentheses.
        EXPECT_EXIT(
            {
                setenv("SDL_AUDIODRIVER", broken.driver, 1);
                setenv("SDL_DISKAUDIOFILE", broken.disk_file, 1);
                std::exit(every_sound_call_succeeds(audio, *assets) ? 0 : 2);
            },
            testing::ExitedWithCode(0),
            "^Sound is off: no sound device could be opened \\([^\n]+\\)\n$")
            << broken.driver;
    }
}

}  // namespace
