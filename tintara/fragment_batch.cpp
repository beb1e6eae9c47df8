#include "tintara/fragment_batch.hpp"

#include "platform/files/regular_file.hpp"
#include "tintara/background_removal.hpp"
#include "tintara/content_identity.hpp"
#include "tintara/data_dir.hpp"
#include "tintara/definition_copies.hpp"
#include "tintara/definition_file.hpp"
#include "tintara/definition_snapshot.hpp"
#include "tintara/definition_state.hpp"
#include "tintara/engine.hpp"
#include "tintara/folder_removal.hpp"
#include "tintara/kept_fragments.hpp"
#include "tintara/memory_bounds.hpp"
#include "tintara/render_time.hpp"
#include "tintara/side_by_side.hpp"
#include "tintara/text.hpp"
#include "tintara/user_mapping.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <thread>

namespace sorvane::tintara {

namespace {

// Code beyond this much in one colouring is left to its formatting calls: its
// fragments would not fit beside the others among the kept ones.
constexpr std::size_t kCodeBudget = memory::kKeptFragments / 8;

std::optional<std::string> read_file(const std::string &path) {
  std::string text, error;
  if (!platform::read_regular_file(path, memory::kKeptFragments, text, error)) return std::nullopt;
  return text;
}

// How a run colours its fragments.
enum class RunKind {
  shared,  // one definition, loaded once for all of them
  fresh,   // the definition loaded afresh for each of them, through a name of its own
  nested,  // as fresh, and the definitions of its nested sections too, from a folder of each fragment's own
  single,  // one fragment through standard input, as a formatting call's
};

// One job of engine runs: a definition and the fragments it colours, by file
// number. A job takes more than one run when the engine takes too long for
// one of its fragments: the next run goes on after it.
struct Job {
  RunKind kind = RunKind::shared;
  const DefinitionSnapshot *definition = nullptr;
  std::string copies;  // the folder of the definition's copies, shared by the jobs of one definition
  std::vector<std::pair<std::size_t, const std::string *>> files;
  std::vector<std::optional<std::string>> fragments;  // by file: what a run that did not fail made
  std::vector<bool> refused;                          // by file: the engine took too long for it
};

struct Group {
  const DefinitionSnapshot *definition = nullptr;
  std::vector<const std::string *> codes;
};

// Syntaxes, definition files and their snapshots, each looked up once per
// colouring. The syntax depends on the language name and, through the
// first-line analysis, on the code's first line only. A definition's texts
// are read once: the engine is given those very texts, whatever becomes of
// the files.
class DefinitionLookup {
 public:
  // The definition file of the request, empty when there is none.
  const std::string &file(const FragmentRequest &request) {
    const std::string_view code = request.code;
    auto [syntax, new_syntax] = syntaxes_.try_emplace({request.language, std::string(code.substr(0, code.find('\n')))});
    if (new_syntax) syntax->second = syntax_of(data_dir(), request.language, code);
    auto [known, added] = files_.try_emplace(syntax->second);
    if (added) known->second = definition_file_of(data_dir(), syntax->second);
    return known->second;
  }

  // Reads and examines the definitions of all the requests, side by side.
  void read_all(const std::vector<FragmentRequest> &requests, std::size_t workers) {
    std::vector<std::string> files;
    for (const FragmentRequest &request : requests) {
      const std::string &file = this->file(request);
      if (file.empty() || texts_.count(file) != 0) continue;
      DefinitionText text;
      if (!read_definition(file, text)) continue;
      texts_.emplace(file, std::move(text));
      files.push_back(file);
    }
    std::vector<const DefinitionText *> texts;
    for (const std::string &file : files) texts.push_back(&texts_.at(file));
    const std::vector<DefinitionVerdict> verdicts = definition_states(texts, workers);
    for (std::size_t i = 0; i < files.size(); ++i)
      snapshots_.emplace(files[i], take_snapshot(files[i], *texts[i], verdicts[i]));
  }

  // The snapshot of a file read by read_all whose fragments may be kept; null otherwise.
  const DefinitionSnapshot *snapshot(const std::string &file) const {
    const auto found = snapshots_.find(file);
    return found != snapshots_.end() && found->second.keepable() ? &found->second : nullptr;
  }

