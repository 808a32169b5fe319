/*
 * Parses .sprite and .sheet text into a Sheet of named letter grids, checking letters against the
 * palette on the way. load_sprite_source() starts one SourceParser, which runs a FileParser per
 * file; an include statement calls back into the same SourceParser, so the include chain and the
 * list of files read are shared, while frames, parts and pending tags belong to one file.
 * Statements run from top to bottom, so a grid can only be derived from names defined above it,
 * whereas tags are resolved after the last line. The first error ends the load.
 */
#include "contentc/sprite_source.hpp"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "contentc/files.hpp"
#include "contentc/image_ops.hpp"
#include "contentc/text_lines.hpp"

namespace contentc {

namespace {

namespace fs = std::filesystem;

// Selects the rules a file is held to: a Sprite has one frame, no tags and an optional duration,
// while a Sheet must give a duration on each of its own frame lines.
enum class SourceKind { Sprite, Sheet };

// A sprite's frame is never animated; it still needs a duration to be a frame.
constexpr std::uint32_t sprite_duration_ms = 100;

using GridOp = std::function<Grid(const Grid&)>;

// A tag by the names of its first and last frames, resolved when the whole file is read.
struct PendingTag {
    std::string name;
    std::string first;
    std::string last;
    // Line of the tag statement, or of the include statement for a tag brought in from another
    // file, so errors point into the file being parsed.
    int line = 0;
};

// What one file offers to whoever includes it: its frames and tags. Parts stay private.
struct ParsedFile {
    std::vector<Frame> frames;
    std::vector<Tag> tags;
};

// parse_file() dereferences this result unchecked, so load_sprite_source() and include_statement()
// test it before they call there.
std::optional<SourceKind> kind_of(const fs::path& file) {
    if (file.extension() == ".sprite") return SourceKind::Sprite;
    if (file.extension() == ".sheet") return SourceKind::Sheet;
    return std::nullopt;
}

// Takes a word only if all of it is a number that fits the type: "10px" gives none, and so does
// "-5" for an unsigned type. from_chars does not accept a leading '+', so it is removed first to
// allow "shift +2 -1".
template <class Number>
std::optional<Number> parse_number(std::string_view word) {
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    Number value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc{} || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// '=' and '>' are left out, so a name cannot be confused with the sign that starts a derivation or
// with a swap pair.
bool is_valid_name(std::string_view name) {
    return !name.empty() && std::ranges::all_of(name, [](char c) {
        return Palette::is_palette_letter(c) || c == '_' || c == '-' || c == '.';
    });
}

std::string in_quotes(std::string_view text) {
    return "'" + std::string(text) + "'";
}

std::string size_text(const Grid& grid) {
    return std::to_string(grid.width) + "x" + std::to_string(grid.height);
}

// Carries the state that spans all files of one load. It keeps a reference to the palette, which
// must outlive it.
class SourceParser {
public:
    explicit SourceParser(const Palette& palette) : palette_(palette) {}

    // Reads and parses a file; `from_file` and `from_line` locate the include that asked.
    Result<ParsedFile> parse_file(const fs::path& file, const std::string& from_file = {},
                                  int from_line = 0);

    const std::vector<fs::path>& files_read() const { return files_read_; }

private:
    const Palette& palette_;
    std::vector<fs::path> open_files_;  // the chain of includes being read, for cycles
    // Each path once, in order of first reading, so the file the load began with comes first.
    std::vector<fs::path> files_read_;
};

// Parses a single file and is thrown away afterwards. Includes go through parser_, which creates a
// further FileParser for the included file while this one waits.
class FileParser {
public:
    FileParser(SourceParser& parser, const Palette& palette, const fs::path& file, SourceKind kind,
               std::string_view text)
        : parser_(parser),
          palette_(palette),
          file_(file),
          name_(file.string()),
          kind_(kind),
          lines_(split_lines(text)) {}

    Result<ParsedFile> parse();

private:
    Status statement(const TextLine& line);
    Status frame_statement(const std::vector<std::string_view>& words, int line);
    Status part_statement(const std::vector<std::string_view>& words, int line);
    Status tag_statement(const std::vector<std::string_view>& words, int line);
    Status include_statement(const std::vector<std::string_view>& words, int line);

    Result<Grid> read_grid(std::string_view owner, int header_line);
    Result<Grid> derive(const std::vector<std::string_view>& words, std::size_t at, int line);
    Result<std::vector<GridOp>> helpers(const std::vector<std::string_view>& words, std::size_t at,
                                        int line);
    Result<std::vector<LetterSwap>> swaps(const std::vector<std::string_view>& words,
                                          std::size_t& at, int line);
    Status check_new_name(std::string_view name, int line) const;
    Status add_frame(Frame frame, int line);
    Result<std::vector<Tag>> resolve_tags() const;
    const Grid* find(std::string_view name) const;
    std::optional<std::uint32_t> frame_index(std::string_view name) const;

    std::unexpected<std::string> error(int line, std::string_view message) const {
        return fail(located(name_, line, message));
    }

    SourceParser& parser_;
    const Palette& palette_;
    // The folder of this path is the base for include paths; name_ is the same path as text for
    // error messages.
    fs::path file_;
    std::string name_;
    SourceKind kind_;
    std::vector<TextLine> lines_;
    // Index of the next unread line, moved on by both parse() and read_grid().
    std::size_t next_line_ = 0;
    std::vector<Frame> frames_;
    // Shares one set of names with frames_, see check_new_name(). std::less<> lets find() search
    // by string_view without building a string.
    std::map<std::string, Grid, std::less<>> parts_;
    std::vector<PendingTag> tags_;
};

// The cursor moves past a line before its statement runs, because a frame or part statement may go
// on to consume the rows below it. Resolving tags only after the loop lets a tag line stand above
// the frames it names.
Result<ParsedFile> FileParser::parse() {
    while (next_line_ < lines_.size()) {
        const TextLine& line = lines_[next_line_++];
        if (Status done = statement(line); !done) return std::unexpected(done.error());
    }
    if (frames_.empty()) return fail(name_ + ": no frames; start one with a 'frame' line");
    Result<std::vector<Tag>> tags = resolve_tags();
    if (!tags) return std::unexpected(tags.error());
    return ParsedFile{frames_, std::move(*tags)};
}

Status FileParser::statement(const TextLine& line) {
    const std::vector<std::string_view> words = split_words(strip_comment(line.text));
    if (words.empty()) return {};
    const std::string_view keyword = words[0];
    if (keyword == "frame") return frame_statement(words, line.number);
    if (keyword == "part") return part_statement(words, line.number);
    if (keyword == "tag") return tag_statement(words, line.number);
    if (keyword == "include") return include_statement(words, line.number);
    // A lone word that is no keyword is taken for a grid row cut off from its header, since
    // read_grid() stops at the first blank line.
    if (words.size() == 1) {
        return error(line.number,
                     "grid rows belong right below a 'frame' or 'part' line, "
                     "with no blank line between");
    }
    return error(line.number, "unknown statement " + in_quotes(keyword) +
                                  " (expected frame, part, tag or include)");
}

// Handles "frame <name> [<ms>] [= <source> <helpers>]". The frame is added only after its grid is
// complete, so it cannot be derived from itself.
Status FileParser::frame_statement(const std::vector<std::string_view>& words, int line) {
    if (words.size() < 2) return error(line, "a frame needs a name, as in \"frame idle_0 100\"");
    const std::string name(words[1]);
    if (Status fresh = check_new_name(name, line); !fresh) return fresh;

    std::size_t at = 2;
    std::optional<std::uint32_t> duration;
    // Anything here other than '=' has to be the duration. In "frame b 80 = a mirror" this moves
    // `at` from 2 to 3, onto the '='.
    if (at < words.size() && words[at] != "=") {
        duration = parse_number<std::uint32_t>(words[at]);
        if (!duration)
            return error(line, in_quotes(words[at]) + " is not a duration in milliseconds");
        if (*duration == 0) return error(line, "a frame lasts at least 1 ms");
        ++at;
    }
    if (kind_ == SourceKind::Sheet && !duration) {
        return error(line, "frame " + in_quotes(name) +
                               " needs a duration in milliseconds, as in \"frame " + name +
                               " 100\"");
    }
    // Words left over mean a derived grid, and derive() insists that they start with '='. With
    // none left, the rows are on the lines below.
    Result<Grid> grid = at < words.size() ? derive(words, at, line) : read_grid(name, line);
    if (!grid) return std::unexpected(grid.error());
    return add_frame({name, duration.value_or(sprite_duration_ms), std::move(*grid)}, line);
}

// Parts bypass add_frame(), so they may have any size and do not count towards the one frame of a
// sprite.
Status FileParser::part_statement(const std::vector<std::string_view>& words, int line) {
    if (words.size() < 2) return error(line, "a part needs a name, as in \"part hat\"");
    const std::string name(words[1]);
    if (Status fresh = check_new_name(name, line); !fresh) return fresh;
    Result<Grid> grid = words.size() > 2 ? derive(words, 2, line) : read_grid(name, line);
    if (!grid) return std::unexpected(grid.error());
    parts_.emplace(name, std::move(*grid));
    return {};
}

Status FileParser::tag_statement(const std::vector<std::string_view>& words, int line) {
    if (kind_ == SourceKind::Sprite) {
        return error(line, "a sprite has no tags; make it a .sheet to animate it");
    }
    if (words.size() < 3 || words.size() > 4 || !is_valid_name(words[1])) {
        return error(line, "expected \"tag <name> <first frame> [<last frame>]\"");
    }
    // With only one frame named, it is both first and last: "tag blink eyes" covers a single
    // frame.
    tags_.push_back({std::string(words[1]), std::string(words[2]),
                     std::string(words.size() == 4 ? words[3] : words[2]), line});
    return {};
}

// Merges the frames and tags of another file into this one. The helpers are parsed first, so a
// mistake in them is reported without reading the file, and a name after "over" means a frame or
// part of this file, never one of the included file.
Status FileParser::include_statement(const std::vector<std::string_view>& words, int line) {
    if (words.size() < 2) return error(line, "include needs a file, as in \"include hero.sheet\"");
    // Paths are relative to the including file, not to the working directory. Folding ".." gives
    // one spelling per target: "../hero.sheet" included from "units/a/x.sheet" becomes
    // "units/hero.sheet".
    const fs::path target = (file_.parent_path() / std::string(words[1])).lexically_normal();
    if (!kind_of(target)) return error(line, "only .sprite and .sheet files can be included");
    Result<std::vector<GridOp>> ops = helpers(words, 2, line);
    if (!ops) return std::unexpected(ops.error());

    Result<ParsedFile> included = parser_.parse_file(target, name_, line);
    if (!included) return std::unexpected(included.error());
    if (kind_ == SourceKind::Sprite && !included->tags.empty()) {
        return error(line, "a sprite has no tags, and " + in_quotes(words[1]) + " has some");
    }
    // Tag indices count within the included file, but its frames may land behind others here, so
    // tags go back to names and are resolved again at the end: with three frames above, 0 to 2
    // become 3 to 5. This has to run before the next loop, which moves the frames and their names
    // away.
    for (const Tag& tag : included->tags) {
        tags_.push_back(
            {tag.name, included->frames[tag.from].name, included->frames[tag.to].name, line});
    }
    // Helpers run before add_frame() compares sizes, so it is the changed grid that must match. A
    // name already used in this file is an error at the include line.
    for (Frame& frame : included->frames) {
        for (const GridOp& op : *ops) frame.grid = op(frame.grid);
        if (Status fresh = check_new_name(frame.name, line); !fresh) return fresh;
        if (Status added = add_frame(std::move(frame), line); !added) return added;
    }
    return {};
}

// Consumes lines from the cursor up to and including the first blank one, or to the end of the
// file. The first row sets the width and later rows must match it; as rows are appended back to
// back, the pixel at column x of row y is letters[y * width + x].
Result<Grid> FileParser::read_grid(std::string_view owner, int header_line) {
    Grid grid;
    while (next_line_ < lines_.size()) {
        const TextLine& line = lines_[next_line_++];
        // Tested on the raw text, before comments are stripped, so a line holding only a comment
        // does not end the grid.
        if (is_blank(line.text)) break;
        const std::string_view row = strip_comment(line.text);
        if (row.empty()) continue;  // a comment between rows

        // Catches a statement such as "frame b 100" that follows the rows without a blank line.
        if (row.find_first_of(" \t") != std::string_view::npos) {
            return error(line.number,
                         "a grid row holds palette letters and '.' only; end the grid with a "
                         "blank line before the next statement");
        }
        // `row` is a view into the line's text, so the pointer difference is its offset, and 1 is
        // added to count columns from 1: a row that starts after two spaces has its first letter
        // in column 3.
        const int first_column = static_cast<int>(row.data() - line.text.data()) + 1;
        for (std::size_t i = 0; i < row.size(); ++i) {
            const char letter = row[i];
            if (!palette_.has(letter)) {
                return fail(
                    located(name_, line.number, first_column + static_cast<int>(i),
                            in_quotes(std::string(1, letter)) + " is not a palette letter"));
            }
        }
        if (grid.height > 0 && static_cast<int>(row.size()) != grid.width) {
            return error(line.number, "this row is " + std::to_string(row.size()) +
                                          " pixels wide, the rows above are " +
                                          std::to_string(grid.width));
        }
        grid.width = static_cast<int>(row.size());
        grid.height += 1;
        grid.letters.append(row);
    }
    // Also reached when a blank line directly follows the header. The header's line is reported,
    // as there is no row to point at.
    if (grid.height == 0) {
        return error(header_line, in_quotes(owner) +
                                      " has no rows: draw them on the lines right below, or "
                                      "derive it with '='");
    }
    return grid;
}

// Builds a grid from "= <source> <helpers>", with `at` on the '='. Helpers apply from left to
// right, so "= idle mirror shift 1 0" mirrors first and then shifts the mirrored grid.
Result<Grid> FileParser::derive(const std::vector<std::string_view>& words, std::size_t at,
                                int line) {
    if (words[at] != "=") return error(line, "expected '=', found " + in_quotes(words[at]));
    if (at + 1 >= words.size()) return error(line, "'=' needs a frame or part to start from");
    const Grid* source = find(words[at + 1]);
    if (!source)
        return error(line, "no frame or part named " + in_quotes(words[at + 1]) + " above");
    Result<std::vector<GridOp>> ops = helpers(words, at + 2, line);
    if (!ops) return std::unexpected(ops.error());
    // `source` points into frames_ or parts_. Nothing is added to either between find() and this
    // copy, so the pointer still holds, and the copy leaves the source grid unchanged.
    Grid grid = *source;
    for (const GridOp& op : *ops) grid = op(grid);
    return grid;
}

// Turns the words from `at` to the end of the line into functions without running them. The whole
// line is thus checked before a grid changes, and include_statement() can apply one list to many
// frames.
Result<std::vector<GridOp>> FileParser::helpers(const std::vector<std::string_view>& words,
                                                std::size_t at, int line) {
    std::vector<GridOp> ops;
    // Gives none past the end of the line as well as for a word that is no number, so callers can
    // look ahead without checking bounds.
    const auto number_at = [&](std::size_t i) {
        return i < words.size() ? parse_number<int>(words[i]) : std::nullopt;
    };
    while (at < words.size()) {
        const std::string_view helper = words[at++];
        if (helper == "mirror") {
            ops.emplace_back([](const Grid& grid) { return mirror(grid); });
        } else if (helper == "flip") {
            ops.emplace_back([](const Grid& grid) { return flip(grid); });
        } else if (helper == "swap") {
            // swaps() takes `at` by reference and leaves it on the first word after the pairs.
            Result<std::vector<LetterSwap>> pairs = swaps(words, at, line);
            if (!pairs) return std::unexpected(pairs.error());
            ops.emplace_back(
                [pairs = *pairs](const Grid& grid) { return swap_letters(grid, pairs); });
        } else if (helper == "shift") {
            const std::optional<int> dx = number_at(at);
            const std::optional<int> dy = number_at(at + 1);
            if (!dx || !dy) return error(line, "shift needs two whole numbers: pixels right, down");
            at += 2;
            ops.emplace_back(
                [dx = *dx, dy = *dy](const Grid& grid) { return shift(grid, dx, dy); });
        } else if (helper == "over") {
            const Grid* overlay = at < words.size() ? find(words[at]) : nullptr;
            if (!overlay) {
                return error(line, at < words.size()
                                       ? "no frame or part named " + in_quotes(words[at]) + " above"
                                       : "over needs the name of a frame or part");
            }
            ++at;
            int dx = 0;
            int dy = 0;
            // The offset is optional but taken only as a pair: "over hat 2 -1" uses both numbers
            // and "over hat mirror" keeps 0, 0. In "over hat 2" the number is left for the next
            // round, which reports it as an unknown helper.
            if (number_at(at) && number_at(at + 1)) {
                dx = *number_at(at);
                dy = *number_at(at + 1);
                at += 2;
            }
            // Captures the overlay grid by value. The pointer from find() could dangle by the time
            // the function runs, because include_statement() adds to frames_ while it is still
            // applying these functions.
            ops.emplace_back([overlay = *overlay, dx, dy](const Grid& grid) {
                return compose(grid, overlay, dx, dy);
            });
        } else {
            return error(line, "unknown helper " + in_quotes(helper) +
                                   " (expected mirror, flip, swap, shift or over)");
        }
    }
    return ops;
}

// Reads words as long as they contain '>': "swap b>p r>g mirror" yields two pairs and leaves `at`
// on "mirror" for helpers().
Result<std::vector<LetterSwap>> FileParser::swaps(const std::vector<std::string_view>& words,
                                                  std::size_t& at, int line) {
    std::vector<LetterSwap> pairs;
    for (; at < words.size() && words[at].find('>') != std::string_view::npos; ++at) {
        const std::string_view pair = words[at];
        if (pair.size() != 3 || pair[1] != '>') {
            return error(line, in_quotes(pair) + " is not a letter pair such as b>p");
        }
        // has() accepts the transparent letter too, so it may stand on either side of a pair.
        for (const char letter : {pair[0], pair[2]}) {
            if (!palette_.has(letter)) {
                return error(line, in_quotes(std::string(1, letter)) + " in " + in_quotes(pair) +
                                       " is not a palette letter");
            }
        }
        pairs.push_back({pair[0], pair[2]});
    }
    if (pairs.empty()) return error(line, "swap needs letter pairs such as b>p");
    return pairs;
}

// find() searches frames and parts alike, so a part cannot take a frame's name or the reverse, and
// a name after '=' or "over" has one meaning.
Status FileParser::check_new_name(std::string_view name, int line) const {
    if (!is_valid_name(name)) {
        return error(line, in_quotes(name) + " is not a name (letters, digits, '_', '-', '.')");
    }
    if (find(name)) return error(line, in_quotes(name) + " is already defined");
    return {};
}

// Frames enter frames_ only here, which keeps two rules for included and own frames alike: a
// sprite has one frame, and all frames match the size of the first. Callers check the name
// beforehand. Adding may move the stored frames, so pointers from find() must not be kept across
// this call.
Status FileParser::add_frame(Frame frame, int line) {
    if (kind_ == SourceKind::Sprite && !frames_.empty()) {
        return error(line, "a sprite holds one frame; make it a .sheet to animate it");
    }
    if (!frames_.empty()) {
        const Grid& first = frames_.front().grid;
        if (frame.grid.width != first.width || frame.grid.height != first.height) {
            return error(line, "frame " + in_quotes(frame.name) + " is " + size_text(frame.grid) +
                                   " but the first frame is " + size_text(first));
        }
    }
    frames_.push_back(std::move(frame));
    return {};
}

// Turns frame names into indices once all frames are known. Only frames are searched, so a tag
// that names a part fails. A tag whose first and last frame are the same passes the order check.
Result<std::vector<Tag>> FileParser::resolve_tags() const {
    std::vector<Tag> tags;
    for (const PendingTag& pending : tags_) {
        const bool taken =
            std::ranges::any_of(tags, [&](const Tag& tag) { return tag.name == pending.name; });
        if (taken)
            return error(pending.line, "tag " + in_quotes(pending.name) + " is already defined");
        const std::optional<std::uint32_t> from = frame_index(pending.first);
        const std::optional<std::uint32_t> to = frame_index(pending.last);
        if (!from || !to) {
            // Blames the first frame if that one is missing, otherwise the last.
            return error(pending.line, "tag " + in_quotes(pending.name) + " names no frame " +
                                           in_quotes(from ? pending.last : pending.first));
        }
        if (*from > *to) {
            return error(pending.line, "tag " + in_quotes(pending.name) +
                                           " runs backwards: " + in_quotes(pending.first) +
                                           " comes after " + in_quotes(pending.last));
        }
        tags.push_back({pending.name, *from, *to});
    }
    return tags;
}

// Null if the name is unknown. The pointer goes into this parser's own storage and holds only
// until the next frame is added.
const Grid* FileParser::find(std::string_view name) const {
    const auto frame = std::ranges::find(frames_, name, &Frame::name);
    if (frame != frames_.end()) return &frame->grid;
    const auto part = parts_.find(name);
    return part != parts_.end() ? &part->second : nullptr;
}

std::optional<std::uint32_t> FileParser::frame_index(std::string_view name) const {
    const auto frame = std::ranges::find(frames_, name, &Frame::name);
    if (frame == frames_.end()) return std::nullopt;
    return static_cast<std::uint32_t>(frame - frames_.begin());
}

// Reads one file and parses it, calling itself through include_statement() for nested files.
// Errors found inside the file already carry their own location and are returned as they are.
Result<ParsedFile> SourceParser::parse_file(const fs::path& file, const std::string& from_file,
                                            int from_line) {
    // Used for trouble with the file as a whole, which is reported at the include line that asked
    // for it; the file the load began with has none.
    const auto locate = [&](const std::string& message) {
        return from_file.empty() ? message : located(from_file, from_line, message);
    };
    std::error_code ignored;
    // The canonical path makes two spellings of a file, or a symbolic link to it, count as one in
    // the cycle check. Its error can be dropped, since read_text() below reports a file that
    // cannot be read.
    const fs::path identity = fs::weakly_canonical(file, ignored);
    // Only files still being parsed are compared, so reading a finished file a second time is not
    // taken for a cycle.
    if (std::ranges::find(open_files_, identity) != open_files_.end()) {
        return fail(locate(in_quotes(file.filename().string()) + " ends up including itself"));
    }
    Result<std::string> text = read_text(file);
    if (!text) return fail(locate(text.error()));
    if (std::ranges::find(files_read_, file) == files_read_.end()) files_read_.push_back(file);

    // Must be on the chain before parsing, so nested includes can see it, and comes off again on
    // failure too, because parse errors come back as values.
    open_files_.push_back(identity);
    Result<ParsedFile> parsed = FileParser(*this, palette_, file, *kind_of(file), *text).parse();
    open_files_.pop_back();
    return parsed;
}

}  // namespace

// Tests the extension first, as parse_file() relies on a known kind. The returned list of files
// holds `file` itself followed by its includes, direct and nested.
Result<LoadedSource> load_sprite_source(const std::filesystem::path& file, const Palette& palette) {
    if (!kind_of(file)) return fail(file.string() + ": not a .sprite or .sheet file");
    SourceParser parser(palette);
    Result<ParsedFile> parsed = parser.parse_file(file);
    if (!parsed) return std::unexpected(parsed.error());
    return LoadedSource{Sheet{std::move(parsed->frames), std::move(parsed->tags)},
                        parser.files_read()};
}

}  // namespace contentc
