/*
 * Finds the highlight program and prepares each run of it as a ChildRequest. Both kinds of run
 * build that request in request_of, which takes the program and the time limit from settings
 * shared by the whole process, so a change applies from the next run on. run() works in the
 * process's folder and returns what the program prints, while run_for_files() works in a folder
 * the caller names and drops standard output. PrivateFolder makes such a folder and hands it over
 * for removal when it is destroyed.
 */
#include "tintara/engine.hpp"

#include "tintara/background_removal.hpp"
#include "tintara/process_folder.hpp"

#include <unistd.h>

#include <cstdlib>

#ifndef SORVANE_HIGHLIGHT_PROGRAM
#define SORVANE_HIGHLIGHT_PROGRAM "/usr/bin/highlight"
#endif

namespace sorvane::tintara {

namespace {

std::string find_on_path(const std::string &name) {
  const char *path = std::getenv("PATH");
  std::string list = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    std::string folder = list.substr(start, end - start);
    // Empty and relative entries are skipped, so the result is an absolute path that does not
    // depend on the working directory, which request_of sets for the run.
    if (!folder.empty() && folder.front() == '/') {
      std::string candidate = folder + "/" + name;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    // For "/a:/b" start takes the values 0, 3 and 6; the last lies past the size of 5 and ends the
    // loop.
    start = end + 1;
  }
  return {};
}

struct EngineSettings {
  std::string program_override;
  std::chrono::milliseconds time_limit{10'000};
};

EngineSettings &settings() {
  static EngineSettings instance;
  return instance;
}

}  // namespace

PrivateFolder::PrivateFolder() {
  if (process_folder().empty()) return;
  std::string pattern = process_folder() + "/folder-XXXXXX";
  // mkdtemp writes the final name over the X's in place. On failure path_ stays empty, which makes
  // ok() false and leaves the destructor nothing to remove.
  if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

PrivateFolder::~PrivateFolder() {
  if (!path_.empty()) remove_folder_later(std::move(path_));
}

namespace engine {

std::string program() {
  if (!settings().program_override.empty()) return settings().program_override;
  // A value that does not begin with a slash is ignored. The override and this variable are read
  // at every call; only the search below is remembered.
  if (const char *named = std::getenv("SORVANE_HIGHLIGHT_PROGRAM"); named != nullptr && *named == '/') return named;
  static const std::string found = [] {
    std::string on_path = find_on_path("highlight");
    return on_path.empty() ? std::string(SORVANE_HIGHLIGHT_PROGRAM) : on_path;
  }();
  return found;
}

void set_program(std::string path) { settings().program_override = std::move(path); }

std::chrono::milliseconds time_limit() { return settings().time_limit; }

void set_time_limit(std::chrono::milliseconds limit) { settings().time_limit = limit; }

namespace {

ChildRequest request_of(const std::string &folder, const std::vector<std::string> &options, const std::string &input) {
  ChildRequest request;
  request.argv.reserve(options.size() + 1);
  request.argv.push_back(program());
  request.argv.insert(request.argv.end(), options.begin(), options.end());
  request.input = input;
  request.working_directory = folder;
  request.time_limit = time_limit();
  return request;
}

}  // namespace

// Runs share the process's folder: with the options the library passes, the
// program writes nothing into its working folder, and should it ever, the file
// goes with the folder.
ChildResult run(const std::vector<std::string> &options, const std::string &input) {
  const std::string &folder = process_folder();
  if (folder.empty()) {
    ChildResult failed;
    failed.error = process_folder_failure();
    return failed;
  }
  return run_child(request_of(folder, options, input));
}

ChildResult run_for_files(const std::string &folder, const std::vector<std::string> &options, const std::string &input,
                          const BlockTime &time) {
  ChildRequest request = request_of(folder, options, input);
  // Block limits reach the child through end_by and progress; time_limit is still the one
  // request_of set.
  request.end_by = time.end_by;
  request.progress = time.blocks_finished;
  request.keep_output = false;
  return run_child(request);
}

const std::string &version_text() {
  // A failed run is remembered too, as an empty text, and set_program does not cause a second run.
  static const std::string text = [] {
    ChildResult result = run({"--version"});
    return result.succeeded() ? result.out : std::string();
  }();
  return text;
}

}  // namespace engine

}  // namespace sorvane::tintara
