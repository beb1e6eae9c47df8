// Runs a program to the end and collects what it wrote, for tests.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sorvane::testing {

struct ProcessResult {
  int exit_code = -1;   // -1 when the program did not exit normally
  int signal = 0;       // the signal that ended it, if any
  std::string out;
  std::string err;
};

struct ProcessOptions {
  std::filesystem::path working_directory;           // empty: the current one
  std::map<std::string, std::string> environment;    // added to (or replacing in) the current one
  std::string input;                                 // written to standard input
  std::filesystem::path stdout_file;                  // standard output goes to this file (e.g. /dev/full)
};

ProcessResult run_process(const std::vector<std::string> &argv, const ProcessOptions &options = {});

}  // namespace sorvane::testing
