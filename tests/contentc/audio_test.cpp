// The audio compiler end to end: text sources are written to a temporary folder, compiled,
// and the results read back with independent readers (a RIFF walk for WAV, libvorbisfile for
// Ogg Vorbis).

#include <gtest/gtest.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "audio/audio_compiler.hpp"
#include "audio/score_parser.hpp"
#include "audio/source_lines.hpp"

namespace {

namespace fs = std::filesystem;

// The sample rate the tests expect of both WAV and Ogg outputs. Dividing a count of samples per
// channel by it gives seconds.
constexpr int rate = 44100;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    // The process id keeps test processes running at the same time apart, and the static counter
    // keeps the folders within one process apart.
    TempFolder() {
        static int count = 0;
        path_ = fs::temp_directory_path() / ("contentc_audio_test_" + std::to_string(::getpid()) +
                                             "_" + std::to_string(count++));
        fs::create_directories(path_);
    }
    // Uses the overload that reports through an error code, because an exception leaving a
    // destructor would end the test program.
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // A copy would delete the same folder in its own destructor while the first object still uses
    // it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The stream is a temporary, so it is flushed and closed at the end of its statement, before a
    // compiler gets the path to read. Binary mode keeps line ends as given. The stream creates no
    // folders, so a name with a subfolder needs that folder to exist.
    fs::path write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name, std::ios::binary) << text;
        return path_ / name;
    }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

// Reads through stream buffer iterators, which do not skip white space as formatted reading would.
// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> file_bytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Goes from the last byte down to the first, shifting the earlier ones up: the bytes 44 AC 00 00
// in hexadecimal become 0x0000AC44, which is 44100. Reading past the end throws through at().
std::uint32_t little_endian(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes.at(at + i);
    return value;
}

// What read_wav found. A field whose chunk was absent keeps its zero, so the checks on format,
// channels or rate then fail.
struct Wav {
    int format = 0;
    int channels = 0;
    int sample_rate = 0;
    int bits = 0;
    std::vector<double> samples;  // in [-1, 1]
};

// Walks the RIFF chunks rather than assuming a 44-byte header.
Wav read_wav(const fs::path& path) {
    const auto bytes = file_bytes(path);
    Wav wav;
    // The size is tested first because the two comparisons read the first twelve bytes.
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE") {
        ADD_FAILURE() << path << " is not a RIFF/WAVE file";
        return wav;
    }
    // Starts behind "RIFF", the file size and "WAVE", twelve bytes in all, and goes on while a
    // whole eight byte chunk header (name and size) is left.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                             bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
        const std::uint32_t size = little_endian(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (id == "fmt ") {
            // Offsets within the format chunk: format at 0, channels at 2, sample rate at 4, bits
            // per sample at 14. The byte rate and block size in between are not read.
            wav.format = static_cast<int>(little_endian(bytes, body, 2));
            wav.channels = static_cast<int>(little_endian(bytes, body + 2, 2));
            wav.sample_rate = static_cast<int>(little_endian(bytes, body + 4, 4));
            wav.bits = static_cast<int>(little_endian(bytes, body + 14, 2));
        } else if (id == "data") {
            // Takes the data as 16 bit samples whatever the bits field says; the effect test
            // checks that field separately. An odd last byte is ignored. A size larger than the
            // file throws in little_endian instead of reading beyond the buffer.
            for (std::size_t i = body; i + 1 < body + size; i += 2) {
                // The cast brings back the sign: 0xFFFF becomes -1. Dividing by 32768 maps -32768
                // to exactly -1.0 and 32767 to just under 1.0.
                const auto raw = static_cast<std::int16_t>(little_endian(bytes, i, 2));
                wav.samples.push_back(raw / 32768.0);
            }
        }
        // RIFF pads chunks to an even length without counting the padding byte in the size: a
        // chunk of 5 bytes is followed by the next one 6 bytes after its body starts.
        at = body + size + (size & 1);
    }
    return wav;
}

struct DecodedOgg {
    int channels = 0;
    long sample_rate = 0;
    std::vector<std::vector<double>> samples;  // per channel
};

