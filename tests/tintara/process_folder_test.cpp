// The library's folder in the temporary folder: gone when the process ends,
// however it ends short of SIGKILL, and harmless when a killed process left it.
#include "tests/support/scoped_environment.hpp"
#include "tests/support/temporary_folder.hpp"
#include "tests/tintara/tintara_test_support.hpp"
#include "tintara/process_folder.hpp"
#include "tintara/tintara.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using sorvane::tintara::testing::take;

// Colours a block with a theme, as a render does: the folder then holds the
// theme handed to the engine.
bool colour_code() {
  // Sets up the data itself, so it can run in a fresh child process as well as in the test
  // process.
  sorvane::tintara::testing::use_fixture_data();
  if (highlight_set_current_theme("fixture-light") != 0) return false;
  int status = -1;
  const std::string html = take(highlight_format_string2("int x;\n", "c", &status, 1));
  // The status alone would not show that colouring took place, so the keyword must also carry its
  // span.
  return status == 0 && html.find("<span class=\"hl kwb\">int</span>") != std::string::npos;
}

// Every file and folder below the folder, by relative path.
std::set<std::string> contents(const fs::path &folder) {
  std::set<std::string> found;
  // The set holds names and not file contents, so comparing two of these sets shows entries added
  // or removed, but not changed bytes.
  for (const auto &entry : fs::recursive_directory_iterator(folder)) found.insert(fs::relative(entry, folder));
  return found;
}

// One way for a process to end: end runs in the child, and expected_status judges the wait status
// that the parent receives.
struct Ending {
  const char *name;
  std::function<void()> end;
  std::function<bool(int)> expected_status;
};

void end_by_signal(int signal) { ::raise(signal); }

