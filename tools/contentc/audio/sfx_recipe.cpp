/*
 * Reads the text of a sound effect into an SfxRecipe. Lines before the first [voice] header set
 * values of the whole effect; after it, each line changes the voice opened last, first trying the
 * keys special to effects and then those of a tone. Checks that need the complete text, such as
 * that each voice has a pitch, run after the loop. The first error ends the parse.
 */
#include "audio/sfx_recipe.hpp"

#include "audio/peak_level.hpp"
#include "audio/source_lines.hpp"

namespace contentc::audio {

namespace {

constexpr double longest_time = 60.0;  // seconds

// The argument count is checked first because number_at looks up words by index. Omitted optional
// arguments keep the defaults of NoteRepeat.
Outcome<NoteRepeat> parse_repeat(const SourceLine& line) {
    if (auto arguments = line.expect_arguments(2, 4); !arguments) {
        return std::unexpected(arguments.error());
    }
    NoteRepeat repeat;
    auto count = line.number_at(1, 1.0, 64.0);
    if (!count) return std::unexpected(count.error());
    if (*count != static_cast<int>(*count)) return line.error("the repeat count must be whole");
    repeat.count = static_cast<int>(*count);
    auto interval = line.number_at(2, 0.0, longest_time);
    if (!interval) return std::unexpected(interval.error());
    repeat.interval = *interval;
    // The key counts as a word, so more than 3 words means that a third argument is present.
    if (line.words.size() > 3) {
        auto semitones = line.number_at(3, -48.0, 48.0);
        if (!semitones) return std::unexpected(semitones.error());
        repeat.semitones = *semitones;
    }
    if (line.words.size() > 4) {
        auto factor = line.number_at(4, 0.0, 2.0);
        if (!factor) return std::unexpected(factor.error());
        repeat.level_factor = *factor;
    }
    return repeat;
}

// Applies a key that only effect voices have; false when the key is not one of them.
Outcome<bool> apply_voice_key(SfxVoice& voice, const SourceLine& line) {
    const std::string& key = line.key();
    if (key == "start" || key == "length") {
        // A start of 0 is valid, but a length must be at least 0.001 s.
        auto seconds = line.only_number(key == "start" ? 0.0 : 0.001, longest_time);
        if (!seconds) return std::unexpected(seconds.error());
        (key == "start" ? voice.start : voice.length) = *seconds;
        return true;
    }
    if (key == "repeat") {
        auto repeat = parse_repeat(line);
        if (!repeat) return std::unexpected(repeat.error());
        voice.repeat = *repeat;
        return true;
    }
    // Keys not matched above go to the tone, whose false result marks a key that neither of them
    // knows.
    return apply_tone_key(voice.tone, line);
}

Outcome<void> apply_top_key(SfxRecipe& recipe, const SourceLine& line) {
    if (line.key() != "volume") {
        return line.error(concat("unknown key '", line.key(), "' before the first [voice]"));
    }
    auto volume = line.only_number(0.05, loudest_peak);
    if (!volume) return std::unexpected(volume.error());
    recipe.volume = *volume;
    return {};
}

}  // namespace

Outcome<SfxRecipe> parse_sfx_recipe(std::string_view source, std::string_view text) {
    SfxRecipe recipe;
    std::vector<int> voice_lines;  // where each voice was opened, for messages
    for (const SourceLine& line : split_source_lines(source, text)) {
        if (auto header = section_header(line)) {
            // Only the first word is examined. The label is not stored, so two voices may share
            // one or have none.
            if (header->empty() || (*header)[0] != "voice") {
                return line.error("unknown section (an effect has only [voice] sections)");
            }
            recipe.voices.emplace_back();
            // Grows in step with recipe.voices, so the same index finds a voice and its header
            // line.
            voice_lines.push_back(line.number);
            continue;
        }
        if (recipe.voices.empty()) {
            if (auto applied = apply_top_key(recipe, line); !applied) {
                return std::unexpected(applied.error());
            }
            continue;
        }
        auto applied = apply_voice_key(recipe.voices.back(), line);
        if (!applied) return std::unexpected(applied.error());
        if (!*applied) return line.error(concat("unknown key '", line.key(), "'"));
    }

    if (recipe.voices.empty()) {
        return std::unexpected(concat(source, ": the recipe has no [voice]"));
    }
    // A pitch may stand on any line of its voice, so its absence shows only once the text is
    // finished. The renderer dereferences pitch_hz and depends on this check.
    for (std::size_t i = 0; i < recipe.voices.size(); ++i) {
        if (!recipe.voices[i].tone.pitch_hz) {
            return std::unexpected(concat(source, ":", voice_lines[i], ": the voice has no pitch"));
        }
    }
    return recipe;
}

}  // namespace contentc::audio
