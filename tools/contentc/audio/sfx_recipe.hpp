#pragma once
// A sound effect's recipe: one or more voices, each a tone started at a moment and held for a
// while, optionally repeated as a run of echoes or an arpeggio. The text form:
//
//   volume 0.7              # peak of the finished sound, 0.05 to 0.95 (default 0.8)
//   [voice chime]           # a voice; the label after "voice" is free text
//   start 0.05              # seconds after the sound begins (default 0)
//   length 0.08             # seconds the note is held before its release (default 0.1)
//   repeat 3 0.06 5 0.7     # 3 notes in all, 0.06 s apart, each 5 semitones higher and
//                           # at 0.7 times the level of the one before (last two optional)
//   pitch E6                # required: a note or a frequency in Hz
//   ...any other tone key (see tone.hpp)

#include <string_view>
#include <vector>

#include "audio/audio_format.hpp"
#include "audio/tone.hpp"

namespace contentc::audio {

struct NoteRepeat {
    int count = 1;              // notes in all, the first included
    double interval = 0.0;      // seconds between note starts
    double semitones = 0.0;     // transposition added at each repeat
    double level_factor = 1.0;  // level of each repeat relative to the previous one
};

struct SfxVoice {
    Tone tone;            // tone.pitch_hz is always set
    double start = 0.0;   // seconds
    double length = 0.1;  // seconds held
    NoteRepeat repeat;
};

struct SfxRecipe {
    double volume = 0.8;
    std::vector<SfxVoice> voices;  // at least one
};

// source names the recipe in error messages ("<source>:<line>: ...").
Outcome<SfxRecipe> parse_sfx_recipe(std::string_view source, std::string_view text);

}  // namespace contentc::audio
