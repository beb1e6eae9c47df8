/*
 * Follows real descriptors of /dev/null through moves, reset, release and close of their owner,
 * and asks the kernel after each step whether the number is still open.
 */
#include "platform/fd_owner.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <type_traits>
#include <unistd.h>
#include <utility>

namespace {

using sorvane::platform::FdOwner;

// F_GETFD changes nothing and fails on a closed number.
bool is_open(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

int open_null() { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); }

static_assert(!std::is_copy_constructible_v<FdOwner> && !std::is_copy_assignable_v<FdOwner>);

TEST(FdOwner, ClosesOnceByItsLastOwner) {
  const int fd = open_null();
  {
    FdOwner first(fd);
    FdOwner second(std::move(first));
    EXPECT_FALSE(first);
    FdOwner third;
    third = std::move(second);
    EXPECT_EQ(third.get(), fd);
    EXPECT_TRUE(is_open(fd));
  }
  EXPECT_FALSE(is_open(fd));
}

TEST(FdOwner, ResetClosesTheOldDescriptorAndKeepsErrno) {
  const int old_fd = open_null();
  FdOwner owner(old_fd);
  errno = ENOSPC;
  // The argument is opened before reset closes the old descriptor, so the new one gets another
  // number and the old number can be seen closed.
  owner.reset(open_null());
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_FALSE(is_open(old_fd));
  EXPECT_TRUE(is_open(owner.get()));
}

TEST(FdOwner, ReleaseHandsTheDescriptorOnAndCloseReportsItsResult) {
  FdOwner owner(open_null());
  const int released = owner.release();
  EXPECT_FALSE(owner);
  EXPECT_TRUE(is_open(released));
  FdOwner again(released);
  EXPECT_TRUE(again.close());
  EXPECT_FALSE(again);
  EXPECT_FALSE(is_open(released));
  // With nothing left to close, the call reports false and EBADF.
  EXPECT_FALSE(again.close());
  EXPECT_EQ(errno, EBADF);
}

}  // namespace
