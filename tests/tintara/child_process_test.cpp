// The child runner: both directions at once, a child that stops reading,
// the working folder, the time limit and a program that cannot be run.
#include "tests/support/temporary_folder.hpp"
#include "tintara/child_process.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace {

using namespace std::chrono_literals;

// Hands the arguments to run_child as one ChildRequest. The ten-second default limit keeps a child
// that hangs from holding up the test run.
sorvane::tintara::ChildResult run(std::vector<std::string> argv, std::string input = {}, std::string folder = {},
                                  std::chrono::milliseconds limit = 10s) {
  sorvane::tintara::ChildRequest request;
  request.argv = std::move(argv);
  request.input = std::move(input);
  request.working_directory = std::move(folder);
  request.time_limit = limit;
  return sorvane::tintara::run_child(request);
}

// Three megabytes are far more than a pipe holds. cat writes while it reads, so a runner that sent
// all input before reading output would block with its child. The numbered lines show up any lost
// or reordered piece.
TEST(ChildProcess, LargeInputAndOutputFlowAtTheSameTime) {
  std::string input;
  for (int i = 0; input.size() < 3'000'000; ++i) input += "line " + std::to_string(i) + "\n";
  sorvane::tintara::ChildResult result = run({"/bin/cat"}, input);
  EXPECT_TRUE(result.succeeded());
  EXPECT_EQ(result.out, input);
}

// The shell exits without reading its input. Writing to a pipe that has no reader raises SIGPIPE,
// which by default would end the test program itself.
TEST(ChildProcess, ChildThatStopsReadingDoesNotHurtTheHost) {
  sorvane::tintara::ChildResult result = run({"/bin/sh", "-c", "echo gone >&2; exit 3"}, std::string(4'000'000, 'x'));
  EXPECT_TRUE(result.started);
  EXPECT_EQ(result.exit_code, 3);
  EXPECT_EQ(result.err, "gone\n");
}

TEST(ChildProcess, RunsInTheGivenFolder) {
  sorvane::testing::TemporaryFolder folder;
  sorvane::tintara::ChildResult result = run({"/bin/pwd"}, {}, folder.path().string());
  EXPECT_EQ(result.out, std::filesystem::canonical(folder.path()).string() + "\n");
}

TEST(ChildProcess, TimeLimitKillsTheChild) {
  auto start = std::chrono::steady_clock::now();
  sorvane::tintara::ChildResult result = run({"/bin/sleep", "30"}, {}, {}, 200ms);
  EXPECT_TRUE(result.timed_out);
  EXPECT_EQ(result.signal, SIGKILL);
  EXPECT_FALSE(result.succeeded());
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST(ChildProcess, SignalAndMissingProgramAreReported) {
  // $$ is the shell's own process id, so the child itself dies of the signal. It never exits,
  // hence the exit code of -1.
  sorvane::tintara::ChildResult aborted = run({"/bin/sh", "-c", "kill -ABRT $$"});
  EXPECT_EQ(aborted.signal, SIGABRT);
  EXPECT_EQ(aborted.exit_code, -1);
  sorvane::tintara::ChildResult missing = run({"/nonexistent/program"});
  EXPECT_FALSE(missing.started);
  EXPECT_FALSE(missing.error.empty());
}

}  // namespace
