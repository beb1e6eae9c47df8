// The host program from the outside: the data-based preview on standard
// output, its usage, and a clear error where there is no display.
#include "tests/support/subprocess.hpp"
#include "tests/support/temporary_folder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace sorvane::preview {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Both macros must be defined by the build for this test as string constants. The paths are fixed
// when the test is compiled, so a program moved afterwards is not found.
const std::string kLumeris = std::string(SORVANE_APP_DIR) + "/bin/lumeris";
const std::string kFixture = std::string(SORVANE_TEST_FIXTURES) + "/readme.md";

class LumerisProgram : public ::testing::Test {
 protected:
  // Puts the program's path first as argv[0] and the given arguments after it, then hands back
  // exit code, standard output and standard error as separate results. The user environment comes
  // from the temporary folder, so a run does not depend on the tester's own settings.
  sorvane::testing::ProcessResult run(const std::vector<std::string> &arguments) {
    std::vector<std::string> argv{kLumeris};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    sorvane::testing::ProcessOptions options;
    options.environment = folder.user_environment();
    // The memory backend of GSettings keeps values inside the process, so the stored desktop
    // settings are neither read nor changed.
    options.environment["GSETTINGS_BACKEND"] = "memory";
    // No display and no bus, as in CI.
    options.environment["DISPLAY"] = "";
    options.environment["WAYLAND_DISPLAY"] = "";
    return sorvane::testing::run_process(argv, options);
  }
  // GoogleTest builds a new fixture for each test, so runs share this folder within one test but
  // not between tests.
  sorvane::testing::TemporaryFolder folder;
};

TEST_F(LumerisProgram, DataModeWritesThePageWithoutPrefix) {
  const auto result = run({"--data", kFixture});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  // Matching from the very first byte also catches a stray log line or view prefix written ahead
  // of the page.
  EXPECT_THAT(result.out, StartsWith("<!doctype html>"));
  EXPECT_THAT(result.out, HasSubstr("<title>readme.md</title>"));
  EXPECT_THAT(result.out, HasSubstr("<strong>bold</strong>"));
  EXPECT_THAT(result.out, HasSubstr("body {")) << "the application's style sheet is found";
}

TEST_F(LumerisProgram, UsageAndErrors) {
  const auto help = run({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_THAT(help.out, HasSubstr("lumeris --data FILE"));

  // The option without its file is a usage error: exit code 1 with the text on standard error,
  // whereas a request for help exits with 0 and writes to standard output.
  const auto wrong = run({"--data"});
  EXPECT_EQ(wrong.exit_code, 1);
  EXPECT_THAT(wrong.err, HasSubstr("Usage: lumeris FILE"));

  // Only the first element spells out its type. It fixes the element type of the list, so that the
  // plain braces after it can convert to a vector as well.
  for (const std::vector<std::string> &arguments : {std::vector<std::string>{kFixture}, {"--about"}}) {
    const auto no_display = run(arguments);
    EXPECT_EQ(no_display.exit_code, 1) << arguments[0];
    EXPECT_THAT(no_display.err, HasSubstr("lumeris: cannot open the display"));
  }

  const std::string missing = (folder / "missing.md").string();
  const auto unreadable = run({"--data", missing});
  EXPECT_EQ(unreadable.exit_code, 1);
  // A failed run must leave standard output empty, or a caller who redirects it would take a
  // partial page for a result.
  EXPECT_EQ(unreadable.out, "");
  EXPECT_EQ(unreadable.err, "lumeris: cannot read " + missing + ": No such file or directory\n");
}

}  // namespace
}  // namespace sorvane::preview
