// Many files in one call are rendered side by side in worker processes. The
// pages written, standard output, standard error (the log mirrored into it),
// their order and the exit code are those of the program on one core, which
// renders one file after another: over the machine's READMEs, with failures
// mixed in that go on with the call and failures that end it.
#include "tests/support/machine_documents.hpp"
#include "tests/support/subprocess.hpp"
#include "tests/support/temporary_folder.hpp"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/stat.h>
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

constexpr std::size_t kDocuments = 48;
constexpr const char *kWorkersLine = "worker processes.\n";

// Counts the cores this process may run on, not those of the machine. With one core, or if the
// question fails, no line about workers is demanded.
bool has_cores_to_share() {
  cpu_set_t set;
  CPU_ZERO(&set);
  return ::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 1;
}

struct Call {
  ProcessResult result;
  std::map<std::string, std::string> pages;
};

// One command line and its expected exit code; it is run twice, on one core and on all that are
// allowed.
struct Case {
  std::string name;
  std::vector<std::string> options;
  std::map<std::size_t, std::string> inserted;  // before the document at that position, a file of the folder
  int exit_code;
  bool merged = false;  // standard error into standard output
  bool debug = false;   // debug messages mirrored too
};

class ParallelRender : public ::testing::Test {
 protected:
  void SetUp() override {
    // The running number keeps the names apart, as many packages ship a README.md and their pages
    // would otherwise overwrite each other.
    std::size_t n = 0;
    for (const fs::path &document : machine_documents(kDocuments))
      documents.push_back(folder.write("in/" + std::to_string(++n) + "-" + document.filename().string(),
                                       read_file(document)));
    // \xe9 followed by a line break is not valid UTF-8.
    folder.write("bad-utf8.md", "# Caf\xe9\n\n```c\nint x;\n```\n");
    fs::create_directories(folder / "folder.md");
    // Shares its file name with the first document, so both ask for the same page in the output
    // folder.
    folder.write("again/" + documents.front().filename().string(), "# The same name\n");
    ::chmod(folder.write("locked.md", "# Locked\n").c_str(), 0);
    folder.write("blocked.md", "# Its page cannot be written\n");
  }

  // The documents with the case's files among them.
  std::vector<std::string> arguments(const Case &c) const {
    std::vector<std::string> list = c.options;
    // An entry {3, name} lands after three documents and before documents[3]. A position at or
    // past the number of documents would be left out silently.
    for (std::size_t i = 0; i < documents.size(); ++i) {
      if (auto found = c.inserted.find(i); found != c.inserted.end()) list.push_back((folder / found->second).string());
      list.push_back(documents[i].string());
    }
    list.push_back("-o");
    list.push_back((folder / "out").string());
    return list;
  }

  Call render(const Case &c, bool one_core) const {
    // Both runs use the same output path and start from the same contents, so paths in their
    // messages and old pages cannot cause a difference.
    fs::remove_all(folder / "out");
    fs::create_directories(folder / "out/blocked.html");  // a folder where that page would go
    // Ten documents already have a page. A call that ends early may leave some of these standing,
    // and they are compared as well. It needs at least 20 documents.
    for (std::size_t i = 10; i < 20; ++i) folder.write("out/" + documents[i].stem().string() + ".html", "an old page");
    fs::remove_all(folder / "tmp");
    fs::create_directories(folder / "tmp");
    std::vector<std::string> argv;
    // Pinning the program to core 0 gives the serial run that the other one is measured against.
    if (one_core) argv = {"/usr/bin/taskset", "-c", "0"};
    // The shell takes the program as $0 and its arguments as $@. With exec the program replaces
    // the shell, so the exit code is its own, and both streams share one pipe in the order
    // written.
    if (c.merged) argv.insert(argv.end(), {"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1"});
    argv.push_back(SORVANE_CLI_PROGRAM);
    for (std::string &argument : arguments(c)) argv.push_back(std::move(argument));
    ProcessOptions options;
    options.working_directory = folder.path();
    options.environment = folder.user_environment();
    options.environment["SORVANE_LOG"] = "stderr";
    options.environment["SORVANE_LOG_LEVEL"] = c.debug ? "debug" : "error";
    options.environment["TMPDIR"] = (folder / "tmp").string();
    Call call{run_process(argv, options), {}};
    // Only regular files are read, which passes over the blocked.html folder.
    for (const auto &entry : fs::directory_iterator(folder / "out"))
      if (entry.is_regular_file()) call.pages[entry.path().filename()] = read_file(entry.path());
    EXPECT_TRUE(fs::is_empty(folder / "tmp")) << "a process left its folder behind";
    return call;
  }

