/*
 * Builds a Score in a single pass over the lines, then turns the names in the order list into
 * indices. A section header selects the current section, and other lines go to that section's
 * handler, which writes into the one Score under construction. A pattern is gathered in a draft
 * first; the next header or the end of the text closes it, checks its row counts and moves it into
 * the score. Instruments, voices and patterns are referred to by their position in vectors that
 * only grow here, so a stored index stays valid. The first error ends the parse.
 */
#include "audio/score_parser.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

#include "audio/peak_level.hpp"
#include "audio/pitch.hpp"
#include "audio/source_lines.hpp"

namespace contentc::audio {

namespace {

enum class Section { Song, Instrument, Voice, Pattern };

// Linear search that returns a position instead of a pointer, since push_back may move the
// elements. Position 0 is a valid hit, so callers must test the optional itself and not the number
// inside it.
template <class Named>
std::optional<std::size_t> find_named(const std::vector<Named>& items, std::string_view name) {
    const auto found = std::ranges::find(items, name, &Named::name);
    if (found == items.end()) return std::nullopt;
    return static_cast<std::size_t>(found - items.begin());
}

// A pattern while its lines are read; it becomes a Pattern once its section ends.
struct PatternDraft {
    // Kept because a pattern's row counts can be judged only at its end, when the line that opened
    // it is no longer at hand for the message.
    int header_line = 0;
    std::string name;
    std::vector<std::vector<Cell>> cells;  // per voice
    // Separates a voice that has a line but no cells, which counts as 0 rows, from a voice the
    // pattern leaves out, which close_pattern skips.
    std::vector<bool> mentioned;           // per voice
};

// One word of an order line, held back as text until all patterns are known, with its line number
// for a late error.
struct OrderEntry {
    int line = 0;
    std::string pattern;
};

// Carries the state of one parse. parse() moves the score out at the end, so each object serves a
// single call.
class ScoreParser {
public:
    explicit ScoreParser(std::string_view source) : source_(source) {}

    Outcome<Score> parse(std::string_view text) {
        for (const SourceLine& line : split_source_lines(source_, text)) {
            auto handled = section_header(line) ? open_section(line) : apply_line(line);
            if (!handled) return std::unexpected(handled.error());
        }
        // No header follows the last pattern, so it is closed here. This must come before
        // resolve_order, which finds only patterns already moved into the score.
        if (auto closed = close_pattern(); !closed) return std::unexpected(closed.error());
        if (auto resolved = resolve_order(); !resolved) return std::unexpected(resolved.error());
        return std::move(score_);
    }

private:
    Outcome<void> open_section(const SourceLine& line) {
        // Closing comes first so that the checks below see the pattern just finished: a second
        // [pattern A] directly after the first is caught because A is already in score_.patterns.
        if (auto closed = close_pattern(); !closed) return closed;
        // The dereference relies on parse() having sent only header lines here.
        const std::vector<std::string> header = *section_header(line);
        if (header.size() == 1 && header[0] == "song") {
            section_ = Section::Song;
            return {};
        }
        // Names are a single word, so "[voice lead guitar]", with three words, is refused, as is
        // an empty "[]".
        if (header.size() != 2) {
            const char* sections = "[song], [instrument name], [voice name] or [pattern name]";
            return line.error(concat("a section is ", sections));
        }
        const std::string& kind = header[0];
        const std::string& name = header[1];
        if (kind == "instrument") {
            if (find_named(score_.instruments, name)) return duplicate(line, kind, name);
            score_.instruments.push_back({.name = name, .tone = {}});
            section_ = Section::Instrument;
        } else if (kind == "voice") {
            if (find_named(score_.voices, name)) return duplicate(line, kind, name);
            // Each draft sizes its cells by the number of voices at that moment. A voice added
            // later would leave earlier patterns with fewer cell lists than there are voices.
            if (!score_.patterns.empty()) {
                return line.error("voices are declared before the first pattern");
            }
            // The instrument may stay unset: such a voice can still play cells that name an
            // instrument themselves. parse_cell reports an error only when a bare pitch needs it.
            score_.voices.push_back(
                Voice{.name = name, .instrument = std::nullopt, .pan = 0.0, .gain = 1.0});
            section_ = Section::Voice;
        } else if (kind == "pattern") {
            if (find_named(score_.patterns, name)) return duplicate(line, kind, name);
            // Both vectors get one slot per voice, indexed like score_.voices. The number of
            // voices can't change while the draft is open, because opening any section closes it
            // first.
            pattern_ = PatternDraft{.header_line = line.number,
                                    .name = name,
                                    .cells = std::vector<std::vector<Cell>>(score_.voices.size()),
                                    .mentioned = std::vector<bool>(score_.voices.size())};
            section_ = Section::Pattern;
        } else {
            return line.error(concat("unknown section '", kind, "'"));
        }
        return {};
    }

