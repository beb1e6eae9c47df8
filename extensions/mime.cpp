#include "extensions/mime.h"

#include "extensions/mime_tables.hpp"
#include "platform/file_descriptor.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Last, so that its basename macro selects the POSIX function over the GNU one
// that <cstring> declares.
#include <libgen.h>

namespace sorvane::extensions::mime {
namespace {

constexpr std::size_t kContentBytes = 256;
constexpr std::size_t kMinimumContentBytes = 20;
constexpr std::size_t kSecondTableOffset = 4;

void lowercase(std::string &text) {
  for (char &c : text) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
}

// The extension is everything after the first "." of the base name, or the
// whole base name when it has none (Makefile, README, "/").
std::string extension_of(const char *path) {
  std::vector<char> copy(path, path + std::strlen(path) + 1);
  const std::string base = ::basename(copy.data());  // POSIX: may change its argument
  const std::size_t dot = base.find('.');
  std::string extension = dot == std::string::npos ? base : base.substr(dot + 1);
  lowercase(extension);
  return extension;
}

const char *find_extension(const char *extension) {
  long low = 0;
  long high = static_cast<long>(mimes.size()) - 1;
  while (low <= high) {
    const long probe = (low + high) / 2;
    const int order = std::strcmp(extension, mimes[static_cast<std::size_t>(probe)].key);
    if (order == 0) {
      return mimes[static_cast<std::size_t>(probe)].value;
    }
    if (order < 0) {
      high = probe - 1;
    } else {
      low = probe + 1;
    }
  }
  return nullptr;
}

// A compound extension that is not known is retried without its first part:
// "b.tar.gz", then "tar.gz", then "gz".
const char *mime_from_ext(const std::string &extension) {
  for (std::size_t start = 0;;) {
    if (const char *value = find_extension(extension.c_str() + start)) {
      return value;
    }
    const std::size_t dot = extension.find('.', start);
    if (dot == std::string::npos) {
      return nullptr;
    }
    start = dot + 1;
  }
}

// The buffer is zero-filled, so a signature longer than the bytes read
// compares against zeros, never against stale memory.
template <std::size_t N>
const char *mime_search(const std::array<SignatureRow, N> &table, const unsigned char *buffer) {
  long low = 0;
  long high = static_cast<long>(N) - 1;
  while (low <= high) {
    const long probe = (low + high) / 2;
    const SignatureRow &row = table[static_cast<std::size_t>(probe)];
    const auto length = static_cast<unsigned char>(row.signature[0]);
    const int order = std::memcmp(buffer, row.signature + 1, length);
    if (order == 0) {
      return row.value;
    }
    if (order < 0) {
      high = probe - 1;
    } else {
      low = probe + 1;
    }
  }
  return nullptr;
}

std::size_t read_start(int fd, unsigned char *buffer, std::size_t size) {
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t got = ::read(fd, buffer + filled, size - filled);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      break;
    }
    filled += static_cast<std::size_t>(got);
  }
  return filled;
}

const char *mime_from_magic(int fd) {
  unsigned char buffer[kContentBytes + kSecondTableOffset] = {};
  if (read_start(fd, buffer, kContentBytes) < kMinimumContentBytes) {
    return nullptr;
  }
  if (const char *value = mime_search(mimes0, buffer)) {
    return value;
  }
  return mime_search(mimes4, buffer + kSecondTableOffset);
}

// Opened without blocking, so that a FIFO with no writer reads as empty
// instead of stopping the lookup.
bool content_of_file(const char *path, const char *&value) {
  const sorvane::platform::FileDescriptor fd(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd) {
    const int error = errno;
    std::fprintf(stderr, "Error to get magic for file %s: #%d, %s\n", path, error, std::strerror(error));
    return false;
  }
  value = mime_from_magic(fd.get());
  return true;
}

const char *mime_of(const char *path, int mode) {
  const char *by_name = mime_from_ext(extension_of(path));
  if (mode == 0 || (mode != 2 && by_name != nullptr)) {
    return by_name;
  }
  const char *by_content = nullptr;
  if (!content_of_file(path, by_content)) {
    return by_name;
  }
  if (by_name != nullptr && by_content != nullptr && by_name[0] != by_content[0]) {
    return nullptr;
  }
  return by_content != nullptr ? by_content : by_name;
}

char *full_type(const char *value) {
  const char *major = major_types[static_cast<unsigned char>(value[0])];
  const char *subtype = value + 1;
  const std::size_t size = std::strlen(major) + 1 + std::strlen(subtype) + 1;
  char *text = static_cast<char *>(std::malloc(size));
  if (text != nullptr) {
    std::snprintf(text, size, "%s/%s", major, subtype);
  }
  return text;
}

}  // namespace
}  // namespace sorvane::extensions::mime

extern "C" char *get_mime(const char *path, int mode) {
  if (path == nullptr) {
    return nullptr;
  }
  const char *value = sorvane::extensions::mime::mime_of(path, mode);
  return value != nullptr ? sorvane::extensions::mime::full_type(value) : nullptr;
}
