#pragma once
// Reading a score from its text form:
//
//   [song]                  # lines before any section belong to the song too
//   tempo 112               # beats per minute (default 120)
//   rows_per_beat 4         # 4: a row is a sixteenth note (default 4)
//   volume 0.8              # peak of the finished music, 0.05 to 0.95 (default 0.8)
//   loop                    # the file loops: its end runs seamlessly into its start;
//                           # without it the music plays once and rings out
//   order A A B A           # patterns in playing order (may be split over several lines)
//
//   [instrument lead]       # a tone, written with the keys of tone.hpp
//   wave pulse 0.25
//   ...
//   [voice melody]          # one line of the music: one note at a time
//   instrument lead         # the instrument its notes use
//   pan -0.2                # -1 left to 1 right (default 0)
//   gain 0.8                # level of the voice in the mix (default 1)
//
//   [pattern A]             # one line or several per voice; rows follow each other
//   melody C5 . . . E5 . - . | G5 . . . . . . .
//
// Row cells: a pitch plays the voice's instrument; an instrument's name plays that
// instrument at its own pitch (drums); "." holds whatever sounds; "-" releases it; "|" is a
// bar line for the reader and takes no row. "*0.5" after a note scales its level. A voice a
// pattern does not mention holds throughout it. Names are declared before they are used,
// except patterns, which the order list may name before they appear.

#include <string_view>

#include "audio/audio_format.hpp"
#include "audio/score.hpp"

namespace contentc::audio {

// source names the score in error messages ("<source>:<line>: ...").
Outcome<Score> parse_score(std::string_view source, std::string_view text);

}  // namespace contentc::audio
