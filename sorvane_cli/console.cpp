#include "sorvane_cli/console.hpp"

#include <cerrno>
#include <string>
#include <unistd.h>

namespace sorvane::cli {

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

namespace {
void print_line(int fd, std::string_view text) {
  std::string line(text);
  line.push_back('\n');
  write_all(fd, line);
}
}  // namespace

void print_out(std::string_view text) { print_line(STDOUT_FILENO, text); }
void print_err(std::string_view text) { print_line(STDERR_FILENO, text); }

}  // namespace sorvane::cli
