// Pages with code blocks coloured ahead in few engine runs are byte for byte
// the pages of one run per block: real documents of the machine's packages
// and pages of many fences whose definitions carry state from one fragment
// into the next (among them blocks of every shipped definition with nested
// sections that end inside a nested section), one file at a time and many
// files in one call.
#include "tests/support/machine_documents.hpp"
#include "tests/support/subprocess.hpp"
#include "tests/support/temporary_folder.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using sorvane::testing::machine_documents;
using sorvane::testing::ProcessOptions;
using sorvane::testing::ProcessResult;
using sorvane::testing::read_file;
using sorvane::testing::run_process;
using sorvane::testing::TemporaryFolder;

constexpr std::size_t kMachineDocuments = 120;

const fs::path kManyFences = fs::path(SORVANE_TEST_FIXTURES) / "many_fences.md";
const fs::path kNestedSections = fs::path(SORVANE_TEST_FIXTURES) / "nested_sections.md";

struct Rendering {
  ProcessResult result;
  std::map<std::string, std::string> pages;
};

class BatchedColouring : public ::testing::Test {
 protected:
  void SetUp() override {
    documents.push_back(folder.write("in/many_fences.md", read_file(kManyFences)));
    documents.push_back(folder.write("in/nested_sections.md", read_file(kNestedSections)));
    std::size_t n = 0;
    for (const fs::path &document : machine_documents(kMachineDocuments)) {
      documents.push_back(folder.write("in/" + std::to_string(++n) + "-" + document.filename().string(), read_file(document)));
    }
  }

  void store_settings(const std::string &json) const {
    folder.write("home/.config/org.sorvane.sorvane.json", json);
  }

  Rendering render(const std::vector<fs::path> &files, bool batched) {
    const fs::path out = folder / (batched ? "batched" : "single");
    fs::remove_all(out);
    fs::create_directories(out);
    std::vector<std::string> argv{SORVANE_CLI_PROGRAM, "-v"};
    for (const fs::path &file : files) argv.push_back(file.string());
    argv.push_back("-o");
    argv.push_back(out.string());
    ProcessOptions options;
    options.working_directory = folder.path();
    options.environment = folder.user_environment();
    for (const auto &[name, value] : extra_environment) options.environment[name] = value;
    if (!batched) options.environment["SORVANE_HIGHLIGHT_BATCH"] = "0";
    Rendering run{run_process(argv, options), {}};
    for (const auto &entry : fs::directory_iterator(out)) run.pages[entry.path().filename()] = read_file(entry.path());
    // The listing names the destination folder, which differs between the two runs.
    std::string &text = run.result.out;
    for (auto at = text.find(out.string()); at != std::string::npos; at = text.find(out.string(), at))
      text.replace(at, out.string().size(), "OUT");
    return run;
  }

  void expect_same_pages(const std::vector<fs::path> &files) {
    const Rendering batched = render(files, true);
    const Rendering single = render(files, false);
    EXPECT_EQ(batched.result.exit_code, 0) << batched.result.err;
    EXPECT_EQ(batched.result.exit_code, single.result.exit_code);
    EXPECT_EQ(batched.result.out, single.result.out);
    EXPECT_EQ(batched.result.err, single.result.err);
    // One page for each file, which holds only while no two inputs share a page name.
    ASSERT_EQ(batched.pages.size(), files.size());
    for (const auto &[name, page] : single.pages) {
      auto found = batched.pages.find(name);
      ASSERT_NE(found, batched.pages.end()) << name;
      // Comparing inside EXPECT_TRUE keeps a failure short: it names the page instead of printing
      // both texts.
      EXPECT_TRUE(found->second == page) << name << " differs when its code blocks are coloured ahead";
    }
  }

  TemporaryFolder folder;
  std::vector<fs::path> documents;
  std::map<std::string, std::string> extra_environment;
};

TEST_F(BatchedColouring, ManyFilesInOneCallGiveTheSamePages) {
  // The fixture alone gives a size of 1, so this test needs at least one document found on the
  // machine.
  ASSERT_GT(documents.size(), 1u);
  expect_same_pages(documents);
}

TEST_F(BatchedColouring, OneFileGivesTheSamePage) {
  expect_same_pages({documents.front()});
  expect_same_pages({documents[1]});
}

