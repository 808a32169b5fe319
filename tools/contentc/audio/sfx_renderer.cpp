/*
 * Renders each voice's notes one after another and adds them into a shared mono buffer, which
 * grows to the end of the latest note. The level is adjusted once, after all notes are summed,
 * because overlapping notes change the peak.
 */
#include "audio/sfx_renderer.hpp"

#include <cmath>

#include "audio/peak_level.hpp"
#include "audio/pitch.hpp"

namespace contentc::audio {

namespace {

// Adds samples into mix from offset on, growing the mix as needed.
void mix_in(std::vector<float>& mix, std::size_t offset, const std::vector<float>& samples) {
    // The buffer never shrinks, and resize fills new samples with zero, so a gap before the offset
    // is silent.
    if (mix.size() < offset + samples.size()) mix.resize(offset + samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) mix[offset + i] += samples[i];
}

void render_voice(const SfxVoice& voice, std::vector<float>& mix) {
    Tone tone = voice.tone;
    // Each note is worked out from k, not from the note before. With "repeat 3 0.06 5 0.7", k = 2
    // starts 0.12 s after the first note, lies 10 semitones higher and has 0.7 * 0.7 = 0.49 of its
    // gain.
    for (int k = 0; k < voice.repeat.count; ++k) {
        const double start = voice.start + k * voice.repeat.interval;
        const double pitch = transpose(*voice.tone.pitch_hz, k * voice.repeat.semitones);
        tone.gain = voice.tone.gain * std::pow(voice.repeat.level_factor, k);
        const auto offset = static_cast<std::size_t>(std::lround(start * sample_rate));
        mix_in(mix, offset, render_note(tone, pitch, voice.length));
    }
}

}  // namespace

Outcome<std::vector<float>> render_sfx(const SfxRecipe& recipe, std::string_view source) {
    std::vector<float> mix;
    for (const SfxVoice& voice : recipe.voices) render_voice(voice, mix);
    // The span presents the mono mix as a list of one channel.
    if (auto normalised = normalise_peak(std::span(&mix, 1), recipe.volume, source); !normalised) {
        return std::unexpected(normalised.error());
    }
    return mix;
}

}  // namespace contentc::audio
