// Runs programs side by side, in rounds that interleave them, and reports each
// one's median wall time and peak memory, their ratios to the first, and the
// median of the time ratios within each round: on a shared, noisy machine only
// ratios from one interleaved run compare.
//
//   side_by_side [-n ROUNDS] [-w WARMUP] "PROGRAM ARG..." "PROGRAM ARG..." ...
//
// Each command is split at blanks and run without a shell, with standard input
// and output on /dev/null; standard error is kept.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

struct Command {
  std::string text;
  std::vector<std::string> argv;
  std::vector<double> milliseconds;
  std::vector<long> peak_kilobytes;
};

std::vector<std::string> split(const std::string &text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// One run: false when the program could not be started or failed.
bool run_once(Command &command, bool keep) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char *> argv;
  for (std::string &word : command.argv) argv.push_back(word.data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
  if (keep) {
    command.milliseconds.push_back(elapsed.count());
    command.peak_kilobytes.push_back(usage.ru_maxrss);
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

template <typename T>
double median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n == 0 ? 0.0 : (n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0);
}

int usage_error() {
  std::fprintf(stderr, "usage: side_by_side [-n ROUNDS] [-w WARMUP] \"PROGRAM ARG...\" \"PROGRAM ARG...\" ...\n");
  return 2;
}

}  // namespace

int main(int argc, char **argv) {
  int rounds = 30;
  int warmup = 3;
  std::vector<Command> commands;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if ((argument == "-n" || argument == "-w") && i + 1 < argc) {
      (argument == "-n" ? rounds : warmup) = std::atoi(argv[++i]);
    } else if (!split(argument).empty()) {
      commands.push_back(Command{argument, split(argument), {}, {}});
    } else {
      return usage_error();
    }
  }
  if (commands.empty() || rounds < 1) return usage_error();
  for (int round = -warmup; round < rounds; ++round) {
    for (Command &command : commands) {
      if (!run_once(command, round >= 0)) {
        std::fprintf(stderr, "failed: %s\n", command.text.c_str());
        return 1;
      }
    }
  }
  const double base_time = median(commands.front().milliseconds);
  const double base_memory = median(commands.front().peak_kilobytes);
  std::printf("%d interleaved rounds (after %d warm-up rounds); medians\n", rounds, warmup);
  std::printf("%10s %8s %8s %10s %8s  %s\n", "time ms", "ratio", "in round", "peak KB", "ratio", "command");
  for (const Command &command : commands) {
    const double time = median(command.milliseconds);
    const double memory = median(command.peak_kilobytes);
    std::vector<double> round_ratios;
    for (std::size_t round = 0; round < command.milliseconds.size(); ++round)
      round_ratios.push_back(command.milliseconds[round] / commands.front().milliseconds[round]);
    std::printf("%10.2f %8.2f %8.2f %10.0f %8.2f  %s\n", time, time / base_time, median(round_ratios), memory,
                memory / base_memory, command.text.c_str());
  }
  return 0;
}
