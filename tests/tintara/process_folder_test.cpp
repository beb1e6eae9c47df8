// The library's folder for the process: where it is made, gone when the
// process exits, and removed by the next process when the process ended
// without removing it (a signal, SIGKILL), never read by it, and never taken
// from a live process.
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
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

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

struct Ending {
  const char *name;
  std::function<void()> end;
  std::function<bool(int)> expected_status;
  bool removed_at_once;  // false: the library takes no signal, the next process removes the folder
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

const Ending kEndings[] = {
    {"exit", [] { std::exit(0); }, ::testing::ExitedWithCode(0), true},
    {"exit_with_status", [] { std::exit(3); }, ::testing::ExitedWithCode(3), true},
    {"abort", [] { std::abort(); }, ::testing::KilledBySignal(SIGABRT), false},
    {"uncaught_exception", [] { std::thread([] { throw std::runtime_error("lost"); }).join(); },
     ::testing::KilledBySignal(SIGABRT), false},
    {"terminal_interrupt", [] { end_by_signal(SIGINT); }, ::testing::KilledBySignal(SIGINT), false},
    {"termination", [] { end_by_signal(SIGTERM); }, ::testing::KilledBySignal(SIGTERM), false},
    {"broken_pipe", end_by_broken_pipe, ::testing::KilledBySignal(SIGPIPE), false},
    {"segmentation_fault", [] { end_by_signal(SIGSEGV); }, ::testing::KilledBySignal(SIGSEGV), false},
    {"kill", [] { end_by_signal(SIGKILL); }, ::testing::KilledBySignal(SIGKILL), false},
    {"immediate_exit", [] { std::_Exit(0); }, ::testing::ExitedWithCode(0), false},
};

// The process folder in a temporary folder of the test's own.
class InTemporaryFolder {
 protected:
  sorvane::testing::TemporaryFolder temporary_;
  sorvane::testing::ScopedEnvironment environment_{{{"TMPDIR", temporary_.path().string()}}};
  InTemporaryFolder() { environment_.unset("XDG_RUNTIME_DIR"); }
};

class ProcessEnding : public ::testing::TestWithParam<Ending>, public InTemporaryFolder {};

TEST_P(ProcessEnding, LeavesNothingOnceTheNextProcessRan) {
  const Ending &ending = GetParam();
  EXPECT_EXIT(
      {
        if (!colour_code() || contents(temporary_.path()).empty()) std::_Exit(99);
        ending.end();
      },
      ending.expected_status, "");
  const auto left = contents(temporary_.path());
  EXPECT_EQ(left.empty(), ending.removed_at_once) << ending.name;
  // A leftover theme turned into broken Lua: the next process must not read it.
  for (const auto &entry : fs::recursive_directory_iterator(temporary_.path())) {
    if (entry.is_regular_file() && entry.path().extension() == ".theme")
      temporary_.write(fs::relative(entry, temporary_.path()), "Default = {");
  }
  EXPECT_EXIT(std::exit(colour_code() ? 0 : 1), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(contents(temporary_.path()), std::set<std::string>{}) << ending.name;
}

// The name of the row becomes part of the test's name, so it may hold only letters, digits and
// underscores and must be unique in the table.
INSTANTIATE_TEST_SUITE_P(AllEndings, ProcessEnding, ::testing::ValuesIn(kEndings),
                         [](const auto &info) { return std::string(info.param.name); });

class LibraryFolder : public ::testing::Test, public InTemporaryFolder {};

TEST_F(LibraryFolder, ALiveProcesssFolderIsNeverTaken) {
  ASSERT_TRUE(colour_code());
  const std::string parent_folder = sorvane::tintara::process_folder();
  // A forked child makes its own folder and removes the abandoned ones.
  EXPECT_EXIT(std::exit(colour_code() ? 0 : 1), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(::raise(SIGTERM), ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_TRUE(fs::is_directory(parent_folder));
  EXPECT_TRUE(colour_code());
  EXPECT_EQ(contents(temporary_.path()).count(fs::path(parent_folder).filename().string() + "/.lock"), 1u);
  EXPECT_EQ(std::distance(fs::directory_iterator(temporary_.path()), fs::directory_iterator()), 1);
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

void host_handler(int) {
  highlight_remove_process_folder();
  std::_Exit(7);
}

TEST_F(LibraryFolder, AHostsSignalHandlerRemovesTheFolder) {
  EXPECT_EXIT(
      {
        std::signal(SIGTERM, host_handler);
        if (!colour_code()) std::_Exit(99);
        ::raise(SIGTERM);
      },
      ::testing::ExitedWithCode(7), "");
  EXPECT_EQ(contents(temporary_.path()), std::set<std::string>{});
}

// The runtime folder when it is the user's alone, else $TMPDIR, else /tmp;
// the folder is made in the first that takes it.
TEST_F(LibraryFolder, PlacesInOrderOfPreference) {
  sorvane::testing::TemporaryFolder places;
  const fs::path runtime = places.path() / "runtime", shared = places.path() / "shared";
  fs::create_directories(runtime);
  fs::create_directories(shared);
  fs::permissions(runtime, fs::perms::owner_all);
  fs::permissions(shared, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  const std::string tmpdir = temporary_.path().string();
  struct Case {
    std::optional<std::string> runtime, tmpdir;
    std::vector<std::string> places;
  };
  const Case cases[] = {
      {runtime.string(), tmpdir, {runtime.string(), tmpdir, "/tmp"}},
      {shared.string(), tmpdir, {tmpdir, "/tmp"}},
      {(places.path() / "missing").string(), tmpdir + "/", {tmpdir, "/tmp"}},
      {std::nullopt, "relative/folder", {"/tmp"}},
      {std::nullopt, "/tmp/", {"/tmp"}},
  };
  for (const Case &row : cases) {
    sorvane::testing::ScopedEnvironment environment;
    if (row.runtime) environment.set("XDG_RUNTIME_DIR", *row.runtime); else environment.unset("XDG_RUNTIME_DIR");
    if (row.tmpdir) environment.set("TMPDIR", *row.tmpdir); else environment.unset("TMPDIR");
    EXPECT_EQ(sorvane::tintara::process_folder_places(), row.places) << row.runtime.value_or("-") << " " << *row.tmpdir;
  }
  // A TMPDIR that is missing, a file, or refuses folders: code is coloured all the same.
  const std::string unusable[] = {(places.path() / "missing").string(), places.write("a-file", "x").string(), "/proc"};
  for (const std::string &place : unusable) {
    environment_.set("TMPDIR", place);
    EXPECT_EXIT(std::exit(colour_code() && sorvane::tintara::process_folder().starts_with("/tmp/tintara-") ? 0 : 1),
                ::testing::ExitedWithCode(0), "")
        << place;
  }
  environment_.set("XDG_RUNTIME_DIR", runtime.string());
  EXPECT_EXIT(std::exit(colour_code() && sorvane::tintara::process_folder().starts_with(runtime.string() + "/") ? 0 : 1),
              ::testing::ExitedWithCode(0), "");
}

}  // namespace