DecodedOgg decode_ogg(const fs::path& path) {
    DecodedOgg decoded;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        ADD_FAILURE() << path << " does not open as Ogg Vorbis";
        return decoded;
    }
    // The -1 asks for the current logical stream. The info belongs to the open file, so the values
    // needed later are copied out before ov_clear.
    const vorbis_info* info = ov_info(&file, -1);
    decoded.channels = info->channels;
    decoded.sample_rate = info->rate;
    // The read loop appends to one vector per channel, so these must exist first.
    decoded.samples.resize(static_cast<std::size_t>(info->channels));
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        // Returns the number of samples per channel, which may be fewer than the 4096 asked for;
        // zero means the end and a negative value an error. The pcm buffers belong to the decoder
        // and hold only until the next read, so the loop copies them at once.
        const long frames = ov_read_float(&file, &pcm, 4096, &section);
        // A damaged packet is recorded as a test failure, then the next line leaves the loop, so
        // the caller gets what was decoded up to there.
        if (frames < 0) ADD_FAILURE() << path << " has a damaged packet";
        if (frames <= 0) break;
        for (int c = 0; c < decoded.channels; ++c) {
            decoded.samples[static_cast<std::size_t>(c)].insert(
                decoded.samples[static_cast<std::size_t>(c)].end(), pcm[c], pcm[c] + frames);
        }
    }
    // Closes the file and frees the decoder's state, which the info pointer above refers to.
    ov_clear(&file);
    return decoded;
}

// The largest distance from zero, whatever the sign; 0 for no samples.
double peak(const std::vector<double>& samples) {
    double loudest = 0.0;
    for (const double s : samples) loudest = std::max(loudest, std::abs(s));
    return loudest;
}

// Root mean square, a measure of loudness that one stray spike hardly moves: 0.5 and -0.5 give
// 0.5, although their mean is 0. No samples count as silence, which also avoids dividing zero by
// zero.
double rms(const std::vector<double>& samples) {
    double sum = 0.0;
    for (const double s : samples) sum += s * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// ---- Parse errors ----------------------------------------------------------------------

struct BadSource {
    const char* what;
    // Not owned: the characters must outlive the case. Literals do; joined texts have to be kept
    // by the test.
    const char* text;
    int line;  // the line the message must name
};

class ParseErrors : public ::testing::Test {
protected:
    // Compiles each case and checks that the message begins with "<source>:<line>:".
    template <class Compile>
    void expect_line_named(const std::vector<BadSource>& cases, const std::string& extension,
                           Compile compile) {
        for (const BadSource& bad : cases) {
            const fs::path source = folder_.write("bad" + extension, bad.text);
            const auto compiled = compile(source, folder_ / "out");
            // An ASSERT in a helper returns from the helper only, so the remaining cases are
            // skipped once a bad source compiles.
            ASSERT_FALSE(compiled) << bad.what;
            const std::string prefix = source.string() + ":" + std::to_string(bad.line) + ":";
            EXPECT_TRUE(compiled.error().starts_with(prefix))
                << bad.what << ": expected " << prefix << " in: " << compiled.error();
            // The cases share one output path, so nothing may be written there by any of them.
            EXPECT_FALSE(fs::exists(folder_ / "out")) << bad.what;
        }
    }

    // Made anew for each test; the cases within one test overwrite the same "bad" source in it.
    TempFolder folder_;
};

TEST_F(ParseErrors, RecipeErrorsNameTheLine) {
    const std::vector<BadSource> cases = {
        {"unknown key", "[voice]\npitch A4\nsustian 0.5\n", 3},
        {"number expected", "[voice]\npitch A4\n\n# note\nattack fast\n", 5},
        {"number out of range", "[voice]\npitch A4\nsustain 1.5\n", 3},
        {"unknown wave", "[voice]\nwave square\npitch A4\n", 2},
        {"bad duty", "[voice]\nwave pulse 1.2\npitch A4\n", 2},
        {"bad pitch", "volume 0.5\n[voice]\npitch H4\n", 3},
        {"too many arguments", "[voice]\npitch A4\nrelease 0.1 0.2\n", 3},
        {"voice key before any voice", "pitch A4\n[voice]\n", 1},
        {"volume at full scale", "volume 1.0\n[voice]\npitch A4\n", 1},
        {"unknown section", "[voice]\npitch A4\n[layer]\n", 3},
        {"voice without pitch", "[voice]\npitch A4\n[voice]\nlength 0.1\n", 3},
        {"fractional repeat count", "[voice]\npitch A4\nrepeat 2.5 0.1\n", 3},
    };
    expect_line_named(cases, ".sfx", contentc::compile_sfx);
}

TEST_F(ParseErrors, ScoreErrorsNameTheLine) {
    const std::string head =
        "tempo 120\norder A\n[instrument lead]\nwave triangle\n[voice tune]\ninstrument lead\n";
    // head is six lines long; the cases' lines count from the start of the file.
    const std::vector<BadSource> cases = {
        {"unknown voice in a pattern", "[pattern A]\ntune C4 .\nbass C2 .\n", 9},
        {"bad cell", "[pattern A]\ntune C4 . x7 .\n", 8},
        {"bad level", "[pattern A]\ntune C4*loud .\n", 8},
        {"rows differ between voices",
         "[voice bass]\ninstrument lead\n[pattern A]\n"
         "tune C4 . . .\nbass C2 .\n",
         9},
        {"empty pattern", "[pattern A]\n[pattern B]\ntune C4\n", 7},
        {"order names an unknown pattern", "[pattern B]\ntune C4\n", 2},
        {"unknown instrument in a voice", "[voice drums]\ninstrument kick\n", 8},
        {"drum without pitch", "[pattern A]\ntune lead .\n", 8},
        {"duplicate instrument", "[instrument lead]\n", 7},
        {"voice after a pattern", "[pattern A]\ntune C4\n[voice late]\n", 9},
        {"song key with a typo", "[song]\ntemp 90\n[pattern A]\ntune C4\n", 8},
        {"unknown tone key", "[instrument pad]\nwave sine\nsustian 1\n", 9},
    };
    std::vector<BadSource> full;
    std::vector<std::string> texts;
    // The loop below keeps pointers into these strings, so it runs only once the vector is
    // complete. Growing the vector in between could move the strings, and a short string's
    // characters can move with it.
    texts.reserve(cases.size());
    for (const BadSource& bad : cases) texts.push_back(head + bad.text);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        full.push_back({cases[i].what, texts[i].c_str(), cases[i].line});
    }
    expect_line_named(full, ".score", contentc::compile_music);
}

