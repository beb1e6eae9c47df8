#include "tintara/fragment_batch.hpp"

#include "platform/files/regular_file.hpp"
#include "tintara/data_dir.hpp"
#include "tintara/definition_file.hpp"
#include "tintara/definition_state.hpp"
#include "tintara/engine.hpp"
#include "tintara/kept_fragments.hpp"
#include "tintara/side_by_side.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <thread>

namespace sorvane::tintara {

namespace {

// Below this many fragments a group is not split across processes: a run
// costs more than colouring that many in a run already going.
constexpr std::size_t kSmallestSplit = 32;

// Code beyond this much in one colouring is left to its formatting calls: its
// fragments would not fit beside the others among the kept ones.
constexpr std::size_t kCodeBudget = KeptFragments::kMemoryBound / 8;

std::optional<std::string> read_file(const std::string &path) {
  std::string text, error;
  if (!platform::read_regular_file(path, KeptFragments::kMemoryBound, text, error)) return std::nullopt;
  return text;
}

// How a run colours its fragments.
enum class RunKind {
  shared,  // one definition, loaded once for all of them
  fresh,   // the definition loaded afresh for each of them, through a name of its own
  single,  // one fragment through standard input and output
};

// One engine run: a definition and the fragments it colours, by file number.
struct Job {
  RunKind kind = RunKind::shared;
  std::string definition;
  std::string identity;
  std::vector<std::pair<std::size_t, const std::string *>> files;
  bool succeeded = false;
  std::vector<std::optional<std::string>> fragments;  // by file, once the run succeeded
};

struct Group {
  std::string identity;
  std::vector<const std::string *> codes;
};

// Syntaxes, definition files and their identities, each looked up once per
// colouring. The syntax depends on the language name and, through the
// first-line analysis, on the code's first line only.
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
  const std::string &identity(const std::string &file) {
    auto [known, added] = identities_.try_emplace(file);
    if (added) known->second = definition_identity(file);
    return known->second;
  }

 private:
  std::map<std::pair<std::string, std::string>, std::string> syntaxes_;
  std::map<std::string, std::string> files_;
  std::map<std::string, std::string> identities_;
};

// The fragments not yet kept, without repeats, by definition file.
std::map<std::string, Group> group_requests(const std::vector<FragmentRequest> &requests) {
  std::map<std::string, Group> groups;
  DefinitionLookup lookup;  // before `seen`, which refers to its identities
  std::set<std::pair<std::string_view, std::string_view>> seen;
  std::size_t budget = kCodeBudget;
  kept_fragments().start_resolutions();
  for (const FragmentRequest &request : requests) {
    const std::string &file = lookup.file(request);
    if (file.empty()) continue;
    const std::string &identity = lookup.identity(file);
    kept_fragments().remember_resolution(request.language, request.code, identity);
    if (kept_fragments().find(identity, request.code) != nullptr) continue;
    if (request.code.size() > budget || !seen.emplace(identity, request.code).second) continue;
    budget -= request.code.size();
    Group &group = groups[file];
    group.identity = identity;
    group.codes.push_back(&request.code);
  }
  return groups;
}

std::size_t split_size(std::size_t count, std::size_t workers) {
  return std::max(kSmallestSplit, (count + workers - 1) / workers);
}

RunKind run_kind(DefinitionState state) {
  switch (state) {
    case DefinitionState::none: return RunKind::shared;
    case DefinitionState::in_functions: return RunKind::fresh;
    default: return RunKind::single;
  }
}

// A definition that carries state from file to file gets a run per fragment;
// a large group is split so that it does not run alone while cores idle.
std::vector<Job> plan_jobs(const std::map<std::string, Group> &groups, std::size_t workers) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto &[file, group] : groups) files.emplace_back(file, group.identity);
  const std::vector<DefinitionState> states = definition_states(files, workers);
  std::vector<Job> jobs;
  std::size_t number = 0;
  auto state = states.begin();
  for (const auto &[file, group] : groups) {
    const RunKind kind = run_kind(*state++);
    const std::size_t size = kind == RunKind::single ? 1 : split_size(group.codes.size(), workers);
    for (std::size_t first = 0; first < group.codes.size(); first += size) {
      Job job{kind, file, group.identity, {}, false, {}};
      for (std::size_t i = first; i < std::min(first + size, group.codes.size()); ++i)
        job.files.emplace_back(++number, group.codes[i]);
      jobs.push_back(std::move(job));
    }
  }
  // The longest runs first, so that the last to end starts early.
  std::stable_sort(jobs.begin(), jobs.end(), [](const Job &a, const Job &b) { return a.files.size() > b.files.size(); });
  return jobs;
}

std::chrono::milliseconds group_time_limit(std::size_t fragments) {
  const auto single = engine::time_limit();
  return single + single * static_cast<long>(fragments) / 50;
}

std::string input_name(std::size_t number) { return std::to_string(number); }

