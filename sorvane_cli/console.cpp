/*
 * Joins the text and its line feed in one buffer first, so that each print goes to its descriptor
 * through a single write_all call.
 */
#include "sorvane_cli/console.hpp"

#include "platform/files/write_all.hpp"

#include <string>
#include <unistd.h>

namespace sorvane::cli {

namespace {
void print_line(int fd, std::string_view text) {
  std::string line(text);
  line.push_back('\n');
  platform::write_all(fd, line);
}
}  // namespace

void print_out(std::string_view text) { print_line(STDOUT_FILENO, text); }
void print_err(std::string_view text) { print_line(STDERR_FILENO, text); }

}  // namespace sorvane::cli