TEST_F(ParseErrors, NoteInAVoiceWithoutInstrumentNamesTheLine) {
    const auto source = folder_.write("drums.score",
                                      "order A\n[instrument kick]\nwave sine\npitch 60\n"
                                      "[voice drums]\n[pattern A]\ndrums kick . C4 .\n");
    const auto compiled = contentc::compile_music(source, folder_ / "out.ogg");
    ASSERT_FALSE(compiled);
    EXPECT_TRUE(compiled.error().starts_with(source.string() + ":7:")) << compiled.error();
    EXPECT_NE(compiled.error().find("no instrument"), std::string::npos) << compiled.error();
}

// A '#' inside a word is a sharp, one that begins a word starts a comment. So "F#4" is a note, "#
// three rows" ends the line, and the whole line "#v G4" is dropped.
TEST(ScoreParser, SharpsAreNotesAndHashWordsAreComments) {
    const auto score = contentc::audio::parse_score(
        "sharps.score",
        "order A # the only pattern\n[instrument i]\n[voice v]\ninstrument i\n"
        "[pattern A]\nv F#4 . C#5 # three rows; the rest of the line is a comment\n#v G4\n");
    ASSERT_TRUE(score) << score.error();
    ASSERT_EQ(score->patterns.size(), 1u);
    const auto& cells = score->patterns[0].cells[0];
    // Three cells: F#4, the dot and C#5. Had the comment been read as cells, there would be more.
    ASSERT_EQ(cells.size(), 3u);
    // Equal temperament with A4 at 440 Hz: F#4 lies three semitones below, 440 * 2^(-3/12) =
    // 369.99, and C#5 four above, 440 * 2^(4/12) = 554.37.
    EXPECT_NEAR(cells[0].pitch_hz, 369.99, 0.01);
    EXPECT_NEAR(cells[2].pitch_hz, 554.37, 0.01);
}

// ---- Effects ---------------------------------------------------------------------------

