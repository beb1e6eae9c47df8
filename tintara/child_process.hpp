// Runs one program to its end: argv without a shell, the input fed on standard
// input, both outputs collected through poll() so that neither side blocks on a
// full pipe, a time limit after which the child is killed, and the child
// always reaped.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace sorvane::tintara {

struct ChildRequest {
  std::vector<std::string> argv;   // argv[0] is the absolute path of the program
  std::string input;               // written to standard input, which is then closed
  std::string working_directory;   // empty: inherit the current one
  std::chrono::milliseconds time_limit{10'000};
  // How far the child has got through its work, asked now and then while it
  // runs: each time the count grows, the time limit starts again, so that it
  // bounds each step of a child that does many. None: one limit for the run.
  std::function<std::size_t()> progress;
  // The child never runs past this, whatever its progress.
  std::chrono::steady_clock::time_point end_by = std::chrono::steady_clock::time_point::max();
  // false: standard output is read and dropped (the child's results are files).
  bool keep_output = true;
};

struct ChildResult {
  bool started = false;     // false: the program could not be run (see `error`)
  bool timed_out = false;   // killed after the time limit, or at `end_by`
  bool hit_end_by = false;  // killed at `end_by`
  int exit_code = -1;       // -1 unless the program exited normally
  int signal = 0;           // the signal that ended it, if any
  std::string out;
  std::string err;
  std::string error;        // why it could not be run

  bool succeeded() const { return started && !timed_out && exit_code == 0; }
};

ChildResult run_child(const ChildRequest &request);

}  // namespace sorvane::tintara
