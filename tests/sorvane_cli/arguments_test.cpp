// The argument loop as a user meets it: exit codes, messages and the help.
#include "tests/support/subprocess.hpp"
#include "tests/support/temporary_folder.hpp"

#include <gtest/gtest.h>


namespace {

using sorvane::testing::ProcessOptions;
using sorvane::testing::ProcessResult;
using sorvane::testing::run_process;
using sorvane::testing::read_file;
using sorvane::testing::TemporaryFolder;

// Starts the program with one argument list after another and compares exit code, standard output
// and standard error with exact texts. The expected help is read from a fixture file once and
// shared by the tests, while each test runs in a temporary folder of its own. Together the cases
// show arguments being handled from left to right: the first help request or error settles the
// outcome.
const std::string &help() {
  static const std::string text = read_file(SORVANE_TEST_FIXTURES "/help.txt");
  return text;
}

class ArgumentsTest : public ::testing::Test {
 protected:
  ProcessResult run(std::vector<std::string> args) {
    // The list is taken by value, so putting the program in front leaves the caller's arguments as
    // they were.
    args.insert(args.begin(), SORVANE_CLI_PROGRAM);
    ProcessOptions options;
    options.working_directory = folder.path();
    options.environment = folder.user_environment();
    return run_process(args, options);
  }
  TemporaryFolder folder;
};

TEST_F(ArgumentsTest, HelpIsExactAndEndsWithZero) {
  // Short options may share one dash, and the help is found in either position of the group.
  for (const auto &args : std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"-hv"}, {"-vh"}}) {
    const auto r = run(args);
    EXPECT_EQ(r.exit_code, 0) << args[0];
    EXPECT_EQ(r.out, help()) << args[0];
    EXPECT_EQ(r.err, "") << args[0];
  }
}

// One wrong call and the whole text expected on standard error; the help that follows it goes to
// standard output.
struct UsageError {
  std::vector<std::string> args;
  std::string err;
};

TEST_F(ArgumentsTest, ErrorsOfUseWriteTheirMessageThenTheHelp) {
  // In a group, letters before the bad one are accepted, so "-vx" complains about x alone. The o
  // must end its group: in "-ov" the next argument is not taken as its path. Nor is an argument
  // that starts with a dash, as "-o", "-v" shows. Switch values are case-sensitive, hence the
  // error for "ON".
  const std::vector<UsageError> cases = {
      {{"--foo"}, "sorvane_cli: illegal option ---foo\n\n"},
      {{"-x"}, "sorvane_cli: illegal option -x\n\n"},
      {{"-vx", "a.md"}, "sorvane_cli: illegal option -x\n\n"},
      {{"-e\xCC\x81"}, "sorvane_cli: illegal option -e\xCC\x81\n\n"},  // one letter with its combining mark
      {{"-ov", "out"}, "sorvane_cli: option -o require a destination path\n\n"},
      {{"-o"}, "sorvane_cli: option -o require a destination path\n\n"},
      {{"-o", "-v"}, "sorvane_cli: option -o require a destination path\n\n"},
      {{"--code"}, "sorvane_cli: --code require an on|off argument.\n\n"},
      {{"--table", "ON"}, "sorvane_cli: illegal argument 'ON' for --table option.\n\n"},
      {{"--table", "yes"}, "sorvane_cli: illegal argument 'yes' for --table option.\n\n"},
      {{"--emoji"}, "sorvane_cli: --emoji require a value.\n\n"},
      {{"--app"}, "sorvane_cli: --app require a value.\n\n"},
      {{"--foo", "--help"}, "sorvane_cli: illegal option ---foo\n\n"},
      {{"a.md", "--footnotes", "maybe"}, "sorvane_cli: illegal argument 'maybe' for --footnotes option.\n\n"},
  };
  for (const auto &c : cases) {
    const auto r = run(c.args);
    EXPECT_EQ(r.exit_code, 1) << c.args[0];
    EXPECT_EQ(r.err, c.err) << c.args[0];
    EXPECT_EQ(r.out, help()) << c.args[0];
  }
}

TEST_F(ArgumentsTest, HelpBeforeAnErrorWins) {
  // The reverse of the "--foo", "--help" case above: here the help comes first, and the bad option
  // is never reported.
  const auto r = run({"--help", "--foo"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
}

TEST_F(ArgumentsTest, NoFileGivesTheHelpAndOne) {
  // A lone dash does not count as a file, and the values after --table and --footnotes are not
  // mistaken for one.
  for (const auto &args : std::vector<std::vector<std::string>>{{}, {"--table", "off"}, {"-"}, {"--footnotes", "0"}}) {
    const auto r = run(args);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, help());
    EXPECT_EQ(r.err, "");
  }
}

TEST_F(ArgumentsTest, AppTakesTheNextArgumentWhateverItIs) {
  // "--table" is the application folder, so "on" is a file, which does not exist.
  const auto r = run({"--app", "--table", "on"});
  EXPECT_EQ(r.exit_code, 127);
  // The message gives the full path, resolved against the working directory.
  EXPECT_EQ(r.err, "Unable to read the file " + (folder.path() / "on").string() + "\n");
}

TEST_F(ArgumentsTest, SeveralFilesNeedAnExistingFolder) {
  folder.write("a.md", "# a\n");
  folder.write("b.md", "# b\n");
  folder.write("out.html", "old");
  // The three ways to lack a folder: no -o at all, a path that is a regular file, and a path that
  // does not exist.
  for (const auto &args : std::vector<std::vector<std::string>>{
           {"a.md", "b.md"}, {"a.md", "b.md", "-o", "out.html"}, {"a.md", "b.md", "-o", "missing"}}) {
    const auto r = run(args);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "Error: to process multiple files you must use the -o argument with a folder path!\n");
    EXPECT_EQ(r.out, "");
  }
  // The refusal comes before anything is written, so the existing file keeps its content.
  EXPECT_EQ(read_file((folder / "out.html").string()), "old");
}

TEST_F(ArgumentsTest, MissingFileEndsWith127) {
  const auto r = run({"nothing.md"});
  EXPECT_EQ(r.exit_code, 127);
  EXPECT_EQ(r.err, "Unable to read the file " + (folder.path() / "nothing.md").string() + "\n");
  EXPECT_EQ(r.out, "");
}

}  // namespace