TEST(SfxCompiler, WritesAMonoWavAsLongAsItsLastNote) {
    TempFolder folder;
    // The chime ends last: it starts at 0.1 s and sounds 0.2 s plus a 0.05 s release.
    const auto source = folder.write("blip.sfx",
                                     "volume 0.7\n"
                                     "[voice body]\nwave pulse 0.25\npitch A5\nlength 0.05\n"
                                     "release 0.02\nrepeat 3 0.03 4 0.8\n"
                                     "[voice chime]\nstart 0.1\nwave triangle\npitch E6\n"
                                     "slide 7 0.1\nvibrato 8 0.3 0.05\nlength 0.2\n"
                                     "release 0.05\nlowpass 5000\nhighpass 100\n");
    // The "sfx" folder does not exist yet, so the compiler has to create it.
    ASSERT_TRUE(contentc::compile_sfx(source, folder / "sfx/blip.wav"));

    const Wav wav = read_wav(folder / "sfx/blip.wav");
    EXPECT_EQ(wav.format, 1);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.sample_rate, rate);
    EXPECT_EQ(wav.bits, 16);
    // 4410 samples are the 0.1 s before the chime starts and 11025 the 0.25 s it lasts with its
    // release: 15435 in all, or 0.35 s.
    EXPECT_EQ(wav.samples.size(), 4410u + 11025u);
    // The peak is the recipe's volume, below full scale; the sound is not silent.
    EXPECT_NEAR(peak(wav.samples), 0.7, 0.001);
    EXPECT_GT(rms(wav.samples), 0.05);
    // Starts and ends at silence: no click when it is played or cut off at its end.
    EXPECT_LT(std::abs(wav.samples.front()), 0.01);
    EXPECT_LT(std::abs(wav.samples.back()), 0.01);
}

// The zero gain is what makes this recipe silent; it has a voice and a pitch like any other. The
// error must say so, and no empty sound may be left behind.
TEST(SfxCompiler, SilentRecipeFailsAndWritesNothing) {
    TempFolder folder;
    const auto source = folder.write("mute.sfx", "[voice]\npitch A4\ngain 0\n");
    const auto compiled = contentc::compile_sfx(source, folder / "mute.wav");
    ASSERT_FALSE(compiled);
    EXPECT_NE(compiled.error().find("silent"), std::string::npos) << compiled.error();
    EXPECT_FALSE(fs::exists(folder / "mute.wav"));
}

TEST(AudioCompiler, MissingSourceFailsAndKeepsTheOldOutput) {
    TempFolder folder;
    const auto output = folder.write("kept.wav", "old bytes");
    // Both compilers have the same signature, so one loop checks that each names the missing
    // source and leaves the earlier output as it was.
    for (const auto compile : {contentc::compile_sfx, contentc::compile_music}) {
        const auto compiled = compile(folder / "absent.src", output);
        ASSERT_FALSE(compiled);
        EXPECT_NE(compiled.error().find("absent.src"), std::string::npos) << compiled.error();
        EXPECT_EQ(file_bytes(output), file_bytes(folder.write("expected", "old bytes")));
    }
    // A failed compile must not leave a half-written file beside the output either.
    EXPECT_FALSE(fs::exists(folder / "kept.wav.partial"));
}

TEST(AudioCompiler, UnwritableOutputIsAnError) {
    TempFolder folder;
    const auto source = folder.write("tick.sfx", "[voice]\npitch C6\nlength 0.02\n");
    // A regular file where the output's folder should be.
    folder.write("blocked", "");
    const auto compiled = contentc::compile_sfx(source, folder / "blocked/tick.wav");
    ASSERT_FALSE(compiled);
    EXPECT_NE(compiled.error().find("blocked"), std::string::npos) << compiled.error();
}

// ---- Music -----------------------------------------------------------------------------

// 120 beats per minute, four rows a beat: a row is 1/8 s. Three patterns of 16 rows: 6 s.
// The bass is tied over the loop seam: the first row of A holds the last note of the order.
constexpr const char* looping_score = R"(
tempo 120
rows_per_beat 4
volume 0.8
loop
order A B A

[instrument pad]
wave triangle
attack 0.02
decay 0.3
sustain 0.6
release 0.3
vibrato 5 0.1 0.2

[instrument soft_square]
wave pulse 0.5
lowpass 1500
attack 0.01
release 0.1

[instrument hat]
wave noise
pitch 9000
attack 0.001
decay 0.04
sustain 0
release 0.02
highpass 4000

[voice bass]
instrument pad
pan -0.3
[voice tune]
instrument soft_square
pan 0.3
gain 0.5
[voice drums]

[pattern A]
bass . . . . . . . . | C3 . . . . . . .
tune E5 . G5 . C6 . - . | E5 . G5 . C6 . - .
drums hat . hat*0.5 . hat . hat*0.5 . | hat . hat*0.5 . hat . hat*0.5 .
[pattern B]
bass F2 . . . . . . . | G2 . . . . . . .
tune A5 . . . F5 . . . | G5 . . . B5 . . .
)";

