#include "platform/files/folder.hpp"

#include <system_error>

namespace sorvane::platform {

bool is_folder(const std::filesystem::path &path, FolderLinks links) {
  std::error_code error;
  const std::filesystem::file_status status =
      links == FolderLinks::follow ? std::filesystem::status(path, error) : std::filesystem::symlink_status(path, error);
  return std::filesystem::is_directory(status);
}

}  // namespace sorvane::platform
