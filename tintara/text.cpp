#include "tintara/entries.hpp"
#include "tintara/text.hpp"

#include "tintara/tintara.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace sorvane::tintara {

char *copy_to_c(std::string_view text) {
  auto *copy = static_cast<char *>(std::malloc(text.size() + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

bool ends_with(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

std::string ascii_lower(std::string_view text) {
  std::string lowered(text);
  for (char &c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

bool read_regular_file(const std::string &path, std::size_t limit, std::string &text, std::string &error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat status {};
  bool ok = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  if (!ok) error = "cannot read " + path + ": not a regular file";
  if (ok && static_cast<std::size_t>(status.st_size) > limit) {
    error = "cannot read " + path + ": larger than " + std::to_string(limit) + " bytes";
    ok = false;
  }
  char buffer[65536];
  while (ok) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (got < 0) error = "cannot read " + path + ": " + std::strerror(errno);
      ok = got == 0;
      break;
    }
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > limit) {
      error = "cannot read " + path + ": larger than " + std::to_string(limit) + " bytes";
      ok = false;
    }
  }
  ::close(fd);
  return ok;
}

bool write_regular_file(const std::string &path, std::string_view text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = true;
  for (std::size_t written = 0; ok && written < text.size();) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) written += static_cast<std::size_t>(n);
  }
  return ::close(fd) == 0 && ok;
}

}  // namespace sorvane::tintara

bool sorvane::tintara::entries::endsWith(const char *text, const char *suffix) {
  if (text == nullptr || suffix == nullptr) return false;
  return sorvane::tintara::ends_with(text, suffix);
}