TEST_F(BatchedColouring, LineNumbersWrappingTabsAndGuessesGiveTheSamePages) {
  // Options that change how each block is laid out, together with a theme name that is not
  // expected to exist.
  store_settings(R"({"syntax_line_numbers": true, "syntax_word_wrap": 50, "syntax_tabs": 3, "guess-engine": 1,
                     "syntax_light_theme": "no-such-theme"})");
  expect_same_pages(documents);
  store_settings(R"({"guess-engine": 2, "syntax_light_theme": "edit-xcode"})");
  expect_same_pages({documents.front()});
}

// The engine finds its user folder through the password database, whatever
// $HOME says; the usual way to customise it is a copy of the system's
// file-type mapping there. The password database is the test's own here.
TEST_F(BatchedColouring, MappingInTheEnginesOwnFolderGivesTheSamePages) {
  const fs::path engine_home = folder / "engine-home";
  folder.write("engine-home/.highlight/filetypes.conf", read_file("/etc/highlight/filetypes.conf"));
  const auto passwd = folder.write("passwd", "tester:x:" + std::to_string(::getuid()) + ":" + std::to_string(::getgid()) +
                                                 ":tester:" + engine_home.string() + ":/bin/sh\n");
  const auto group = folder.write("group", "tester:x:" + std::to_string(::getgid()) + ":\n");
  ASSERT_FALSE(read_file("/etc/highlight/filetypes.conf").empty());
  ASSERT_TRUE(fs::exists("/usr/lib/x86_64-linux-gnu/libnss_wrapper.so")) << "libnss-wrapper is missing";
  extra_environment = {{"LD_PRELOAD", "libnss_wrapper.so"},
                       {"NSS_WRAPPER_PASSWD", passwd.string()},
                       {"NSS_WRAPPER_GROUP", group.string()}};
  const fs::path shebangs = folder.write("in/shebangs.md",
                                         "```bash\n#!/usr/bin/env python3\nprint(\"a first line of another language\")\n```\n\n"
                                         "```sh\n#!/usr/bin/perl\nmy $x = 1;\n```\n\n"
                                         "```bash\ncat <<EOF\nhello\nEOF\n```\n\n"
                                         "```bash\necho \"after\"\n```\n");
  expect_same_pages({shebangs, documents.front()});
}

}  // namespace

// The engine judges the theme while the blocks are coloured for it: a theme
// that is missing, one the engine refuses (its runs fail) and a page without
// code give the pages and messages of formatting calls one after another.
TEST_F(BatchedColouring, ThemesThatDoNotLoadAndPagesWithoutCodeGiveTheSamePagesAndMessages) {
  std::string theme = read_file("/usr/share/highlight/themes/edit-xcode.theme");
  const std::string description = "Description=\"XCode IDE\"";
  ASSERT_NE(theme.find(description), std::string::npos);
  theme.replace(theme.find(description), description.size(), "Description=\"refused by the engine\"");
  const fs::path refused = folder.write("themes/refused.theme", theme);
  const fs::path engine = folder.write("engine.sh",
                                       "#!/bin/sh\n"
                                       "for argument in \"$@\"; do\n"
                                       "  case \"$argument\" in --config-file=*)\n"
                                       "    if grep -q 'refused by the engine' \"${argument#--config-file=}\"; then\n"
                                       "      echo 'cannot load the theme' >&2; exit 1\n"
                                       "    fi;;\n"
                                       "  esac\n"
                                       "done\n"
                                       "exec /usr/bin/highlight \"$@\"\n");
  fs::permissions(engine, fs::perms::owner_all);
  extra_environment = {{"SORVANE_HIGHLIGHT_PROGRAM", engine.string()}};
  const fs::path named = folder.write("in/named.md", "```c\nint x = 1;\n```\n\n```python\nx = 1\n```\n");
  const fs::path plain = folder.write("in/plain.md", "# No code\n\nJust `inline` text.\n");
  for (const std::string &name : {std::string("no-such-theme"), refused.string(), std::string("edit-xcode")}) {
    SCOPED_TRACE(name);
    store_settings(R"({"syntax_light_theme": ")" + name + R"("})");
    expect_same_pages({named});
    expect_same_pages({plain, named, documents.front()});
    expect_same_pages({plain});
  }
}