// 120 beats a minute at four rows a beat is 8 rows a second, so the 48 rows of A B A last 6 s. A
// row is 5512.5 samples, not a whole number, so rounding each row's length by itself would add up
// to a wrong total.
TEST(MusicCompiler, LoopingScoreDecodesToExactlyItsRows) {
    TempFolder folder;
    const auto source = folder.write("song.score", looping_score);
    ASSERT_TRUE(contentc::compile_music(source, folder / "music/song.ogg"));

    const DecodedOgg song = decode_ogg(folder / "music/song.ogg");
    ASSERT_EQ(song.channels, 2);
    EXPECT_EQ(song.sample_rate, rate);
    for (const auto& channel : song.samples) {
        // Exact, not approximate: a release tail after the last row or padding from the encoder
        // would be heard as a gap at each repeat.
        EXPECT_EQ(channel.size(), 6u * rate);
        EXPECT_GT(rms(channel), 0.05);
        // Measured after decoding, since lossy coding can push peaks above those of the samples
        // that went in.
        EXPECT_LT(peak(channel), 1.0);
    }
}

TEST(MusicCompiler, LoopSeamHasNoClick) {
    TempFolder folder;
    const auto source = folder.write("song.score", looping_score);
    ASSERT_TRUE(contentc::compile_music(source, folder / "song.ogg"));

    // Played in a loop, the last sample is followed by the first. With the bass sounding
    // across the seam they must be as close as neighbouring samples of a smooth wave are.
    const DecodedOgg song = decode_ogg(folder / "song.ogg");
    ASSERT_EQ(song.channels, 2);
    for (const auto& channel : song.samples) {
        ASSERT_GT(channel.size(), 2u);
        // Without this check, silence at the end could satisfy the closeness test below without
        // showing that the held note crosses the seam.
        EXPECT_GT(std::abs(channel.back()), 0.01) << "the bass should sound across the seam";
        EXPECT_LT(std::abs(channel.back() - channel.front()), 0.03);
    }
}

TEST(MusicCompiler, OneShotScoreRingsOutAfterItsRows) {
    TempFolder folder;
    // Two beats (1 s) at 120; the last note is let go at the end and releases for 0.5 s.
    const auto source = folder.write("sting.score",
                                     "order A\n[instrument bell]\nwave sine\nrelease 0.5\n"
                                     "[voice v]\ninstrument bell\n"
                                     "[pattern A]\nv C5 . . . G5 . . .\n");
    ASSERT_TRUE(contentc::compile_music(source, folder / "sting.ogg"));

    const DecodedOgg sting = decode_ogg(folder / "sting.ogg");
    ASSERT_EQ(sting.channels, 2);
    // 44100 samples for the rows plus 22050 for the release, 66150 in all. A score without "loop"
    // keeps its tail after the last row. This one sets neither tempo nor rows per beat, so the
    // length also rests on the defaults of 120 and four.
    EXPECT_EQ(sting.samples[0].size(), static_cast<std::size_t>(rate + rate / 2));
    EXPECT_LT(std::abs(sting.samples[0].back()), 0.01);
}

// Covers the places where chance could slip in: noise in the score and the recipe, and the serial
// number each Ogg stream carries. The two runs write to different names, so each file comes from
// its own compile.
TEST(AudioCompiler, TwoCompilesGiveIdenticalBytes) {
    TempFolder folder;
    const auto score = folder.write("song.score", looping_score);
    const auto recipe = folder.write("hit.sfx",
                                     "[voice]\nwave noise\npitch 3000\nlength 0.1\n"
                                     "[voice]\nwave noise periodic\npitch 800\nlength 0.05\n");
    for (const char* run : {"first", "second"}) {
        ASSERT_TRUE(contentc::compile_music(score, folder / (std::string(run) + ".ogg")));
        ASSERT_TRUE(contentc::compile_sfx(recipe, folder / (std::string(run) + ".wav")));
    }
    EXPECT_EQ(file_bytes(folder / "first.ogg"), file_bytes(folder / "second.ogg"));
    EXPECT_EQ(file_bytes(folder / "first.wav"), file_bytes(folder / "second.wav"));
}

// ---- The game's own sounds -------------------------------------------------------------

fs::path content_folder() {
    // The macro is set outside this source and must expand to something a path can be made from.
    return CONTENTC_SHIPPED_CONTENT;
}

// Looks at the folder itself, not at its subfolders. A missing folder gives an empty list, so
// callers assert that they found something. Directory order is unspecified; sorting makes the
// tests go through the files in the same order each time.
std::vector<fs::path> sources_in(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> found;
    if (!fs::exists(folder)) return found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == extension) found.push_back(entry.path());
    }
    std::ranges::sort(found);
    return found;
}

