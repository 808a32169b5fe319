/*
 * Brings the assets folder up to date with the content folder. Source files become jobs, and a job
 * either keeps its record from the last manifest, when its inputs hash the same and its outputs
 * exist, or is compiled into a new record. The new set of records then decides which old outputs
 * are removed, is saved as the next manifest, and selects the pictures for the atlas. Problems are
 * gathered in one shared report, so a source that fails does not stop the others.
 */
#include "contentc/content_build.hpp"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "audio/audio_compiler.hpp"
#include "contentc/atlas.hpp"
#include "contentc/build_manifest.hpp"
#include "contentc/content_hash.hpp"
#include "contentc/content_tree.hpp"
#include "contentc/files.hpp"
#include "contentc/png_codec.hpp"
#include "contentc/sheet_json.hpp"
#include "contentc/source_rules.hpp"
#include "contentc/sprite_source.hpp"
#include "fonts/font_compiler.hpp"

namespace contentc {

namespace {

namespace fs = std::filesystem;

// One source on its way through the build.
struct Job {
    fs::path relative;  // in the content folder
    SourceType type;
    std::vector<fs::path> outputs;  // in the assets folder
};

// Holds the state of one build. The report is held by reference and must outlive the object. Both
// folders pass through normal_folder first, because later checks compare them as path text and not
// by looking at the disk.
class ContentBuild {
public:
    ContentBuild(const BuildOptions& options, BuildReport& report)
        : content_dir_(normal_folder(options.content_dir)),
          assets_dir_(normal_folder(options.assets_dir)),
          compiler_id_(options.compiler_id),
          report_(report) {}

    void run();

private:
    std::optional<Job> plan(const fs::path& relative, std::map<fs::path, fs::path>& owners);
    SourceRecord build_source(const Job& job, const SourceRecord* reusable,
                              const SourceRecord* previous);
    bool is_up_to_date(const SourceRecord& record) const;
    Result<SourceRecord> make(const Job& job);
    Result<std::vector<fs::path>> compile(const Job& job);
    Result<std::vector<fs::path>> compile_art(const Job& job);
    Status copy(const Job& job);
    Status compile_external(const Job& job);
    std::optional<std::string> fingerprint(const std::vector<std::string>& inputs) const;
    void remove_stale_outputs(const BuildManifest& previous, const BuildManifest& next);
    void pack_art(const BuildManifest& built);
    Status write_if_changed(const fs::path& relative, std::span<const std::uint8_t> bytes);
    void remove_empty_folders(fs::path folder) const;
    const Result<Palette>& palette();

