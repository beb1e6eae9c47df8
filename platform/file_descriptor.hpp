// Ownership of a POSIX file descriptor: closed once, when its owner goes. The
// one owner of the family that holds an int rather than a pointer, so it is
// not a COwner.
#pragma once

#include <cerrno>
#include <unistd.h>

namespace sorvane::platform {

class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  FileDescriptor(FileDescriptor &&other) noexcept : fd_(other.release()) {}
  FileDescriptor &operator=(FileDescriptor &&other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  FileDescriptor(const FileDescriptor &) = delete;
  FileDescriptor &operator=(const FileDescriptor &) = delete;
  ~FileDescriptor() { reset(); }

  int get() const noexcept { return fd_; }
  explicit operator bool() const noexcept { return fd_ >= 0; }
  int release() noexcept {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

  // Closing on the way out of a failed call keeps errno, so that the reason
  // of that failure still reaches the caller.
  void reset(int fd = -1) noexcept {
    if (fd_ >= 0) {
      const int kept = errno;
      ::close(fd_);
      errno = kept;
    }
    fd_ = fd;
  }

  // For a writer that must know whether its data reached the file: false
  // (errno tells why) when closing failed. The descriptor is gone either way.
  bool close() noexcept { return ::close(release()) == 0; }

 private:
  int fd_ = -1;
};

}  // namespace sorvane::platform