    static Outcome<void> duplicate(const SourceLine& line, std::string_view kind,
                                   std::string_view name) {
        return line.error(concat(kind, " '", name, "' is declared twice"));
    }

    Outcome<void> apply_line(const SourceLine& line) {
        switch (section_) {
            case Section::Song: return apply_song_key(line);
            case Section::Instrument: return apply_instrument_key(line);
            case Section::Voice: return apply_voice_key(line);
            case Section::Pattern: return apply_pattern_line(line);
        }
        // Each case above returns, so only a value outside the enumerators would get here.
        return {};
    }

    Outcome<void> apply_song_key(const SourceLine& line) {
        const std::string& key = line.key();
        if (key == "loop") {
            if (auto count = line.expect_arguments(0, 0); !count) return count;
            score_.loops = true;
            return {};
        }
        // Entries are appended, so several order lines join into one list. The limit of 1024 names
        // applies to each line, not to the whole list.
        if (key == "order") {
            if (auto count = line.expect_arguments(1, 1024); !count) return count;
            for (std::size_t i = 1; i < line.words.size(); ++i) {
                order_.push_back({.line = line.number, .pattern = line.words[i]});
            }
            return {};
        }
        if (key == "tempo") return store(score_.tempo_bpm, line.only_number(20.0, 400.0));
        if (key == "volume") return store(score_.volume, line.only_number(0.05, loudest_peak));
        if (key == "rows_per_beat") {
            auto rows = line.only_number(1.0, 16.0);
            if (!rows) return std::unexpected(rows.error());
            // The cast drops the fraction, so 4.5 becomes 4 and differs from the value read. The
            // range check before it keeps the cast within what an int can hold.
            if (*rows != static_cast<int>(*rows)) return line.error("rows_per_beat must be whole");
            score_.rows_per_beat = static_cast<int>(*rows);
            return {};
        }
        return line.error(concat("unknown song key '", key, "'"));
    }

    // Passes on the error of a parsed number, or writes the number. The target keeps its former
    // value on failure.
    static Outcome<void> store(double& target, const Outcome<double>& value) {
        if (!value) return std::unexpected(value.error());
        target = *value;
        return {};
    }

    Outcome<void> apply_instrument_key(const SourceLine& line) {
        // The open instrument is the last one, because open_section pushes it before it selects
        // this section. The result has three forms: an error for a bad argument, false for a key
        // that tones don't have, and true when the key was applied.
        auto applied = apply_tone_key(score_.instruments.back().tone, line);
        if (!applied) return std::unexpected(applied.error());
        if (!*applied) return line.error(concat("unknown instrument key '", line.key(), "'"));
        return {};
    }

    Outcome<void> apply_voice_key(const SourceLine& line) {
        Voice& voice = score_.voices.back();
        const std::string& key = line.key();
        if (key == "instrument") {
            if (auto count = line.expect_arguments(1, 1); !count) return count;
            // Resolved to an index at once, so the instrument has to be declared above this line.
            voice.instrument = find_named(score_.instruments, line.words[1]);
            if (!voice.instrument) {
                return line.error(concat("unknown instrument '", line.words[1], "'"));
            }
            return {};
        }
        if (key == "pan") return store(voice.pan, line.only_number(-1.0, 1.0));
        if (key == "gain") return store(voice.gain, line.only_number(0.0, 4.0));
        return line.error(concat("unknown voice key '", key, "'"));
    }

    // Appends the line's cells to those its voice already has, so two lines of 8 cells for one
    // voice make 16 rows. Voices may take turns in any order, since their lengths are compared
    // only in close_pattern.
    Outcome<void> apply_pattern_line(const SourceLine& line) {
        const auto voice = find_named(score_.voices, line.key());
        if (!voice) return line.error(concat("unknown voice '", line.key(), "'"));
        pattern_->mentioned[*voice] = true;
        for (std::size_t i = 1; i < line.words.size(); ++i) {
            if (line.words[i] == "|") continue;
            auto cell = parse_cell(line, score_.voices[*voice], line.words[i]);
            if (!cell) return std::unexpected(cell.error());
            pattern_->cells[*voice].push_back(*cell);
        }
        return {};
    }

