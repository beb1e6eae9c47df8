#include "tintara/folder_removal.hpp"

#include "platform/file_descriptor.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sorvane::tintara {

namespace {

// Deeper than anything the library makes; a bound keeps the stack small.
constexpr int kMaxDepth = 16;

bool is_dot_entry(const char *name) {
  return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

bool remove_below(int parent, const char *name, int depth) noexcept;

// One pass over the folder's entries but `kept` (none when null); true when
// it removed anything. Entries removed while reading may hide others, so the
// caller passes again.
bool remove_entries(int folder, int depth, const char *kept = nullptr) noexcept {
  alignas(dirent64) char buffer[4096];
  bool removed = false;
  ::lseek(folder, 0, SEEK_SET);
  for (;;) {
    const ssize_t size = ::getdents64(folder, buffer, sizeof buffer);
    if (size <= 0) return removed;
    for (ssize_t at = 0; at < size;) {
      const auto *entry = reinterpret_cast<const dirent64 *>(buffer + at);
      at += entry->d_reclen;
      if (is_dot_entry(entry->d_name) || (kept != nullptr && std::strcmp(entry->d_name, kept) == 0)) continue;
      if (::unlinkat(folder, entry->d_name, 0) == 0) {
        removed = true;
      } else if (errno == EISDIR && depth < kMaxDepth && remove_below(folder, entry->d_name, depth + 1)) {
        removed = true;
      }
    }
  }
}

// Whether the folder holds nothing but `kept`.
bool holds_only(int folder, const char *kept) noexcept {
  alignas(dirent64) char buffer[4096];
  ::lseek(folder, 0, SEEK_SET);
  for (;;) {
    const ssize_t size = ::getdents64(folder, buffer, sizeof buffer);
    if (size < 0) return false;
    if (size == 0) return true;
    for (ssize_t at = 0; at < size;) {
      const auto *entry = reinterpret_cast<const dirent64 *>(buffer + at);
      at += entry->d_reclen;
      if (!is_dot_entry(entry->d_name) && std::strcmp(entry->d_name, kept) != 0) return false;
    }
  }
}

// True when the folder is gone.
bool remove_below(int parent, const char *name, int depth) noexcept {
  if (const platform::FileDescriptor folder(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)); folder) {
    while (remove_entries(folder.get(), depth)) {
    }
  }
  return ::unlinkat(parent, name, AT_REMOVEDIR) == 0;
}

}  // namespace

void remove_folder_tree(const char *path) noexcept {
  if (path != nullptr && *path != '\0') remove_below(AT_FDCWD, path, 0);
}

void remove_folder_tree_last(const char *path, const char *last) noexcept {
  if (path == nullptr || *path == '\0') return;
  const int folder = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder >= 0) {
    while (remove_entries(folder, 0, last)) {
    }
    if (holds_only(folder, last)) ::unlinkat(folder, last, 0);
    ::close(folder);
  }
  ::rmdir(path);
}

}  // namespace sorvane::tintara
