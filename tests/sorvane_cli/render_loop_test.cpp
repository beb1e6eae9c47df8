// Pages written to standard output, a file or a folder; counts, bundles and failures.
#include "tests/support/subprocess.hpp"
#include "tests/support/temporary_folder.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using sorvane::testing::ProcessOptions;
using sorvane::testing::ProcessResult;
using sorvane::testing::run_process;
using sorvane::testing::read_file;
using sorvane::testing::TemporaryFolder;

// Each test gets its own folder and starts the real program as a child process, so a test judges
// only exit codes, the two output texts and the files left behind.
class RenderLoopTest : public ::testing::Test {
 protected:
  // The folder is the working directory, so the relative names in `args` are found there.
  ProcessResult run(std::vector<std::string> args, fs::path stdout_file = {}) {
    return run_in(folder, std::move(args), std::move(stdout_file));
  }
  // The program started in `in`, as its user.
  static ProcessResult run_in(const TemporaryFolder &in, std::vector<std::string> args, fs::path stdout_file = {}) {
    // The program's path goes first because run_process both spawns `argv[0]` and passes it on as
    // the program's name.
    args.insert(args.begin(), SORVANE_CLI_PROGRAM);
    ProcessOptions options;
    options.working_directory = in.path();
    options.environment = in.user_environment();
    // An empty path keeps standard output captured in `out`. With a file given, `out` stays empty
    // and only the exit code and `err` tell what happened.
    options.stdout_file = stdout_file;
    return run_process(args, options);
  }
  // Arguments are mostly relative, yet the program's messages name files by their absolute path,
  // so the expected texts are built with this.
  fs::path path(const std::string &name) const { return folder / name; }
  TemporaryFolder folder;
};