 private:
  std::map<std::pair<std::string, std::string>, std::string> syntaxes_;
  std::map<std::string, std::string> files_;
  std::map<std::string, DefinitionText> texts_;
  std::map<std::string, DefinitionSnapshot> snapshots_;
};

// The fragments not yet kept, without repeats, by definition file. Those kept
// already are made the newest, and `kept_bytes` counts them, so that the
// fragments of this colouring do not push them out.
std::map<std::string, Group> group_requests(const std::vector<FragmentRequest> &requests, DefinitionLookup &lookup,
                                            std::size_t &kept_bytes) {
  std::map<std::string, Group> groups;
  std::set<std::pair<std::string_view, std::string_view>> seen;  // identities live in `lookup`
  std::size_t budget = kCodeBudget;
  for (const FragmentRequest &request : requests) {
    const std::string &file = lookup.file(request);
    const DefinitionSnapshot *definition = file.empty() ? nullptr : lookup.snapshot(file);
    if (definition == nullptr) continue;
    if (!seen.emplace(definition->identity, request.code).second) continue;
    if (const std::size_t cost = kept_fragments().touch(definition->identity, request.code)) {
      kept_bytes += cost;
      continue;
    }
    if (request.code.size() > budget) continue;
    budget -= request.code.size();
    Group &group = groups[file];
    group.definition = definition;
    group.codes.push_back(&request.code);
  }
  return groups;
}

// Letters, digits and a few marks: a name that stands in a quoted Lua text as it is.
bool plain_name(const std::string &name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '+' || c == '.';
  });
}

// A definition that carries state from file to file is loaded afresh for
// each fragment, and so is one with nested sections, with the definitions
// those load (the engine would share them within a run, and their state
// with them). A user's file-type mapping in the engine's own folder would
// take the place of a fresh run's private one: then each fragment gets a run,
// as it does when the definition's name could not be written into the
// mapping as it stands.
RunKind run_kind(const DefinitionSnapshot &definition, bool user_mapping) {
  if (user_mapping && definition.state != DefinitionState::none) return RunKind::single;
  switch (definition.state) {
    case DefinitionState::none: return RunKind::shared;
    case DefinitionState::in_functions: return RunKind::fresh;
    case DefinitionState::nested: return plain_name(definition.name) ? RunKind::nested : RunKind::single;
    default: return RunKind::single;
  }
}

// What a run costs, in microseconds: its start, with the definition's first
// load and first fragment, and each fragment after that. Measured by
// bench/run_costs.sh (the mean of 20 runs of `highlight` 3.41 over 1, 8 and
// 32 small fragments: C for shared runs, sh for fresh ones, html with css
// and js for nested and single ones) on a 15-core machine at load 8 to 16;
// bench/README.md has the figures.
struct RunCost {
  double start;
  double fragment;
};

