/*
 * Tells apart targets that are neither regular files nor folders, such as pipes and devices, and
 * writes into them in place, without creating, truncating or renaming anything.
 */
#include "platform/files/stream_file.hpp"

#include "platform/file_descriptor.hpp"
#include "platform/files/write_all.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvane::platform {

bool is_stream_file(const std::filesystem::path &path) {
  struct stat status{};
  // A missing path is no stream; stat follows links, so a link to a device counts.
  if (::stat(path.c_str(), &status) != 0) return false;
  return !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

bool write_into_stream_file(const std::filesystem::path &path, std::string_view bytes, std::string &error) {
  // Non-blocking only for the open, so that a FIFO nobody reads fails at once.
  FileDescriptor file(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  // Blocking again before the write: otherwise a full pipe would answer EAGAIN instead of waiting
  // for its reader.
  const int flags = ::fcntl(file.get(), F_GETFL);
  bool written = flags >= 0 && ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) == 0 && write_all(file.get(), bytes);
  const int write_error = errno;
  written = file.close() && written;
  if (!written) error = std::strerror(write_error);
  return written;
}

}  // namespace sorvane::platform
