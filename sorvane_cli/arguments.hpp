// The argument loop: long options, letter clusters and on|off values. Every
// error of use writes its message and the help, then ends the run.
#pragma once

#include "sorvane_cli/run_state.hpp"

#include <string>
#include <vector>

namespace sorvane::cli {

class ArgumentParser {
 public:
  ArgumentParser(RunState &state, std::vector<std::string> arguments);

  // Examines every argument after argument 0; throws ProgramExit on "--help",
  // "-h" and every error of use.
  void parse();

  // Writes the help; ends the run when exitCode is 0 or more.
  void usage(int exitCode = -1) const;

 private:
  bool parseArgOnOff(std::size_t index) const;
  const std::string &require_value(std::size_t index) const;
  bool parse_long_option(const std::string &argument);
  void parse_cluster(const std::string &argument);
  [[noreturn]] void fail(const std::string &message) const;

  RunState &state_;
  std::vector<std::string> arguments_;
  std::size_t i_ = 1;
};

}  // namespace sorvane::cli