RunCost cost_of(RunKind kind) {
  switch (kind) {
    case RunKind::shared: return {5'000, 250};
    case RunKind::fresh: return {4'800, 1'300};
    case RunKind::nested: return {5'000, 1'900};
    case RunKind::single: return {5'400, 0};
  }
  return {5'400, 0};
}

double group_cost(RunKind kind, std::size_t fragments) {
  const RunCost cost = cost_of(kind);
  if (kind == RunKind::single) return cost.start * static_cast<double>(fragments);
  return cost.start + cost.fragment * static_cast<double>(fragments);
}

// The fragments of each run of a group: a group whose cost is above a run's
// share of the whole is split into runs of about that share, but no
// run carries fewer fragments than its start is worth (4 for fresh runs, 3
// for nested ones, 20 for shared ones), as a run already going colours them
// for less than a new one costs.
std::size_t run_size(RunKind kind, std::size_t fragments, double share) {
  if (kind == RunKind::single) return 1;
  const RunCost cost = cost_of(kind);
  const auto smallest = static_cast<std::size_t>(std::ceil(cost.start / cost.fragment));
  const std::size_t most_runs = std::max<std::size_t>(1, fragments / smallest);
  const auto wanted = static_cast<std::size_t>(std::ceil(group_cost(kind, fragments) / share));
  const std::size_t runs = std::clamp<std::size_t>(wanted, 1, most_runs);
  return (fragments + runs - 1) / runs;
}

double job_cost(const Job &job) { return group_cost(job.kind, job.files.size()); }

// Runs are cut to about half a worker's share: taken costliest first, the
// pieces then even out what the costs per fragment misjudge (a definition's
// load varies with its size, a shared run's fragments with their length),
// for an extra start per piece on a core that would otherwise wait.
constexpr double kRunsPerWorker = 2;

std::vector<Job> plan_jobs(const std::map<std::string, Group> &groups, std::size_t workers) {
  const bool user_mapping = user_mapping_present();
  double total = 0;
  for (const auto &entry : groups)
    total += group_cost(run_kind(*entry.second.definition, user_mapping), entry.second.codes.size());
  const double share = std::max(1.0, total / (static_cast<double>(workers) * kRunsPerWorker));
  std::vector<Job> jobs;
  std::size_t number = 0;
  for (const auto &entry : groups) {
    const Group &group = entry.second;
    const RunKind kind = run_kind(*group.definition, user_mapping);
    const std::size_t size = run_size(kind, group.codes.size(), share);
    for (std::size_t first = 0; first < group.codes.size(); first += size) {
      Job job{kind, group.definition, {}, {}, {}, {}};
      for (std::size_t i = first; i < std::min(first + size, group.codes.size()); ++i)
        job.files.emplace_back(++number, group.codes[i]);
      jobs.push_back(std::move(job));
    }
  }
  // The costliest runs first, so that the last to end starts early.
  std::stable_sort(jobs.begin(), jobs.end(), [](const Job &a, const Job &b) { return job_cost(a) > job_cost(b); });
  return jobs;
}

// The folders of the definitions: private copies of the texts their
// identities were taken from, so that a file saved meanwhile changes nothing.
std::string definition_copy(const Job &job) { return job.copies + "/" + job.definition->name; }

// Finds or writes each definition's copies once, for all of its jobs; a job
// whose copies could not be written is left without them and does not run.
void find_copies(const std::string &folder, std::vector<Job> &jobs) {
  std::map<const DefinitionSnapshot *, std::string> found;
  for (Job &job : jobs) {
    auto [copies, added] = found.try_emplace(job.definition);
    if (added) copies->second = definition_copies(*job.definition, folder);
    job.copies = copies->second;
  }
}

std::string input_name(std::size_t number) { return std::to_string(number); }

// The name a fragment of a fresh run gives its definition: a name of its own
// makes the engine load the definition anew.
std::string fresh_syntax(std::size_t number) { return "tintara" + std::to_string(number); }

// The definitions of a fragment of a nested run, in a folder of its own
// where the engine looks for the nested ones: links to the copies, each
// under its file name, and none where the definition's own folder has none.
bool link_nested_copies(const std::string &folder, const Job &job) {
  if (::mkdir(folder.c_str(), 0700) != 0) return false;
  const DefinitionSnapshot &definition = *job.definition;
  if (::symlink(definition_copy(job).c_str(), (folder + "/" + definition.name).c_str()) != 0) return false;
  for (const auto &[name, text] : definition.nested) {
    if (!text || name == definition.name) continue;
    if (::symlink((job.copies + "/" + name).c_str(), (folder + "/" + name).c_str()) != 0) return false;
  }
  return true;
}

// The definition's name without its ".lang".
std::string definition_stem(const Job &job) {
  const std::string &name = job.definition->name;
  return ends_with(name, ".lang") ? name.substr(0, name.size() - 5) : name;
}

// A data folder in which each fragment's syntax is a link to the definition's
// copy (for a nested run, the definition in the fragment's own folder), with
// a file-type mapping that names each syntax by its own extension. The
// engine reads this mapping when its user folder holds none (the caller
// makes sure of that); without it, it would guess a syntax from the
// fragment's first line.
bool make_fresh_data(const std::string &data, const Job &job) {
  if (::mkdir(data.c_str(), 0700) != 0 || ::mkdir((data + "/langDefs").c_str(), 0700) != 0) return false;
  const std::string target = definition_copy(job);
  std::string mapping = "FileMapping={\n";
  for (const auto &file : job.files) {
    const std::string extension = fresh_syntax(file.first);
    std::string syntax = extension;
    if (job.kind == RunKind::nested) {
      if (!link_nested_copies(data + "/langDefs/" + extension, job)) return false;
      syntax += "/" + definition_stem(job);
    } else if (::symlink(target.c_str(), (data + "/langDefs/" + syntax + ".lang").c_str()) != 0) {
      return false;
    }
    mapping += "{ Lang=\"" + syntax + "\", Extensions={\"" + extension + "\"} },\n";
  }
  std::string error;
  return platform::write_regular_file(data + "/filetypes.conf", mapping + "}\n", 0600, error);
}

// A job's files in its own folder, and the options that make the engine
// colour them, all but the inputs. A single fragment is the engine's input
// and its output goes to a file named by an option.
struct JobFiles {
  std::string folder;
  std::vector<std::string> options;
  std::vector<std::string> inputs;   // by file, names in the folder; none for a single fragment
  std::vector<std::string> outputs;  // by file, paths
};

bool write_job_files(const std::string &folder, const std::vector<std::string> &options, const Job &job,
                     JobFiles &files) {
  if (job.copies.empty()) return false;
  // A folder per job: runs side by side would otherwise queue on one folder's lock.
  files.folder = folder + "/" + input_name(job.files.front().first);
  if (::mkdir(files.folder.c_str(), 0700) != 0) return false;
  files.options = options;
  if (job.kind == RunKind::single) {
    files.options.push_back("--config-file=" + definition_copy(job));
    files.outputs.push_back(files.folder + "/" + input_name(job.files.front().first) + ".html");
    files.options.push_back("--output=" + files.outputs.back());
    return true;
  }
  const bool fresh = job.kind == RunKind::fresh || job.kind == RunKind::nested;
  if (fresh) {
    if (!make_fresh_data(files.folder + "/data", job)) return false;
    files.options.push_back("--data-dir=" + files.folder + "/data");
  } else {
    files.options.push_back("--config-file=" + definition_copy(job));
  }
  files.options.insert(files.options.end(), {"-q", "-d", files.folder});
  std::string error;
  for (const auto &[number, code] : job.files) {
    files.inputs.push_back(fresh ? input_name(number) + "." + fresh_syntax(number) : input_name(number));
    files.outputs.push_back(files.folder + "/" + files.inputs.back() + ".html");
    if (!platform::write_regular_file(files.folder + "/" + files.inputs.back(), *code, 0600, error)) return false;
  }
  return true;
}

bool exists(const std::string &path) { return ::access(path.c_str(), F_OK) == 0; }

// The engine makes a fragment's output file when it begins the fragment and
// takes the fragments in turn, so the output files tell how far a run got.
// The engine gets one time limit for each fragment: from its start for the
// first, which thus has the start-up time a single run has, and from the
// output of the one before for the others.
class RunProgress {
 public:
  RunProgress(const JobFiles &files, std::size_t first) : files_(files), first_(first), next_(first) {}
  // The fragments begun.
  std::size_t begun() {
    while (next_ < files_.outputs.size() && exists(files_.outputs[next_])) ++next_;
    return next_ - first_;
  }
  std::size_t finished() {
    const std::size_t count = begun();
    reported_ = count > 0 ? count - 1 : 0;
    return reported_;
  }
  // The fragments finished as last told to the run's time limit: when it
  // runs out, the next one is the one that took too long, whatever the engine
  // began since.
  std::size_t reported() const { return reported_; }

 private:
  const JobFiles &files_;
  std::size_t first_;
  std::size_t next_;
  std::size_t reported_ = 0;
};

void read_fragments(const JobFiles &files, std::size_t first, std::size_t end, Job &job) {
  for (std::size_t i = first; i < end; ++i) job.fragments[i] = read_file(files.outputs[i]);
}

// Runs the engine over the job's fragments from `first` on; the fragment to
// go on with, or none when the job is over.
std::optional<std::size_t> run_from(const JobFiles &files, std::size_t first, RenderTime::Clock::time_point end_by,
                                    Job &job) {
  std::vector<std::string> argv = files.options;
  argv.insert(argv.end(), files.inputs.begin() + static_cast<std::ptrdiff_t>(first), files.inputs.end());
  RunProgress progress(files, first);
  engine::BlockTime time{end_by, {}};
  if (!files.inputs.empty()) time.blocks_finished = [&progress] { return progress.finished(); };
  static const std::string no_input;
  const std::string &input = files.inputs.empty() ? *job.files.front().second : no_input;
  const ChildResult run = engine::run_for_files(files.folder, argv, input, time);
  if (run.succeeded()) {
    read_fragments(files, first, files.outputs.size(), job);
    return std::nullopt;
  }
  if (!run.timed_out) return std::nullopt;  // the fragments are left to their formatting calls
  const std::size_t slow = first + progress.reported();
  read_fragments(files, first, slow, job);
  if (run.hit_end_by) return std::nullopt;  // the render's time is spent
  job.refused[slow] = true;
  if (slow + 1 >= files.outputs.size()) return std::nullopt;
  return slow + 1;
}

void run_job(const std::string &folder, const std::vector<std::string> &options, RenderTime::Clock::time_point end_by,
             Job &job) {
  job.fragments.assign(job.files.size(), std::nullopt);
  job.refused.assign(job.files.size(), false);
  JobFiles files;
  if (write_job_files(folder, options, job, files)) {
    for (std::optional<std::size_t> next = 0; next;) next = run_from(files, *next, end_by, job);
  }
  // Emptied by this job's own thread, side by side with the other jobs: one
  // helper thread emptying them all in turn ends after the page is made, on
  // file systems where removing a file costs more than writing it.
  remove_folder_tree(files.folder.c_str());
}

void run_side_by_side(const std::string &folder, const std::vector<std::string> &options,
                      RenderTime::Clock::time_point end_by, std::vector<Job> &jobs, std::size_t workers) {
  for_each_side_by_side(jobs.size(), workers, [&](std::size_t i) noexcept {
    try {
      run_job(folder, options, end_by, jobs[i]);
    } catch (const std::exception &) {
      // Out of memory, say: the job's fragments are left to their formatting calls.
      jobs[i].fragments.clear();
      jobs[i].refused.clear();
    }
  });
}

// Fragments the engine took too long for are refused for the render, so that
// their formatting calls do not run them again. Keeps what fits beside the
// fragments this colouring found kept already (`kept_bytes`): none of a
// colouring's own fragments pushes out another.
void keep_results(std::vector<Job> &jobs, std::size_t kept_bytes) {
  KeptFragments &kept = kept_fragments();
  std::size_t room = kept.budget() > kept_bytes ? kept.budget() - kept_bytes : 0;
  for (Job &job : jobs) {
    const std::string &identity = job.definition->identity;
    for (std::size_t i = 0; i < job.fragments.size(); ++i) {
      const std::string &code = *job.files[i].second;
      if (job.refused[i]) render_time().refuse(identity, code);
      if (!job.fragments[i]) continue;
      const std::size_t cost = KeptFragments::cost(identity, code, *job.fragments[i]);
      if (cost > room) continue;
      room -= cost;
      kept.keep(identity, code, std::move(*job.fragments[i]));
    }
  }
}

std::size_t worker_count() { return std::max(1u, std::thread::hardware_concurrency()); }

}  // namespace

namespace {

// Read from the environment once, when first asked.
std::optional<bool> &batching_setting() {
  static std::optional<bool> setting;
  return setting;
}

}  // namespace

bool batching_enabled() {
  std::optional<bool> &setting = batching_setting();
  if (!setting) {
    const char *value = std::getenv("SORVANE_HIGHLIGHT_BATCH");
    const std::string text = value != nullptr ? value : "";
    setting = text != "0" && text != "off" && text != "no" && text != "false";
  }
  return *setting;
}

void set_batching_enabled(bool on) { batching_setting() = on; }

std::string fragment_settings(const Generator &generator) {
  std::string settings = engine::program();
  const std::vector<std::string> options = generator.formatting_options(true);
  // The theme counts by its text, whichever file holds it.
  const std::string theme_option = generator.theme ? "--config-file=" + generator.theme->file() : std::string();
  for (const std::string &option : options) {
    if (!theme_option.empty() && option == theme_option) {
      settings += "\ntheme:" + generator.theme->identity();
    } else {
      settings += '\n' + option;
    }
  }
  return settings;
}

void colour_ahead(const Generator &generator, const std::vector<FragmentRequest> &requests) {
  kept_fragments().settle(fragment_settings(generator));
  const std::size_t workers = worker_count();
  DefinitionLookup lookup;  // holds the texts that the jobs refer to
  lookup.read_all(requests, workers);
  std::size_t kept_bytes = 0;
  std::vector<Job> jobs = plan_jobs(group_requests(requests, lookup, kept_bytes), workers);
  RenderTime &time = render_time();
  if (jobs.empty() || time.spent()) return;
  PrivateFolder folder;
  if (!folder.ok()) return;
  find_copies(folder.path(), jobs);
  const auto start = RenderTime::Clock::now();
  run_side_by_side(folder.path(), generator.formatting_options(true), time.end_by(), jobs, workers);
  time.charge(RenderTime::Clock::now() - start);
  trim_definition_copies();
  keep_results(jobs, kept_bytes);
}

}  // namespace sorvane::tintara