    // Tries the readings of a word in a fixed order: hold or release, then an optional level
    // suffix, then an instrument name, then a pitch. An instrument whose name looks like a pitch
    // therefore wins over that pitch.
    Outcome<Cell> parse_cell(const SourceLine& line, const Voice& voice,
                             std::string_view word) const {
        if (word == ".") return Cell{.kind = CellKind::Hold};
        if (word == "-") return Cell{.kind = CellKind::Release};

        Cell cell{.kind = CellKind::Note};
        // "C5*0.5" splits at position 2 into the word "C5" and the level text "0.5".
        const std::size_t star = word.find('*');
        if (star != std::string_view::npos) {
            const std::string_view level = word.substr(star + 1);
            const auto [end, status] =
                std::from_chars(level.data(), level.data() + level.size(), cell.level);
            // The number must use up the whole text, so "0.5x" fails. The range test is written as
            // a negation so that NaN, which from_chars can read, fails too.
            if (status != std::errc{} || end != level.data() + level.size() ||
                !(cell.level >= 0.0 && cell.level <= 4.0)) {
                return line.error(
                    concat("'", word, "': the level after '*' must be a number from 0 to 4"));
            }
            word = word.substr(0, star);
        }

        if (const auto instrument = find_named(score_.instruments, word)) {
            // A cell that names an instrument ignores the voice's own one and has no other source
            // for its pitch, so the instrument must define it.
            const auto& pitch = score_.instruments[*instrument].tone.pitch_hz;
            if (!pitch) return line.error(concat("instrument '", word, "' has no pitch"));
            cell.instrument = *instrument;
            cell.pitch_hz = *pitch;
            return cell;
        }
        const auto pitch = parse_pitch(word);
        if (!pitch) {
            return line.error(concat("'", word, "' is not a note, an instrument, '.' or '-'"));
        }
        // Needed only at this point, since hold, release and named instruments have returned
        // already.
        if (!voice.instrument) {
            return line.error(concat("voice '", voice.name, "' has no instrument to play ", word));
        }
        cell.instrument = *voice.instrument;
        cell.pitch_hz = *pitch;
        return cell;
    }

    // Turns the draft into a finished pattern, and does nothing when none is open, so it can be
    // called at every header and once more at the end.
    Outcome<void> close_pattern() {
        if (!pattern_) return {};
        PatternDraft draft = std::move(*pattern_);
        // A moved-from optional still holds a value. Without the reset the next call would take
        // the emptied draft for another open pattern.
        pattern_.reset();

        Pattern pattern{.name = draft.name, .rows = 0, .cells = std::move(draft.cells)};
        std::optional<std::size_t> first_voice;
        // The first mentioned voice sets the row count and the others must match it: 16 cells for
        // one and 12 for the next is an error. Voices left out keep an empty cell list, which
        // stands for holding throughout.
        for (std::size_t v = 0; v < score_.voices.size(); ++v) {
            if (!draft.mentioned[v]) continue;
            const std::size_t rows = pattern.cells[v].size();
            if (!first_voice) {
                first_voice = v;
                pattern.rows = rows;
            } else if (rows != pattern.rows) {
                return std::unexpected(
                    concat(source_, ":", draft.header_line, ": pattern '", pattern.name,
                           "': voice '", score_.voices[v].name, "' has ", rows, " rows but voice '",
                           score_.voices[*first_voice].name, "' has ", pattern.rows));
            }
        }
        // Catches a pattern without voice lines as well as one whose lines contain only bar lines.
        if (pattern.rows == 0) {
            return std::unexpected(concat(source_, ":", draft.header_line, ": pattern '",
                                          pattern.name, "' has no rows"));
        }
        score_.patterns.push_back(std::move(pattern));
        return {};
    }

    // Looks up each order name now that all patterns exist. With A declared before B, "A A B A"
    // becomes 0 0 1 0. The order list is required, even for a score with a single pattern.
    Outcome<void> resolve_order() {
        if (order_.empty()) {
            return std::unexpected(concat(source_, ": the song has no order list"));
        }
        for (const OrderEntry& entry : order_) {
            const auto pattern = find_named(score_.patterns, entry.pattern);
            if (!pattern) {
                return std::unexpected(concat(source_, ":", entry.line,
                                              ": the order names unknown pattern '", entry.pattern,
                                              "'"));
            }
            score_.order.push_back(*pattern);
        }
        return {};
    }

    // A view, so the caller's string must outlive the parser.
    std::string_view source_;
    Score score_;
    Section section_ = Section::Song;
    // Holds a value while pattern lines are being read; apply_pattern_line dereferences it without
    // a check on that ground.
    std::optional<PatternDraft> pattern_;
    std::vector<OrderEntry> order_;
};

}  // namespace

Outcome<Score> parse_score(std::string_view source, std::string_view text) {
    return ScoreParser(source).parse(text);
}

}  // namespace contentc::audio
