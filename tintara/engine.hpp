// The highlighting engine: the `highlight` program, run once per formatting or
// style call in the library's own folder (the program can write files such as
// highlight.css into its working folder).
#pragma once

#include "tintara/child_process.hpp"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace sorvane::tintara {

// A folder of our own inside the library's folder of the process, removed
// with its contents.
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

// Runs the program without input in the given working folder, with its own time limit.
ChildResult run_in(const std::string &folder, const std::vector<std::string> &options,
                   std::chrono::milliseconds limit);

// The program's --version text, asked once.
const std::string &version_text();

}  // namespace engine

}  // namespace sorvane::tintara