// With a single file and no `-o` the page itself is standard output, so `-v` must add neither the
// listing nor the count to it.
TEST_F(RenderLoopTest, OneFileGoesToStandardOutputOnly) {
  folder.write("notes.md", "# Hello\n\n| a | b |\n|---|---|\n| 1 | 2 |\n");
  const auto r = run({"-v", "notes.md"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Only the end of the heading is matched, which leaves the opening tag free to carry attributes.
  EXPECT_NE(r.out.find("Hello</h1>"), std::string::npos);
  EXPECT_NE(r.out.find("<table>"), std::string::npos);
  EXPECT_EQ(r.out.find("Processed"), std::string::npos);
  EXPECT_EQ(r.out.find("- options:"), std::string::npos);
}

TEST_F(RenderLoopTest, OptionsAfterFilesApplyAndRepeatsRenderTwice) {
  folder.write("t.md", "| a | b |\n|---|---|\n| 1 | 2 |\n");
  const auto r = run({"t.md", "--table", "1", "t.md", "--table", "0"});
  ASSERT_EQ(r.exit_code, 1);  // two files need a folder
  // Writing a file makes the folders above it; `.keep` is there only so that `out` exists.
  folder.write("out/.keep", "");
  // The same source twice is no clash of pages: both renderings go to `out/t.html` and the run
  // succeeds. The option stands after both names and still takes the table away.
  const auto two = run({"t.md", "t.md", "--table", "off", "-o", "out"});
  EXPECT_EQ(two.exit_code, 0) << two.err;
  EXPECT_EQ(read_file(path("out/t.html")).find("<table>"), std::string::npos);
}

// An existing folder receives a page named after the source, a free name becomes a new file even
// without an extension, and an existing file is replaced. A missing parent folder is an error and
// is not created.
TEST_F(RenderLoopTest, DestinationForms) {
  folder.write("notes.md", "# Notes\n");
  folder.write("out/.keep", "");
  folder.write("old.html", "old page");

  EXPECT_EQ(run({"notes.md", "-o", "out"}).exit_code, 0);
  EXPECT_NE(read_file(path("out/notes.html")).find("Notes</h1>"), std::string::npos);

  EXPECT_EQ(run({"notes.md", "-o", "page"}).exit_code, 0);
  EXPECT_NE(read_file(path("page")).find("Notes</h1>"), std::string::npos);

  EXPECT_EQ(run({"notes.md", "-o", "old.html"}).exit_code, 0);
  EXPECT_NE(read_file(path("old.html")).find("Notes</h1>"), std::string::npos);

  const auto missing = run({"notes.md", "-o", "nowhere/x.html"});
  EXPECT_EQ(missing.exit_code, 1);
  // `rfind(text, 0) == 0` means "starts with", since a backward search from position 0 can match
  // only there. The reason after the colon is left open.
  EXPECT_EQ(missing.err.rfind("Error processing " + path("notes.md").string() + ": ", 0), 0u) << missing.err;
  EXPECT_FALSE(fs::exists(path("nowhere")));
}

TEST_F(RenderLoopTest, NewOutputFileHasTheUsualMode) {
  folder.write("notes.md", "# Notes\n");
  ASSERT_EQ(run({"notes.md", "-o", "new.html"}).exit_code, 0);
  const auto perms = fs::status(path("new.html")).permissions();
  // The mask can be read only by setting it, so it is set to 0 and put back at once. The child
  // inherited the same mask.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // With a mask of 022 the page must have mode 0644, as any newly created file would. A page made
  // under a private temporary name and then renamed would keep 0600 unless its mode is set.
  EXPECT_EQ(static_cast<mode_t>(perms) & 0777, 0666 & ~mask);
  for (const auto &entry : fs::directory_iterator(folder.path()))  // no temporary file left behind
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

TEST_F(RenderLoopTest, OutputNeverReplacesItsSource) {
  folder.write("notes.md", "# Notes\n");
  const auto r = run({"-o", "notes.md", "notes.md"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err.rfind("Error processing ", 0), 0u);
  // The unchanged text shows that the refusal came before the file was opened for truncation or
  // replaced.
  EXPECT_EQ(read_file(path("notes.md")), "# Notes\n");

  // Nor another file of the call, whatever it is called there.
  folder.write("out/notes.html", "# Named as a page\n");
  // A link's target is resolved from the link's own folder, so `link.md` leads to
  // `out/notes.html`, exactly where the page of `notes.md` would go. Comparing names alone would
  // not notice that.
  fs::create_symlink("out/notes.html", path("link.md"));
  const auto other = run({"-o", "out", "notes.md", "link.md"});
  EXPECT_EQ(other.exit_code, 1);
  // The whole error text is compared, so `link.md` must add no error of its own.
  EXPECT_EQ(other.err, "Error processing " + path("notes.md").string() + ": the output " +
                           path("out/notes.html").string() + " is one of the source files\n");
  EXPECT_EQ(read_file(path("out/notes.html")), "# Named as a page\n");
}

TEST_F(RenderLoopTest, FailedWriteToStandardOutputIsAnError) {
  folder.write("notes.md", "# Notes\n");
  // `/dev/full` opens normally and refuses the data with "no space left". A page this small may
  // wait in a buffer until the end, so the result of the last flush counts as well.
  const auto r = run({"notes.md"}, "/dev/full");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err.rfind("Error processing " + path("notes.md").string() + ": ", 0), 0u) << r.err;
}

TEST_F(RenderLoopTest, SeveralFilesWithVerboseListingAndCount) {
  folder.write("a.md", "# A\n");
  folder.write("b.md", "# B\n");
  folder.write("c.md", "# C\n");
  folder.write("out/.keep", "");
  // `-vo out` is `-v` and `-o` joined; the last letter takes the next argument as its value.
  const auto r = run({"-vo", "out", "a.md", "b.md", "c.md"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // Together with the check for `yaml` below, this fixes the frame of the listing: a blank line,
  // the program's name, `footnotes` as the first option, `yaml` as the last, then a blank line
  // before the first file.
  EXPECT_EQ(r.out.rfind("\nsorvane_cli\n\n- options:\n    footnotes: on\n", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("    strikethrough: single tilde\n"), std::string::npos);
  EXPECT_NE(r.out.find("    yaml: only for .rmd\n\n- processing "), std::string::npos);
  EXPECT_NE(r.out.find("- processing " + path("b.md").string() + " ...\n  ... stored in " +
                       path("out/b.html").string() + "\n"),
            std::string::npos);
  EXPECT_TRUE(r.out.ends_with("Processed 3 files.\n")) << r.out;

  // A single file into a folder is counted too, unlike one sent to standard output, and the noun
  // is singular.
  const auto one = run({"-v", "-o", "out", "a.md"});
  EXPECT_TRUE(one.out.ends_with("Processed 1 file.\n"));
}

TEST_F(RenderLoopTest, ListingShowsTheOverridesAndNothingDerived) {
  folder.write("a.md", "# A\n");
  folder.write("out/.keep", "");
  // `--table` is given twice and the later value wins, so the listing must say `on`. `--code 0`
  // shows that a digit is taken like `off`.
  const auto r = run({"-vo", "out", "--emoji", "image", "--strikethrough", "double", "--yaml", "all", "--table",
                      "off", "--table", "on", "--code", "0", "a.md"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The line break in each text keeps a longer value with the same beginning from matching.
  for (const char *line : {"    raw-html: off\n", "    emoji: as image\n", "    strikethrough: double tilde\n",
                           "    yaml: all\n", "    table: on\n", "    render source code: off\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line;
  // A second run takes the remaining values of the same options. `--yaml rmd` must read just like
  // the listing of a run that does not set it.
  const auto modes = run({"-vo", "out", "--emoji", "font", "--strikethrough", "off", "--yaml", "rmd", "a.md"});
  for (const char *line : {"    emoji: as font\n", "    strikethrough: off\n", "    yaml: only for .rmd\n"})
    EXPECT_NE(modes.out.find(line), std::string::npos) << line;
}

// Two sources can claim one page in three ways here: by differing only in extension, by having the
// same name in different folders, or as a bundle beside a plain file. The first one keeps the
// page.
TEST_F(RenderLoopTest, APageIsNeverReplacedByALaterFileOfTheSameRun) {
  struct Case {
    std::string first, second, page;
  };
  for (const Case &c : {Case{"a.md", "a.markdown", "a.html"}, Case{"x/README.md", "y/README.md", "README.html"},
                        Case{"trip.textbundle", "trip.md", "trip.html"}}) {
    SCOPED_TRACE(c.first + " then " + c.second);
    // A new folder for each case keeps the pages of the previous case out of `out`; this is why
    // run_in takes the folder as an argument.
    TemporaryFolder run_folder;
    // For a bundle the text is written inside it, but the bundle's folder is returned, because
    // that is the path the error message names.
    const auto source = [&](const std::string &name) {
      return name.ends_with(".textbundle") ? run_folder.write(name + "/text.md", "# First\n").parent_path()
                                           : run_folder.write(name, name == c.first ? "# First\n" : "# Second\n");
    };
    const fs::path first = source(c.first), second = source(c.second);
    run_folder.write("c.md", "# Third\n");
    run_folder.write("out/.keep", "");
    const auto r = run_in(run_folder, {"-v", "-o", "out/", c.first, c.second, "c.md"});

    // One refused page makes the whole run end with 1, even though `c.md` after it is still
    // rendered.
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "Error processing " + second.string() + ": its page " + (run_folder / "out" / c.page).string() +
                         " would replace the page of " + first.string() + "; not written\n");
    EXPECT_NE(read_file(run_folder / "out" / c.page).find("First</h1>"), std::string::npos);
    EXPECT_NE(read_file(run_folder / "out/c.html").find("Third</h1>"), std::string::npos);  // the run went on
    // The count is printed only after a run without errors.
    EXPECT_EQ(r.out.find("Processed"), std::string::npos);
  }
}

// The slash settles the meaning: `nodir/` is never taken as the name of a new file, whereas `page`
// in DestinationForms is.
TEST_F(RenderLoopTest, DestinationEndingInASlashIsAFolder) {
  folder.write("notes.md", "# Notes\n");
  folder.write("out/.keep", "");
  EXPECT_EQ(run({"notes.md", "-o", "out/"}).exit_code, 0);
  EXPECT_TRUE(fs::exists(path("out/notes.html")));

  const auto missing = run({"notes.md", "-o", "nodir/"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.err, "Error processing " + path("notes.md").string() + ": there is no folder " +
                             path("nodir").string() + "/\n");
  EXPECT_FALSE(fs::exists(path("nodir")));
}

TEST_F(RenderLoopTest, UnreadableSecondFileStopsWith127AndKeepsTheFirstPage) {
  folder.write("a.md", "# A\n");
  folder.write("out/.keep", "");
  const auto r = run({"-v", "-o", "out", "a.md", "gone.md"});
  // A source that cannot be read gives 127, apart from the 1 of a page that cannot be made or
  // written. The page finished before it stays.
  EXPECT_EQ(r.exit_code, 127);
  EXPECT_TRUE(fs::exists(path("out/a.html")));
  EXPECT_EQ(r.err, "Unable to read the file " + path("gone.md").string() + "\n");
  EXPECT_EQ(r.out.find("Processed"), std::string::npos);
}

TEST_F(RenderLoopTest, TextBundles) {
  folder.write("trip.textbundle/text.md", "# From md\n");
  folder.write("trip.textbundle/text.markdown", "# From markdown\n");
  folder.write("Only.TEXTBUNDLE/text.markdown", "# Only markdown\n");
  fs::create_directories(path("empty.textbundle"));
  folder.write("out/.keep", "");

  // With both texts present `text.md` is chosen. The slash at the end must not empty the title,
  // which is the bundle's folder name.
  const auto both = run({"trip.textbundle/"});
  EXPECT_EQ(both.exit_code, 0) << both.err;
  EXPECT_NE(both.out.find("From md</h1>"), std::string::npos);
  EXPECT_NE(both.out.find("<title>trip.textbundle</title>"), std::string::npos);

  EXPECT_EQ(run({"-o", "out", "trip.textbundle/"}).exit_code, 0);
  // The page drops the bundle's extension, as it does for a plain file.
  EXPECT_TRUE(fs::exists(path("out/trip.html")));

  // The extension is recognised in capitals, and `text.markdown` serves when there is no
  // `text.md`.
  EXPECT_NE(run({"Only.TEXTBUNDLE"}).out.find("Only markdown</h1>"), std::string::npos);

  const auto neither = run({"empty.textbundle"});
  EXPECT_EQ(neither.exit_code, 127);
  // The message names the file looked for inside the bundle, not the bundle itself.
  EXPECT_EQ(neither.err, "Unable to read the file " + path("empty.textbundle/text.markdown").string() + "\n");
}

TEST_F(RenderLoopTest, DocumentTooLargeForTheMemoryLeftIsAnErrorNotACrash) {
  // A sparse file of 400 MiB (under the size the renderer accepts) in a
  // process limited to about 300 MB of address space.
  std::ofstream(path("big.md")).close();
  // Growing the file writes no data, so it takes hardly any disk space while its size reads as
  // 419,430,400 bytes.
  fs::resize_file(path("big.md"), 400u * 1024u * 1024u);
  ProcessOptions options;
  options.working_directory = folder.path();
  options.environment = folder.user_environment();
  // `ulimit -v` counts in KiB, so the limit is 307,200,000 bytes, less than the file alone. It
  // lasts across `exec`. The first argument after the script becomes `$0`, here the program; the
  // rest are `$@`.
  const auto r = run_process({"/bin/sh", "-c", "ulimit -v 300000 && exec \"$0\" \"$@\"", SORVANE_CLI_PROGRAM,
                              "big.md", "-o", "big.html"},
                             options);
  // A process ended by a signal would leave -1 here, so 1 proves that the program itself reported
  // the failure.
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_EQ(r.err, "Error processing " + path("big.md").string() + ": Cannot allocate memory\n");
  EXPECT_FALSE(fs::exists(path("big.html")));
}

TEST_F(RenderLoopTest, NoCurrentDirectory) {
  // The shell removes the folder it stands in, then starts the program there
  // under a relative name.
  const fs::path program = SORVANE_CLI_PROGRAM;
  ProcessOptions options;
  options.working_directory = folder.path();
  options.environment = folder.user_environment();
  // The program's folder comes first so that `exec` finds it by its bare name; the other two
  // supply `mkdir` and `rmdir`.
  options.environment["PATH"] = program.parent_path().string() + ":/usr/bin:/bin";
  // The folder is removed by its full name because `rmdir .` is refused. As it is gone afterwards,
  // the same script can run a second time.
  const std::string script = "mkdir gone && cd gone && rmdir \"$PWD\" && exec sorvane_cli \"$@\"";
  const auto run_there = [&](const std::string &file) {
    // Here `sh` fills `$0`, so `file` is the only argument the program gets.
    return run_process({"/bin/sh", "-c", script, "sh", file}, options);
  };
  folder.write("notes.md", "# Notes\n");

  const auto absolute = run_there(path("notes.md").string());
  EXPECT_EQ(absolute.exit_code, 0) << absolute.err;
  EXPECT_NE(absolute.out.find("Notes</h1>"), std::string::npos);

  const auto relative = run_there("notes.md");
  EXPECT_EQ(relative.exit_code, 127) << relative.err;
  // Without a current folder the name cannot be made absolute, so the message shows it as given.
  EXPECT_EQ(relative.err, "Unable to read the file notes.md\n");
}

TEST_F(RenderLoopTest, AStreamFileAsOutputIsWrittenIntoAndKept) {
  folder.write("notes.md", "# Notes\n");
  const fs::path fifo = path("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  // Nobody has the pipe open for reading yet. An ordinary open for writing would wait for a reader
  // forever; the program must report an error instead.
  const auto unread = run({"notes.md", "-o", "pipe"});
  EXPECT_EQ(unread.exit_code, 1);
  EXPECT_EQ(unread.err.rfind("Error processing " + path("notes.md").string() + ": ", 0), 0u) << unread.err;

  // O_NONBLOCK lets the reading end open without a writer. It must be open before the next run,
  // and it keeps the written page in the pipe after the program has ended.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const auto read = run({"notes.md", "-o", "pipe"});
  EXPECT_EQ(read.exit_code, 0) << read.err;
  // Nothing is read while the program runs, so the page has to fit into the pipe, which holds 64
  // KiB by default on Linux.
  std::string page(64 * 1024, '\0');
  const ssize_t got = ::read(reader, page.data(), page.size());
  ::close(reader);
  ASSERT_GT(got, 0);
  page.resize(static_cast<std::size_t>(got));
  EXPECT_NE(page.find("Notes</h1>"), std::string::npos);
  // Renaming a finished page over the name would have left a regular file here.
  EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
}

}  // namespace
