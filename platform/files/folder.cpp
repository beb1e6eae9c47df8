/*
 * Takes the path's status with or without following a link in its last component; a failed lookup
 * yields a status that is no directory, so the answer is false.
 */
#include "platform/files/folder.hpp"

#include <system_error>

namespace sorvane::platform {

bool is_folder(const std::filesystem::path &path, FolderLinks links) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = links == FolderLinks::follow ? fs::status(path, error) : fs::symlink_status(path, error);
  return fs::is_directory(status);
}

}  // namespace sorvane::platform
