#include "sorvane_cli/run_state.hpp"

#include <system_error>

namespace sorvane::cli {

std::filesystem::path file_url(const std::string &argument) {
  std::string path = argument;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  std::filesystem::path result(path);
  if (!result.is_relative()) return result;
  // With its folder removed under it the process has no current directory: a
  // relative path then stays relative and names nothing that can be read.
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  return error ? result : current / result;
}

}  // namespace sorvane::cli
