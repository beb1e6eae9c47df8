// Small text helpers shared by the library's C entry points.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace sorvane::tintara {

// A malloc'd copy for the C interface (the caller frees it); NULL when out of memory.
char *copy_to_c(std::string_view text);

bool ends_with(std::string_view text, std::string_view suffix);

// Lower-cases ASCII letters only; every other byte stays.
std::string ascii_lower(std::string_view text);

// The file's text, read from one open file that must be a regular file (a
// FIFO would block for ever) of at most `limit` bytes; false with the reason.
bool read_regular_file(const std::string &path, std::size_t limit, std::string &text, std::string &error);

// The file's status as the reading of it began and ended.
struct ReadStatus {
  struct stat opened {};
  struct stat ended {};
};
bool read_regular_file(const std::string &path, std::size_t limit, std::string &text, std::string &error,
                       ReadStatus &status);

// Writes the text as the whole of the file (a new one for its owner's eyes
// only); false when any of it could not be written.
bool write_regular_file(const std::string &path, std::string_view text);

}  // namespace sorvane::tintara
