#include "tintara/fragment_batch.hpp"

#include "tintara/data_dir.hpp"
#include "tintara/definition_file.hpp"
#include "tintara/definition_state.hpp"
#include "tintara/engine.hpp"
#include "tintara/kept_fragments.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

namespace tintara {

namespace {

// Below this many fragments a group is not split across processes: a run
// costs more than colouring that many in a run already going.
constexpr std::size_t kSmallestSplit = 32;

std::optional<std::string> read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

bool write_file(const std::string &path, const std::string &text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<bool>(out.flush());
}

// One engine run: a definition and the fragments it colours, by file number.
struct Job {
  std::string definition;
  std::string identity;
  std::vector<std::pair<std::size_t, const std::string *>> files;
  ChildResult result;
};

struct Group {
  std::string identity;
  std::vector<const std::string *> codes;
};

// The fragments not yet kept, without repeats, by definition file.
std::map<std::string, Group> group_requests(const std::vector<FragmentRequest> &requests) {
  std::map<std::string, Group> groups;
  std::map<std::string, std::string> identities;
  std::set<std::pair<std::string, std::string>> seen;
  for (const FragmentRequest &request : requests) {
    const Definition definition = resolve_definition(data_dir(), request.language, request.code);
    if (definition.file.empty()) continue;
    auto [known, added] = identities.try_emplace(definition.file);
    if (added) known->second = definition_identity(definition.file);
    const std::string &identity = known->second;
    if (kept_fragments().find(identity, request.code) != nullptr) continue;
    if (!seen.emplace(identity, request.code).second) continue;
    Group &group = groups[definition.file];
    group.identity = identity;
    group.codes.push_back(&request.code);
  }
  return groups;
}

std::size_t split_size(std::size_t count, std::size_t workers) {
  return std::max(kSmallestSplit, (count + workers - 1) / workers);
}

// A definition that carries state from file to file gets a run per fragment;
// a large group is split so that it does not run alone while cores idle.
std::vector<Job> plan_jobs(const std::map<std::string, Group> &groups, std::size_t workers) {
  std::vector<Job> jobs;
  std::size_t number = 0;
  for (const auto &[file, group] : groups) {
    const std::size_t size = definition_carries_state(file) ? 1 : split_size(group.codes.size(), workers);
    for (std::size_t first = 0; first < group.codes.size(); first += size) {
      Job job{file, group.identity, {}, {}};
      for (std::size_t i = first; i < std::min(first + size, group.codes.size()); ++i)
        job.files.emplace_back(++number, group.codes[i]);
      jobs.push_back(std::move(job));
    }
  }
  return jobs;
}

// Drops the files that could not be written.
void write_inputs(const std::string &folder, std::vector<Job> &jobs) {
  for (Job &job : jobs) {
    std::erase_if(job.files, [&](const auto &file) {
      return !write_file(folder + "/" + std::to_string(file.first), *file.second);
    });
  }
}

std::chrono::milliseconds group_time_limit(std::size_t fragments) {
  const auto single = engine::time_limit();
  return single + single * static_cast<long>(fragments) / 50;
}

void run_job(const std::string &folder, const std::vector<std::string> &options, Job &job) {
  std::vector<std::string> argv = options;
  argv.push_back("--config-file=" + job.definition);
  argv.push_back("-q");
  argv.push_back("-d");
  argv.push_back(folder);
  for (const auto &file : job.files) argv.push_back(std::to_string(file.first));
  job.result = engine::run_in(folder, argv, group_time_limit(job.files.size()));
}

void run_side_by_side(const std::string &folder, const std::vector<std::string> &options, std::vector<Job> &jobs,
                      std::size_t workers) {
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < jobs.size(); i = next++) run_job(folder, options, jobs[i]);
  };
  std::vector<std::jthread> threads;
  for (std::size_t i = 1; i < std::min(workers, jobs.size()); ++i) threads.emplace_back(work);
  work();
}

void keep_results(const std::string &folder, const std::vector<Job> &jobs) {
  for (const Job &job : jobs) {
    if (!job.result.succeeded()) continue;
    for (const auto &[number, code] : job.files) {
      if (auto html = read_file(folder + "/" + std::to_string(number) + ".html"))
        kept_fragments().keep(job.identity, *code, std::move(*html));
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
  for (const std::string &option : generator.formatting_options(true)) {
    // The theme counts by its text, whichever file holds it.
    if (generator.theme && option == "--config-file=" + generator.theme->file()) {
      settings += "\ntheme:" + generator.theme->text();
    } else {
      settings += '\n' + option;
    }
  }
  return settings;
}

std::string definition_identity(const std::string &file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return file;
  return file + '\n' + std::to_string(info.st_size) + '\n' + std::to_string(info.st_mtim.tv_sec) + '.' +
         std::to_string(info.st_mtim.tv_nsec);
}

void colour_ahead(const Generator &generator, const std::vector<FragmentRequest> &requests) {
  kept_fragments().settle(fragment_settings(generator));
  const std::size_t workers = worker_count();
  std::vector<Job> jobs = plan_jobs(group_requests(requests), workers);
  if (jobs.empty()) return;
  PrivateFolder folder;
  if (!folder.ok()) return;
  write_inputs(folder.path(), jobs);
  std::erase_if(jobs, [](const Job &job) { return job.files.empty(); });
  run_side_by_side(folder.path(), generator.formatting_options(true), jobs, workers);
  keep_results(folder.path(), jobs);
}

}  // namespace tintara
