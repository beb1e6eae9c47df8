/*
 * Reads and writes whole files through a single descriptor. A read opens first and checks type and
 * size on the open descriptor, so a path that is replaced meanwhile cannot change what was
 * checked. The bytes are then gathered in chunks, and the limit is tested again on what really
 * arrives.
 */
#include "platform/files/regular_file.hpp"

#include "platform/file_descriptor.hpp"
#include "platform/files/write_all.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvane::platform {

namespace {

std::string too_large(const std::filesystem::path &path, std::size_t limit) {
  return "cannot read " + path.string() + ": larger than " + std::to_string(limit) + " bytes";
}

bool read_to_end(int fd, const std::filesystem::path &path, std::size_t limit, std::string &contents,
                 std::string &error) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      error = "cannot read " + path.string() + ": " + std::strerror(errno);
      return false;
    }
    if (count == 0) return true;
    // Tested before appending, so `contents` never passes the limit: with a limit of 100 and 90
    // bytes held, a chunk of 10 is kept and one of 11 fails.
    if (contents.size() + static_cast<std::size_t>(count) > limit) {
      error = too_large(path, limit);
      return false;
    }
    contents.append(buffer, static_cast<std::size_t>(count));
  }
}

}  // namespace

bool read_regular_file(const std::filesystem::path &path, std::size_t limit, std::string &contents,
                       std::string &error) {
  ReadStatus ignored;
  return read_regular_file(path, limit, contents, error, ignored);
}

bool read_regular_file(const std::filesystem::path &path, std::size_t limit, std::string &contents,
                       std::string &error, ReadStatus &status) {
  // Non-blocking, so that opening a FIFO does not wait for a writer; the
  // fstat below then turns it away.
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!file) {
    error = "cannot open " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  if (::fstat(file.get(), &status.opened) != 0 || !S_ISREG(status.opened.st_mode)) {
    error = "cannot read " + path.string() + ": not a regular file";
    return false;
  }
  if (status.opened.st_size < 0 || static_cast<std::size_t>(status.opened.st_size) > limit) {
    error = too_large(path, limit);
    return false;
  }
  // Cleared only now, so a refusal up to here leaves the caller's old text, while a failure during
  // the reading leaves a partial one.
  contents.clear();
  contents.reserve(static_cast<std::size_t>(status.opened.st_size));
  if (!read_to_end(file.get(), path, limit, contents, error)) return false;
  // The bytes are complete by now, so a status that cannot be taken does not fail the read.
  if (::fstat(file.get(), &status.ended) != 0) status.ended = {};
  return true;
}

bool write_regular_file(const std::filesystem::path &path, std::string_view bytes, mode_t mode, std::string &error) {
  FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, mode));
  // Stops at the first step that fails, so no later step overwrites its errno.
  if (!file || !write_all(file.get(), bytes) || !file.close()) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace sorvane::platform