    fs::path content_dir_;
    fs::path assets_dir_;
    std::string compiler_id_;
    BuildReport& report_;
    std::optional<Result<Palette>> palette_;  // read on first use
};

std::string generic(const fs::path& path) {
    return path.generic_string();
}

// True when `inner` is `outer` or lies somewhere under it.
bool is_within(const fs::path& inner, const fs::path& outer) {
    // Works on the path text alone. "/game/content" seen from "/game" is "content", which is
    // inside; "/game" seen from "/game/content" is "..", which is not. Equal paths give "." and
    // count as inside. An empty result means that no relative path exists, as between an absolute
    // and a relative one.
    const fs::path relative = inner.lexically_relative(outer);
    return !relative.empty() && *relative.begin() != "..";
}

// A failed source keeps every output it may have written on record, so that they are removed
// if the source goes; its empty fingerprint makes the next build try it again.
SourceRecord failed_record(const Job& job, const SourceRecord* previous) {
    SourceRecord failed{"", {generic(job.relative)}, {}};
    for (const fs::path& output : job.outputs) failed.outputs.push_back(generic(output));
    // Earlier outputs can differ from the ones planned now. Listing them too keeps
    // remove_stale_outputs from deleting them while their source is still there but broken.
    if (previous) {
        for (const std::string& output : previous->outputs) {
            if (std::ranges::find(failed.outputs, output) == failed.outputs.end()) {
                failed.outputs.push_back(output);
            }
        }
    }
    return failed;
}

void ContentBuild::run() {
    // Outputs inside the sources would be read back as sources on the next build.
    if (is_within(assets_dir_, content_dir_) || is_within(content_dir_, assets_dir_)) {
        report_.errors.push_back("the content folder '" + content_dir_.string() +
                                 "' and the assets folder '" + assets_dir_.string() +
                                 "' must not contain one another");
        return;
    }
    Result<std::vector<fs::path>> files = list_content(content_dir_);
    if (!files) {
        report_.errors.push_back(files.error());
        return;
    }
    Result<BuildManifest> previous = read_manifest(assets_dir_);
    if (!previous) {
        // From here an unreadable manifest acts like a first build: no record can be reused, and
        // no output counts as stale, since removal works from the previous records.
        report_.warnings.push_back(previous.error() + "; making everything again");
        previous = BuildManifest{};
    }
    const bool same_compiler = previous->compiler == compiler_id_;

    BuildManifest next{compiler_id_, {}};
    std::map<fs::path, fs::path> owners;  // output → the source that makes it
    for (const fs::path& relative : *files) {
        const std::optional<Job> job = plan(relative, owners);
        // A file without a job gets no record in next, so outputs it had in the last build become
        // stale unless another source now makes them.
        if (!job) continue;
        const std::string key = generic(relative);
        const auto old = previous->sources.find(key);
        const SourceRecord* old_record = old != previous->sources.end() ? &old->second : nullptr;
        // A record from a different compiler cannot show that its outputs are current, but it
        // still lists files on disk. It is therefore withheld as reusable and passed on as
        // previous. Both pointers lead into previous, which must not change during this loop.
        next.sources[key] = build_source(*job, same_compiler ? old_record : nullptr, old_record);
    }
    // Must wait until the loop has recorded the outputs of the whole build. An output that passed
    // from one source to another would otherwise look stale and be deleted.
    remove_stale_outputs(*previous, next);
    if (Status written = write_manifest(assets_dir_, next); !written) {
        report_.errors.push_back(written.error());
    }
    // Comes after the jobs because it reads their PNG files back from the assets folder.
    pack_art(next);
}

// Every picture the build made goes into the atlas, made again from the pictures on each
// build: packing is cheap, and a page whose bytes did not change is left as it was.
void ContentBuild::pack_art(const BuildManifest& built) {
    std::vector<AtlasPicture> pictures;
    for (const auto& [source, record] : built.sources) {
        const SourceType type = source_type(source);
        // PNG files that were merely copied stay out of the atlas. So do failed sources: the
        // outputs on their record may be old or absent.
        if ((type != SourceType::Sprite && type != SourceType::Sheet) ||
            record.fingerprint.empty()) {
            continue;
        }
        // For art the PNG is the first output; compile_art writes them in that order.
        const std::string& png = record.outputs.front();
        Result<std::vector<std::uint8_t>> bytes = read_bytes(assets_dir_ / png);
        // A read error is wrapped as a failed image, so that the check below reports read and
        // decode failures alike.
        Result<Image> image =
            bytes ? decode_png(*bytes) : Result<Image>(std::unexpected(bytes.error()));
        if (!image) {
            report_.errors.push_back((assets_dir_ / png).string() + ": " + image.error());
            continue;
        }
        pictures.push_back({png, std::move(*image)});
    }
    const Atlas atlas = pack_atlas(std::move(pictures));
    for (std::size_t i = 0; i < atlas.pages.size(); ++i) {
        Result<std::vector<std::uint8_t>> png = encode_png(atlas.pages[i]);
        Status written =
            png ? write_if_changed(atlas_page_path(i), *png) : Status(std::unexpected(png.error()));
        if (!written) report_.errors.push_back(written.error());
    }
    // Pages beyond the last, left by a build that packed more.
    for (std::size_t i = atlas.pages.size(); fs::exists(assets_dir_ / atlas_page_path(i)); ++i) {
        std::error_code error;
        fs::remove(assets_dir_ / atlas_page_path(i), error);
    }
    const std::string json = atlas_json(atlas);
    // A view of json's own bytes, so json must stay alive and unchanged until the write below is
    // done.
    const std::span<const std::uint8_t> text(reinterpret_cast<const std::uint8_t*>(json.data()),
                                             json.size());
    if (Status written = write_if_changed(fs::path(atlas_file_name), text); !written) {
        report_.errors.push_back(written.error());
    }
}

Status ContentBuild::write_if_changed(const fs::path& relative,
                                      std::span<const std::uint8_t> bytes) {
    const fs::path file = assets_dir_ / relative;
    // An old file that is missing or cannot be read counts as different and is written anew.
    if (Result<std::vector<std::uint8_t>> old = read_bytes(file);
        old && std::ranges::equal(*old, bytes)) {
        return {};
    }
    return write_file(file, bytes);
}

// `reusable` is the last build's record when the same compiler made it; `previous` is that
// record in any case.
SourceRecord ContentBuild::build_source(const Job& job, const SourceRecord* reusable,
                                        const SourceRecord* previous) {
    const std::string key = generic(job.relative);
    // A reused record goes into the next manifest unchanged, so its fingerprint can be checked
    // again by the following build.
    if (reusable && is_up_to_date(*reusable)) {
        report_.up_to_date.push_back(key);
        return *reusable;
    }
    Result<SourceRecord> made = make(job);
    if (!made) {
        report_.errors.push_back(made.error());
        return failed_record(job, previous);
    }
    report_.made.push_back(key);
    return std::move(*made);
}

std::optional<Job> ContentBuild::plan(const fs::path& relative,
                                      std::map<fs::path, fs::path>& owners) {
    const SourceType type = source_type(relative);
    if (type == SourceType::Ignored) return std::nullopt;
    if (type == SourceType::Unknown) {
        report_.warnings.push_back((content_dir_ / relative).string() + ": no rule for '" +
                                   relative.extension().string() + "' files; skipped");
        return std::nullopt;
    }
    Job job{relative, type, output_paths(relative, type)};
    for (const fs::path& output : job.outputs) {
        // emplace leaves an existing owner in place and returns fresh as false. The source listed
        // first thus keeps the output, and the later one is reported and gets no job.
        const auto [owner, fresh] = owners.emplace(output, relative);
        if (!fresh) {
            report_.errors.push_back((content_dir_ / relative).string() + ": it and '" +
                                     generic(owner->second) + "' both make '" + generic(output) +
                                     "'; rename one of them");
            return std::nullopt;
        }
    }
    return job;
}

bool ContentBuild::is_up_to_date(const SourceRecord& record) const {
    // An empty fingerprint marks a failed attempt, so the source is made again even if its files
    // are unchanged and its outputs exist.
    if (record.fingerprint.empty()) return false;
    const bool outputs_exist = std::ranges::all_of(record.outputs, [&](const std::string& output) {
        return fs::exists(assets_dir_ / output);
    });
    // With an unreadable input there is no fingerprint, and an empty optional is unequal to any
    // string, so the source is made again. Outputs are tested for existence alone; their bytes are
    // not compared.
    return outputs_exist && fingerprint(record.inputs) == record.fingerprint;
}

Result<SourceRecord> ContentBuild::make(const Job& job) {
    Result<std::vector<fs::path>> files_read = compile(job);
    if (!files_read) return std::unexpected(files_read.error());

    SourceRecord record;
    for (const fs::path& file : *files_read) {
        // Inputs are stored relative to the content folder, which is the form that fingerprint
        // joins to that folder again.
        record.inputs.push_back(generic(file.lexically_relative(content_dir_)));
    }
    for (const fs::path& output : job.outputs) record.outputs.push_back(generic(output));
    // Uses the same function and the same list order as is_up_to_date, so unchanged inputs give an
    // equal value in the next build. It reads the files again after compiling; one that has gone
    // by then fails the source here.
    const std::optional<std::string> made_from = fingerprint(record.inputs);
    if (!made_from) return fail((content_dir_ / job.relative).string() + ": changed while read");
    record.fingerprint = *made_from;
    return record;
}

// Returns every file the source was made from, as absolute paths.
Result<std::vector<fs::path>> ContentBuild::compile(const Job& job) {
    if (job.type == SourceType::Sprite || job.type == SourceType::Sheet) return compile_art(job);
    const Status compiled = job.type == SourceType::Copy ? copy(job) : compile_external(job);
    if (!compiled) return std::unexpected(compiled.error());
    // These kinds record their own source as the single input. If one of their compilers comes to
    // depend on further files, those must be returned here too, or editing them would not cause a
    // new build.
    return std::vector<fs::path>{content_dir_ / job.relative};
}

Result<std::vector<fs::path>> ContentBuild::compile_art(const Job& job) {
    const Result<Palette>& colors = palette();
    if (!colors) return std::unexpected(colors.error());
    Result<LoadedSource> source = load_sprite_source(content_dir_ / job.relative, *colors);
    if (!source) return std::unexpected(source.error());

    // The palette counts as an input of art, so editing it remakes the sprites and sheets that
    // were painted with it.
    std::vector<fs::path> files_read{content_dir_ / palette_file_name};
    files_read.insert(files_read.end(), source->files_read.begin(), source->files_read.end());

    const Sheet& sheet = source->sheet;
    const SheetLayout layout = lay_out(sheet);
    // A sprite is painted as its first frame alone, without the sheet layout, so its PNG has
    // exactly the size of that frame's grid.
    const Image image = job.type == SourceType::Sprite ? paint(sheet.frames.front().grid, *colors)
                                                       : render_sheet(sheet, *colors, layout);
    Result<std::vector<std::uint8_t>> png = encode_png(image);
    if (!png) return fail((content_dir_ / job.relative).string() + ": " + png.error());
    if (Status written = write_file(assets_dir_ / job.outputs[0], *png); !written) {
        return std::unexpected(written.error());
    }
    // Relies on output_paths listing two outputs for a sheet, the PNG first and the JSON second.
    // The JSON refers to the PNG by its bare file name, without folders.
    if (job.type == SourceType::Sheet) {
        const std::string json = sheet_json(sheet, layout, job.outputs[0].filename().string());
        if (Status written = write_file(assets_dir_ / job.outputs[1], json); !written) {
            return std::unexpected(written.error());
        }
    }
    return files_read;
}

// JSON and PNG files are checked on the way, so that a broken one fails the build rather
// than the game.
Status ContentBuild::copy(const Job& job) {
    const fs::path source = content_dir_ / job.relative;
    Result<std::vector<std::uint8_t>> bytes = read_bytes(source);
    if (!bytes) return std::unexpected(bytes.error());
    const std::string extension = job.relative.extension().string();
    if (extension == ".json") {
        try {
            // The parsed document is thrown away; parsing serves to raise the exception for
            // malformed text.
            [[maybe_unused]] const nlohmann::json document = nlohmann::json::parse(*bytes);
        } catch (const nlohmann::json::exception& error) {
            return fail(source.string() + ": " + error.what());
        }
    }
    if (extension == ".png") {
        if (Result<Image> image = decode_png(*bytes); !image) {
            return fail(source.string() + ": " + image.error());
        }
    }
    // Writes the bytes as they were read, not a re-encoded form, so the output matches its source
    // exactly.
    return write_file(assets_dir_ / job.outputs[0], *bytes);
}

Status ContentBuild::compile_external(const Job& job) {
    const fs::path source = content_dir_ / job.relative;
    const fs::path output = assets_dir_ / job.outputs[0];
    std::error_code error;
    // A folder that already exists is not an error here. It is made before the compilers below are
    // given a path inside it.
    fs::create_directories(output.parent_path(), error);
    if (error)
        return fail("cannot create the folder of '" + output.string() + "': " + error.message());
    if (job.type == SourceType::Font) return compile_font(source, output);
    if (job.type == SourceType::Sound) return compile_sfx(source, output);
    // Music is all that is left: notes and unknown files never become jobs, and art and
    // copies are made elsewhere.
    return compile_music(source, output);
}

// None when an input cannot be read (it was deleted or moved): the source must be made again.
std::optional<std::string> ContentBuild::fingerprint(const std::vector<std::string>& inputs) const {
    // Path and content both go into the hash, so renaming an input changes the result even when
    // its bytes stay the same. The compiler is not part of it; run compares that separately.
    ContentHash hash;
    for (const std::string& input : inputs) {
        Result<std::vector<std::uint8_t>> bytes = read_bytes(content_dir_ / input);
        if (!bytes) return std::nullopt;
        hash.add_sized(input);
        hash.add_sized(*bytes);
    }
    return hash.hex();
}

void ContentBuild::remove_stale_outputs(const BuildManifest& previous, const BuildManifest& next) {
    // Staleness is judged by output and not by source: if a renamed source still makes the same
    // output, the file stays.
    std::set<std::string> kept;
    for (const auto& [source, record] : next.sources) {
        kept.insert(record.outputs.begin(), record.outputs.end());
    }
    for (const auto& [source, record] : previous.sources) {
        for (const std::string& output : record.outputs) {
            if (kept.contains(output)) continue;
            // read_manifest has already refused recorded paths that are absolute or contain "..",
            // so this join names a file below the assets folder.
            const fs::path file = assets_dir_ / output;
            std::error_code error;
            // remove returns false without an error when the file is already gone. That is not
            // reported as a removal, but folders left empty are still tidied.
            const bool existed = fs::remove(file, error);
            if (error) {
                report_.errors.push_back("cannot remove '" + file.string() +
                                         "': " + error.message());
                continue;
            }
            if (existed) report_.removed.push_back(output);
            remove_empty_folders(file.parent_path());
        }
    }
}

// Folders that the removal of outputs left empty go too, up to the assets folder.
void ContentBuild::remove_empty_folders(fs::path folder) const {
    std::error_code error;
    // After art/ui/heart.png is removed, this tries art/ui and then art, and stops at the first
    // folder that still holds something. If a folder cannot be removed, its parent is not empty,
    // so the climb ends there. A missing folder sets error and ends it too.
    while (folder != assets_dir_ && folder.native().starts_with(assets_dir_.native()) &&
           fs::is_empty(folder, error) && !error) {
        fs::remove(folder, error);
        folder = folder.parent_path();
    }
}

const Result<Palette>& ContentBuild::palette() {
    // The outcome is kept even when loading failed, so later art jobs get the same error without
    // reading the file again. If no art job has to be compiled, the palette is not loaded here at
    // all.
    if (!palette_) palette_ = load_palette(content_dir_ / palette_file_name);
    return *palette_;
}

}  // namespace

BuildReport build_content(const BuildOptions& options) {
    BuildReport report;
    // The temporary builder is gone before report is returned, so its reference does not outlive
    // the report.
    ContentBuild(options, report).run();
    return report;
}

}  // namespace contentc
