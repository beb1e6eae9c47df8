/*
 * Checks writing a file as a whole: the new text replaces the old, the file mode follows fixed
 * rules, and a failure returns false with a reason. An existing file keeps its mode; a new one
 * takes the requested mode, with or without the umask.
 */
#include "platform/files/atomic_write.hpp"
#include "tests/support/temporary_folder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace {

using sorvane::platform::write_file_atomically;
using sorvane::testing::read_file;
using sorvane::testing::TemporaryFolder;

TEST(AtomicWrite, ReplacesKeepingTheModeOfAnExistingFile) {
  TemporaryFolder folder;
  const auto file = folder.write("a.txt", "old");
  ::chmod(file.c_str(), 0640);
  std::string error;
  EXPECT_TRUE(write_file_atomically(file, "new", error));
  EXPECT_EQ(read_file(file), "new");
  struct stat info{};
  ::stat(file.c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(AtomicWrite, NewFileTakesTheRequestedModeAndLeavesNoTemporaryFile) {
  TemporaryFolder folder;
  const auto file = folder / "private.json";
  std::string error;
  // With the umask left out, the file gets exactly 0600 whatever the process has set.
  EXPECT_TRUE(
      write_file_atomically(file, "{}", error, {.new_file_mode = 0600, .apply_umask = false, .durable = true}));
  struct stat info{};
  ::stat(file.c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  int entries = 0;
  // The new file must be the only entry, so a temporary file left beside it would be counted.
  for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(folder.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(AtomicWrite, NewFileGetsTheUmaskAppliedAndTheUmaskIsLeftAlone) {
  TemporaryFolder folder;
  // The default mode 0666 without the bits of 027 gives 0640. The umask can be read only by
  // setting it, so the call that restores the old one also tells whether the write changed it.
  const mode_t previous = ::umask(027);
  std::string error;
  EXPECT_TRUE(write_file_atomically(folder / "shared.txt", "x", error));
  const mode_t after = ::umask(previous);
  EXPECT_EQ(after, 027u);
  struct stat info{};
  ::stat((folder / "shared.txt").c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(AtomicWrite, MissingFolderReportsTheReason) {
  TemporaryFolder folder;
  std::string error;
  EXPECT_FALSE(write_file_atomically(folder / "no/such/file", "x", error));
  EXPECT_EQ(error, "No such file or directory");
}

TEST(AtomicWrite, TargetThatIsAFolderIsUntouched) {
  TemporaryFolder folder;
  // A file inside shows that the folder was neither replaced nor emptied.
  folder.write("dir/inside", "kept");
  std::string error;
  EXPECT_FALSE(write_file_atomically(folder / "dir", "x", error));
  EXPECT_NE(error, "");
  EXPECT_EQ(read_file(folder / "dir/inside"), "kept");
}

}  // namespace
