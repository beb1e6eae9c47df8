/*
 * Asks stat, which follows links; a failure of any kind gives no id.
 */
#include "sorvane_cli/file_id.hpp"

#include <sys/stat.h>

namespace sorvane::cli {

std::optional<FileId> file_id(const std::filesystem::path &path) {
  struct stat info{};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileId{info.st_dev, info.st_ino};
}

}  // namespace sorvane::cli
