// Whole regular files read and written through one open descriptor. Only a
// regular file is read, so that a FIFO or a device that a user or a document
// names never blocks the caller, and never more than a given size.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace sorvane::platform {

// The file's bytes in `contents`; false with the reason in `error` ("cannot
// open <path>: No such file or directory", "cannot read <path>: not a regular
// file", "cannot read <path>: larger than <limit> bytes", ...). A file that
// grows beyond the limit while it is read counts as larger.
bool read_regular_file(const std::filesystem::path &path, std::size_t limit, std::string &contents,
                       std::string &error);

// The file's status as the reading of it began and ended, for a caller that
// keeps the text only while the file stays as it was read; `ended` is all
// zero when it could not be taken.
struct ReadStatus {
  struct stat opened{};
  struct stat ended{};
};
bool read_regular_file(const std::filesystem::path &path, std::size_t limit, std::string &contents,
                       std::string &error, ReadStatus &status);

// The bytes as the whole of the file: created with `mode` (before the umask)
// or truncated. False with the system's text in `error` when any of it could
// not be written or the file did not close cleanly.
bool write_regular_file(const std::filesystem::path &path, std::string_view bytes, mode_t mode, std::string &error);

}  // namespace sorvane::platform
