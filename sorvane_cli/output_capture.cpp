/*
 * Swaps the process's standard output and error for in-memory files and empties them on request.
 * start must succeed before take is called, since it also decides whether the two streams share
 * one file, and take drains one or two files accordingly.
 */
#include "sorvane_cli/output_capture.hpp"

#include "platform/file_descriptor.hpp"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace sorvane::cli {

namespace {

bool same_file(int a, int b) {
  struct stat first {}, second {};
  return ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

bool point_at_memory(int target) {
  platform::FileDescriptor memory(::memfd_create("sorvane-output", 0));
  if (!memory) return false;
  // With the target closed, the new file may have taken its number.
  if (memory.get() == target) return memory.release() == target;
  // The duplicate keeps the file alive after `memory` closes its own descriptor on return.
  return ::dup2(memory.get(), target) == target;
}

std::string drain(int fd) {
  std::string text;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && info.st_size > 0) {
    text.resize(static_cast<std::size_t>(info.st_size));
    // Reads from position 0 whatever the descriptor's offset, which earlier writes have left past
    // the text.
    const ssize_t got = ::pread(fd, text.data(), text.size(), 0);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  }
  // The offset too: writes after it would otherwise leave a hole of zeros.
  if (::ftruncate(fd, 0) == 0) ::lseek(fd, 0, SEEK_SET);
  return text;
}

}  // namespace

bool OutputCapture::start() {
  std::fflush(nullptr);
  // Compared before either descriptor is redirected; afterwards the two would no longer match.
  shared_ = same_file(STDOUT_FILENO, STDERR_FILENO);
  if (!point_at_memory(STDOUT_FILENO)) return false;
  if (shared_) return ::dup2(STDOUT_FILENO, STDERR_FILENO) == STDERR_FILENO;
  return point_at_memory(STDERR_FILENO);
}

void OutputCapture::take(std::string &out, std::string &err) {
  std::fflush(nullptr);
  if (shared_) {
    out.clear();
    err = drain(STDOUT_FILENO);
    return;
  }
  out = drain(STDOUT_FILENO);
  err = drain(STDERR_FILENO);
}

}  // namespace sorvane::cli