  void expect_same_call(const Case &c) const {
    SCOPED_TRACE(c.name);
    const Call serial = render(c, true);
    Call parallel = render(c, false);
    // In a merged case the messages are in standard output, so the workers line has to be looked
    // for there.
    std::string &messages = c.merged ? parallel.result.out : parallel.result.err;
    if (c.debug && has_cores_to_share()) {
      const std::size_t line = messages.find(kWorkersLine);
      ASSERT_NE(line, std::string::npos) << "the files were not rendered side by side";
      // Finds the start of the line that holds the marker. If it is the first line, rfind gives
      // npos, and npos + 1 wraps to 0, the start of the text.
      const std::size_t start = messages.rfind('\n', line) + 1;
      // The workers line is the one difference allowed. It is cut out with its line break, so the
      // rest must match byte for byte.
      messages.erase(start, line + std::string(kWorkersLine).size() - start);
    }
    EXPECT_EQ(serial.result.exit_code, c.exit_code) << serial.result.err;
    EXPECT_EQ(parallel.result.exit_code, serial.result.exit_code);
    EXPECT_TRUE(parallel.result.out == serial.result.out) << "standard output differs";
    EXPECT_TRUE(parallel.result.err == serial.result.err) << "standard error differs:\n" << parallel.result.err;
    // With equal counts, finding each serial page among the parallel ones below also rules out
    // extra pages.
    EXPECT_EQ(parallel.pages.size(), serial.pages.size());
    for (const auto &[name, page] : serial.pages) {
      auto found = parallel.pages.find(name);
      ASSERT_NE(found, parallel.pages.end()) << name;
      EXPECT_TRUE(found->second == page) << name << " differs";
    }
  }

  TemporaryFolder folder;
  std::vector<fs::path> documents;
};

TEST_F(ParallelRender, GivesTheCallOfOneFileAfterAnother) {
  // The cases insert files at positions up to 25 and the old pages use documents 10 to 19, so a
  // short list would quietly test less.
  ASSERT_GT(documents.size(), 30u);
  // Root reads a file of mode 000; anyone else stops there with 127.
  const int locked_exit = ::geteuid() == 0 ? 1 : 127;
  // This source is the page of documents[5] and is named before documents[10], so on one core it
  // has been written by the time its turn comes. Rendering side by side must give the same result.
  const std::string made_page = "out/" + documents[5].stem().string() + ".html";
  const Case cases[] = {
      {"files that fail and let the call go on", {"-v"},
       {{3, "bad-utf8.md"}, {7, "folder.md"}, {12, "again/" + documents.front().filename().string()},
        {20, "locked.md"}}, locked_exit},
      {"a missing file ends the call", {}, {{25, "missing.md"}}, 127},
      {"a page that cannot be written ends the call", {"-v"}, {{15, "blocked.md"}}, 1},
      {"a source that an earlier page made", {"-v"}, {{10, made_page}}, 1},
      {"messages and pages in one stream, debug messages too", {"-v"}, {{5, "bad-utf8.md"}}, 0, true, true},
      {"whole files as highlighted source", {"--code", "on"}, {{5, "bad-utf8.md"}}, 0},
      {"no code coloured", {"--syntax-highlight", "off"}, {}, 0},
  };
  for (const Case &c : cases) expect_same_call(c);
}

}  // namespace