TEST(GameSounds, EveryEffectIsShortAudibleAndBelowFullScale) {
    TempFolder folder;
    const auto recipes = sources_in(content_folder() / "sfx", ".sfx");
    // Without this, a wrong folder would let the test pass by checking nothing.
    ASSERT_FALSE(recipes.empty());
    for (const fs::path& recipe : recipes) {
        const fs::path output = folder / (recipe.stem().string() + ".wav");
        const auto compiled = contentc::compile_sfx(recipe, output);
        ASSERT_TRUE(compiled) << compiled.error();
        const Wav wav = read_wav(output);
        // Effects are mono, so the number of samples is also the number of frames.
        const double seconds = static_cast<double>(wav.samples.size()) / rate;
        EXPECT_GT(seconds, 0.02) << recipe;
        EXPECT_LT(seconds, 3.0) << recipe;
        EXPECT_LT(peak(wav.samples), 0.96) << recipe;
        EXPECT_GT(rms(wav.samples), 0.02) << recipe;
        // An effect that stops away from zero would end in a click.
        EXPECT_LT(std::abs(wav.samples.back()), 0.01) << recipe;
    }
}

TEST(GameSounds, EveryScoreDecodesToItsLengthAndLoopsCleanly) {
    TempFolder folder;
    // Most music lives in music/; the resting pair sits at the top, where the story screens
    // look for it by file name.
    auto scores = sources_in(content_folder() / "music", ".score");
    // The search does not enter subfolders, so this adds no score from music/ a second time.
    const auto top_level = sources_in(content_folder(), ".score");
    scores.insert(scores.end(), top_level.begin(), top_level.end());
    ASSERT_FALSE(scores.empty());
    for (const fs::path& path : scores) {
        // Names only need to be unique for one round: each output is decoded before the next is
        // written.
        const fs::path output = folder / (path.stem().string() + ".ogg");
        const auto compiled = contentc::compile_music(path, output);
        ASSERT_TRUE(compiled) << compiled.error();

        // The score is parsed again because the Ogg file does not show whether the music loops or
        // how long its rows are.
        const auto text = contentc::audio::read_text_file(path);
        ASSERT_TRUE(text);
        const auto score = contentc::audio::parse_score(path.string(), *text);
        ASSERT_TRUE(score) << score.error();
        const DecodedOgg music = decode_ogg(output);
        ASSERT_EQ(music.channels, 2) << path;
        for (const auto& channel : music.samples) {
            EXPECT_GT(rms(channel), 0.03) << path;
            EXPECT_LT(peak(channel), 1.0) << path;
            // A score played once rings out past its last row and is never joined to its
            // beginning, so neither of the checks below applies to it.
            if (!score->loops) continue;
            // The start of the row after the last one is the length of the score in samples.
            EXPECT_EQ(channel.size(), score->row_start(score->total_rows())) << path;
            // Wider than the 0.03 allowed for the test score above, so it catches large jumps at
            // the seam rather than small ones.
            EXPECT_LT(std::abs(channel.back() - channel.front()), 0.1) << path;
        }
    }
}

// Works from the parsed score alone, without compiling: the length of a loop follows from its
// rows.
TEST(GameSounds, MainMenuLoopIsHalfAMinuteToAMinute) {
    const fs::path path = content_folder() / "music/main_menu_loop.score";
    const auto text = contentc::audio::read_text_file(path);
    ASSERT_TRUE(text) << text.error();
    const auto score = contentc::audio::parse_score(path.string(), *text);
    ASSERT_TRUE(score) << score.error();
    EXPECT_TRUE(score->loops);
    const double seconds = static_cast<double>(score->row_start(score->total_rows())) / rate;
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 60.0);
}

// The story card switches from the intro to the resting loop 7.27274 s after the intro
// started; the intro is written to end right there.
TEST(GameSounds, RestingIntroEndsWhereTheRestingLoopTakesOver) {
    TempFolder folder;
    const fs::path source = content_folder() / "heroes_rest_intro.score";
    const auto compiled = contentc::compile_music(source, folder / "intro.ogg");
    ASSERT_TRUE(compiled) << compiled.error();
    const DecodedOgg intro = decode_ogg(folder / "intro.ogg");
    ASSERT_EQ(intro.channels, 2);
    const double seconds = static_cast<double>(intro.samples[0].size()) / rate;
    // A tolerance of 0.001 s is about 44 samples. Both channels have the same length, since the
    // decoder appends the same number of frames to each.
    EXPECT_NEAR(seconds, 7.27274, 0.001);
}

}  // namespace