// Writing to a pipe whose reading end is closed raises SIGPIPE, which by default kills the process
// inside write. If no pipe can be made, status 90 does not match the expected signal and the row
// fails.
void end_by_broken_pipe() {
  int ends[2];
  if (::pipe(ends) != 0) std::_Exit(90);
  ::close(ends[0]);
  [[maybe_unused]] const auto written = ::write(ends[1], "x", 1);
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Ending.
// It makes failure messages show the row's name and not the bytes of the struct.
void PrintTo(const Ending &ending, std::ostream *out) { *out << ending.name; }

// The exception is thrown on a thread of its own because one that leaves a thread function goes to
// std::terminate, which aborts by default. Thrown directly, it would meet the handlers that
// GoogleTest places around the statement.
const Ending kEndings[] = {
    {"exit", [] { std::exit(0); }, ::testing::ExitedWithCode(0)},
    {"exit_with_status", [] { std::exit(3); }, ::testing::ExitedWithCode(3)},
    {"abort", [] { std::abort(); }, ::testing::KilledBySignal(SIGABRT)},
    {"uncaught_exception", [] { std::thread([] { throw std::runtime_error("lost"); }).join(); },
     ::testing::KilledBySignal(SIGABRT)},
    {"terminal_interrupt", [] { end_by_signal(SIGINT); }, ::testing::KilledBySignal(SIGINT)},
    {"termination", [] { end_by_signal(SIGTERM); }, ::testing::KilledBySignal(SIGTERM)},
    {"hang_up", [] { end_by_signal(SIGHUP); }, ::testing::KilledBySignal(SIGHUP)},
    {"broken_pipe", end_by_broken_pipe, ::testing::KilledBySignal(SIGPIPE)},
    {"segmentation_fault", [] { end_by_signal(SIGSEGV); }, ::testing::KilledBySignal(SIGSEGV)},
};

class ProcessEnding : public ::testing::TestWithParam<Ending> {
 protected:
  sorvane::testing::TemporaryFolder temporary_;
  // Members are initialised in the order of declaration, so temporary_ must stay above this line,
  // which reads its path. Destruction runs the other way round: the environment object goes before
  // the folder does.
  sorvane::testing::ScopedEnvironment environment_{{{"TMPDIR", temporary_.path().string()}}};
};

TEST_P(ProcessEnding, RemovesTheLibrarysFolder) {
  const Ending &ending = GetParam();
  // The block runs in a child process. Status 99 means that colouring failed or left nothing in
  // the temporary folder; without that check, an empty folder afterwards would prove nothing.
  // _Exit skips the exit handlers, so this path cannot be mistaken for a normal end.
  EXPECT_EXIT(
      {
        if (!colour_code() || contents(temporary_.path()).empty()) std::_Exit(99);
        ending.end();
      },
      ending.expected_status, "");
  // The parent looks only after the child has ended, so whatever is still there was left behind.
  EXPECT_EQ(contents(temporary_.path()), std::set<std::string>{}) << ending.name;
}

// The name of the row becomes part of the test's name, so it may hold only letters, digits and
// underscores and must be unique in the table.
INSTANTIATE_TEST_SUITE_P(AllEndings, ProcessEnding, ::testing::ValuesIn(kEndings),
                         [](const auto &info) { return std::string(info.param.name); });

class LibraryFolder : public ::testing::Test {
 protected:
  sorvane::testing::TemporaryFolder temporary_;
  sorvane::testing::ScopedEnvironment environment_{{{"TMPDIR", temporary_.path().string()}}};
};

TEST_F(LibraryFolder, AFolderAKilledProcessLeftIsNeitherReadNorTouched) {
  // SIGKILL cannot be handled, so the child has no chance to clean up. This produces the leftover
  // folder that the rest of the test needs.
  EXPECT_EXIT(
      {
        if (!colour_code()) std::_Exit(99);
        ::raise(SIGKILL);
      },
      ::testing::KilledBySignal(SIGKILL), "");
  const auto left = contents(temporary_.path());
  ASSERT_FALSE(left.empty()) << "SIGKILL cannot be caught";
  // The leftover theme turns into broken Lua: a later process must not read it.
  for (const auto &entry : fs::recursive_directory_iterator(temporary_.path())) {
    // "Default = {" is an unclosed table, so a later process that picked up one of these files
    // would fail to colour.
    if (entry.is_regular_file()) temporary_.write(fs::relative(entry, temporary_.path()), "Default = {");
  }
  // The second child must colour with files of its own and remove them on exit. The comparison
  // after it then finds the same names as before, neither more nor fewer.
  EXPECT_EXIT(std::exit(colour_code() ? 0 : 1), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(contents(temporary_.path()), left);
}

TEST_F(LibraryFolder, AForkedChildLeavesItsParentsFolderAlone) {
  ASSERT_TRUE(colour_code());
  const std::string parent_folder = sorvane::tintara::process_folder();
  // The child starts with a copy of the parent's state, the path of the folder included. This one
  // colours again and exits normally; the next only dies by SIGTERM with what it inherited.
  // Neither may remove the parent's folder.
  EXPECT_EXIT(std::exit(colour_code() ? 0 : 1), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(::raise(SIGTERM), ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_TRUE(fs::is_directory(parent_folder));
  // A folder that still exists could have lost its files, so the parent colours once more.
  EXPECT_TRUE(colour_code());
}

TEST_F(LibraryFolder, AFolderRemovedUnderTheProcessIsMadeAgain) {
  ASSERT_TRUE(colour_code());
  // As a cleaner of the temporary folder would, under a previewer open for days.
  fs::remove_all(sorvane::tintara::process_folder());
  // Setting the theme succeeds although the folder is gone; the formatting calls after it show
  // whether its file is there again.
  ASSERT_EQ(highlight_set_current_theme("fixture-light"), 0) << "the remembered verdict still holds";
  int status = -1;
  const std::string html = take(highlight_format_string2("int x;\n", "c", &status, 1));
  EXPECT_EQ(status, 0);
  EXPECT_NE(html.find("<span class=\"hl kwb\">int</span>"), std::string::npos);
  int style_status = -1;
  // The background colour comes from the theme, so it shows that the theme was read again and not
  // merely that some style sheet came back.
  EXPECT_NE(take(highlight_format_style2(&style_status, nullptr)).find("background-color:#fafaf0;"), std::string::npos)
      << "the theme's file is written again";
  EXPECT_TRUE(fs::is_directory(sorvane::tintara::process_folder()));
}

// Status 7 shows that this handler ran, since the default action would end the process by the
// signal.
void host_handler(int) { std::_Exit(7); }

// The handler is installed before the library colours anything, so setting up the library's own
// clean-up must leave it in place.
TEST_F(LibraryFolder, TheHostsOwnSignalHandlerStays) {
  EXPECT_EXIT(
      {
        std::signal(SIGTERM, host_handler);
        if (!colour_code()) std::_Exit(99);
        ::raise(SIGTERM);
      },
      ::testing::ExitedWithCode(7), "");
}

}  // namespace
