// The highlighting engine: the `highlight` program, run once per formatting or
// style call in the library's own folder (the program can write files such as
// highlight.css into its working folder).
#pragma once

#include "tintara/child_process.hpp"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace sorvane::tintara {

// A folder of our own inside the library's folder of the process, removed
// with its contents once it is no longer used (by a helper thread, off the
// path of the call that made it).
class PrivateFolder {
 public:
  PrivateFolder();
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder &) = delete;
  PrivateFolder &operator=(const PrivateFolder &) = delete;
  bool ok() const { return !path_.empty(); }
  const std::string &path() const { return path_; }

 private:
  std::string path_;
};

namespace engine {

// The program: $SORVANE_HIGHLIGHT_PROGRAM when set, else `highlight` found once
// on PATH, else the path found when the library was built.
std::string program();
// Replaces the program (empty: back to the rule above); for tests.
void set_program(std::string path);

std::chrono::milliseconds time_limit();
void set_time_limit(std::chrono::milliseconds limit);

// Runs the program with the options (each one argv element) and the input.
ChildResult run(const std::vector<std::string> &options, const std::string &input = {});

// How long a run that colours blocks may take: the time limit for each
// block, counted from the run's start or from the end of the block before, as
// `blocks_finished` tells (none: the run is one block), never past `end_by`.
struct BlockTime {
  std::chrono::steady_clock::time_point end_by = std::chrono::steady_clock::time_point::max();
  std::function<std::size_t()> blocks_finished;
};

// Runs the program with the input in the given working folder. Its results
// are the files it writes: what it prints on standard output is dropped, so
// that text a language definition prints never reaches a page.
ChildResult run_for_files(const std::string &folder, const std::vector<std::string> &options, const std::string &input,
                          const BlockTime &time);

// The program's --version text, asked once.
const std::string &version_text();

}  // namespace engine

}  // namespace sorvane::tintara