// A single fragment goes through standard input and output, as a formatting
// call's does.
void run_single(const std::vector<std::string> &options, Job &job) {
  std::vector<std::string> argv = options;
  argv.push_back("--config-file=" + job.definition);
  ChildResult run = engine::run(argv, *job.files.front().second);
  job.succeeded = run.succeeded();
  if (job.succeeded) job.fragments.push_back(std::move(run.out));
}

// The name a fragment of a fresh run gives its definition: a name of its own
// makes the engine load the definition anew.
std::string fresh_syntax(std::size_t number) { return "tintara" + std::to_string(number); }

// A data folder in which each fragment's syntax is a link to the definition,
// with a file-type mapping that names each syntax by its own extension. The
// engine searches the folder it is given first, so this mapping is the one
// it reads; without it, it would guess a syntax from the fragment's first line.
bool make_fresh_data(const std::string &data, const Job &job) {
  if (::mkdir(data.c_str(), 0700) != 0 || ::mkdir((data + "/langDefs").c_str(), 0700) != 0) return false;
  std::string mapping = "FileMapping={\n";
  for (const auto &file : job.files) {
    const std::string syntax = fresh_syntax(file.first);
    if (::symlink(job.definition.c_str(), (data + "/langDefs/" + syntax + ".lang").c_str()) != 0) return false;
    mapping += "{ Lang=\"" + syntax + "\", Extensions={\"" + syntax + "\"} },\n";
  }
  std::string error;
  return platform::write_regular_file(data + "/filetypes.conf", mapping + "}\n", 0600, error);
}

// Writes the job's files, runs the engine over them and reads what it made.
void run_job(const std::string &folder, const std::vector<std::string> &options, Job &job) {
  if (job.kind == RunKind::single) return run_single(options, job);
  // A folder per run: runs side by side would otherwise queue on one folder's lock.
  const std::string own = folder + "/" + input_name(job.files.front().first);
  if (::mkdir(own.c_str(), 0700) != 0) return;
  std::vector<std::string> argv = options;
  if (job.kind == RunKind::fresh) {
    if (!make_fresh_data(own + "/data", job)) return;
    argv.push_back("--data-dir=" + own + "/data");
  } else {
    argv.push_back("--config-file=" + job.definition);
  }
  argv.push_back("-q");
  argv.push_back("-d");
  argv.push_back(own);
  std::vector<std::string> names;
  std::string error;
  for (const auto &[number, code] : job.files) {
    names.push_back(job.kind == RunKind::fresh ? input_name(number) + "." + fresh_syntax(number) : input_name(number));
    if (!platform::write_regular_file(own + "/" + names.back(), *code, 0600, error)) return;
    argv.push_back(names.back());
  }
  job.succeeded = engine::run_in(own, argv, group_time_limit(job.files.size())).succeeded();
  if (!job.succeeded) return;
  for (const std::string &name : names) job.fragments.push_back(read_file(own + "/" + name + ".html"));
}

void run_side_by_side(const std::string &folder, const std::vector<std::string> &options, std::vector<Job> &jobs,
                      std::size_t workers) {
  for_each_side_by_side(jobs.size(), workers, [&](std::size_t i) noexcept {
    try {
      run_job(folder, options, jobs[i]);
    } catch (const std::exception &) {
      // Out of memory, say: the job's fragments are left to their formatting calls.
      jobs[i].succeeded = false;
      jobs[i].fragments.clear();
    }
  });
}

void keep_results(std::vector<Job> &jobs) {
  for (Job &job : jobs) {
    if (!job.succeeded) continue;
    for (std::size_t i = 0; i < job.files.size(); ++i) {
      if (job.fragments[i]) kept_fragments().keep(job.identity, *job.files[i].second, std::move(*job.fragments[i]));
    }
  }
}

std::size_t worker_count() { return std::max(1u, std::thread::hardware_concurrency()); }

}  // namespace

bool batching_enabled() {
  const char *setting = std::getenv("SORVANE_HIGHLIGHT_BATCH");
  if (setting == nullptr) return true;
  const std::string value = setting;
  return value != "0" && value != "off" && value != "no" && value != "false";
}

std::string fragment_settings(const Generator &generator) {
  std::string settings = engine::program();
  const std::vector<std::string> options = generator.formatting_options(true);
  // The theme counts by its text, whichever file holds it.
  const std::string theme_option = generator.theme ? "--config-file=" + generator.theme->file() : std::string();
  for (const std::string &option : options) {
    if (!theme_option.empty() && option == theme_option) {
      settings += "\ntheme:" + generator.theme->text();
    } else {
      settings += '\n' + option;
    }
  }
  return settings;
}

void colour_ahead(const Generator &generator, const std::vector<FragmentRequest> &requests) {
  kept_fragments().settle(fragment_settings(generator));
  const std::size_t workers = worker_count();
  std::vector<Job> jobs = plan_jobs(group_requests(requests), workers);
  if (jobs.empty()) return;
  PrivateFolder folder;
  if (!folder.ok()) return;
  run_side_by_side(folder.path(), generator.formatting_options(true), jobs, workers);
  keep_results(jobs);
}

}  // namespace sorvane::tintara
