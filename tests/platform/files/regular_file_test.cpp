/*
 * Exercises the bounded reader and the writer of regular files against real files, a FIFO, a
 * directory and a device that is always full. Both functions return whether they succeeded and put
 * the reason of a failure in the caller's error string, whose exact text the tests compare.
 */
#include "platform/files/regular_file.hpp"
#include "tests/support/temporary_folder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace {

using sorvane::platform::read_regular_file;
using sorvane::platform::write_regular_file;
using sorvane::testing::read_file;
using sorvane::testing::TemporaryFolder;

TEST(RegularFile, ReadsUpToTheLimitAndReplacesWhatTheStringHeld) {
  TemporaryFolder folder;
  const auto file = folder.write("a.txt", "four");
  std::string contents = "old", error;
  // The limit is inclusive: four bytes pass a limit of 4, while the five bytes of "12345" are
  // refused in the next test.
  ASSERT_TRUE(read_regular_file(file, 4, contents, error)) << error;
  EXPECT_EQ(contents, "four");
  ASSERT_TRUE(read_regular_file(folder.write("empty", ""), 0, contents, error)) << error;
  EXPECT_EQ(contents, "");
  sorvane::platform::ReadStatus status;
  ASSERT_TRUE(read_regular_file(file, 4, contents, error, status)) << error;
  EXPECT_EQ(status.opened.st_size, 4);
  // The same inode and modification time at the start and the end show that one unchanged file was
  // read.
  EXPECT_EQ(status.ended.st_ino, status.opened.st_ino);
  EXPECT_EQ(status.ended.st_mtim.tv_nsec, status.opened.st_mtim.tv_nsec);
}

TEST(RegularFile, RefusesWhatIsNoRegularFileOrTooLargeWithTheReason) {
  TemporaryFolder folder;
  const auto fifo = folder / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // would block a reader without a writer
  const auto large = folder.write("large", "12345");
  const struct {
    std::filesystem::path path;
    std::string error;
  } cases[] = {
      {folder / "missing", "cannot open " + (folder / "missing").string() + ": No such file or directory"},
      {folder.path(), "cannot read " + folder.path().string() + ": not a regular file"},
      {fifo, "cannot read " + fifo.string() + ": not a regular file"},
      {large, "cannot read " + large.string() + ": larger than 4 bytes"},
  };
  for (const auto &c : cases) {
    std::string contents, error;
    EXPECT_FALSE(read_regular_file(c.path, 4, contents, error)) << c.path;
    EXPECT_EQ(error, c.error);
  }
}

TEST(RegularFile, WritesTheWholeFileWithTheModeForANewOne) {
  TemporaryFolder folder;
  const auto file = folder / "private";
  // A fixed umask keeps the resulting mode independent of the caller's: 0600 with 022 masked out
  // stays 0600.
  const mode_t previous = ::umask(022);
  std::string error;
  EXPECT_TRUE(write_regular_file(file, "a longer text", 0600, error)) << error;
  // The second text is shorter, so a write that did not truncate would leave "shortger text". Its
  // mode 0644 must not count, because the file already exists.
  EXPECT_TRUE(write_regular_file(file, "short", 0644, error)) << error;
  ::umask(previous);
  EXPECT_EQ(read_file(file), "short");
  struct stat info{};
  ::stat(file.c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(RegularFile, AFailedWriteReportsTheSystemsReason) {
  TemporaryFolder folder;
  std::string error;
  EXPECT_FALSE(write_regular_file(folder / "no/such/file", "x", 0600, error));
  EXPECT_EQ(error, "No such file or directory");
  // /dev/full can be opened but fails writes with ENOSPC, so this reaches a failure after the
  // open, unlike the missing folder above.
  EXPECT_FALSE(write_regular_file("/dev/full", "x", 0600, error));
  EXPECT_EQ(error, "No space left on device");
}

}  // namespace
