/*
 * Asks the kernel, by descriptor number, whether a descriptor of /dev/null is open or closed as
 * its ownership is moved, replaced, released and closed.
 */
#include "platform/file_descriptor.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <type_traits>
#include <unistd.h>
#include <utility>

namespace {

using sorvane::platform::FileDescriptor;

bool is_open(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

int open_null() { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); }

static_assert(!std::is_copy_constructible_v<FileDescriptor> && !std::is_copy_assignable_v<FileDescriptor>);

TEST(FileDescriptor, ClosesOnceByItsLastOwner) {
  const int fd = open_null();
  {
    // The inner scope ends the lives of all three owners, so the check after it sees the
    // descriptor closed by the last of them.
    FileDescriptor first(fd);
    FileDescriptor second(std::move(first));
    EXPECT_FALSE(first);
    FileDescriptor third;
    third = std::move(second);
    EXPECT_EQ(third.get(), fd);
    EXPECT_TRUE(is_open(fd));
  }
  EXPECT_FALSE(is_open(fd));
}

TEST(FileDescriptor, ResetClosesTheOldDescriptorAndKeepsErrno) {
  const int old_fd = open_null();
  FileDescriptor owner(old_fd);
  errno = ENOSPC;
  // Both descriptors are open for a moment, since the argument is evaluated first. The old number
  // is therefore not reused and its check means something.
  owner.reset(open_null());
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_FALSE(is_open(old_fd));
  EXPECT_TRUE(is_open(owner.get()));
}

TEST(FileDescriptor, ReleaseHandsTheDescriptorOnAndCloseReportsItsResult) {
  FileDescriptor owner(open_null());
  const int released = owner.release();
  EXPECT_FALSE(owner);
  EXPECT_TRUE(is_open(released));
  FileDescriptor again(released);
  EXPECT_TRUE(again.close());
  EXPECT_FALSE(again);
  EXPECT_FALSE(is_open(released));
  // An owner emptied by the first close has nothing to close again and says so with EBADF.
  EXPECT_FALSE(again.close());
  EXPECT_EQ(errno, EBADF);
}

}  // namespace
