#include "sorvane_cli/run_state.hpp"

namespace sorvane::cli {

std::filesystem::path file_url(const std::string &argument) {
  std::string path = argument;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  std::filesystem::path result(path);
  if (result.is_relative()) result = std::filesystem::current_path() / result;
  return result;
}

}  // namespace sorvane::cli
