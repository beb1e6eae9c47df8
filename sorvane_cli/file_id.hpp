// Files told apart by device and inode: links, "..", and other spellings of
// one path all name the same file.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <utility>

namespace sorvane::cli {

using FileId = std::pair<dev_t, ino_t>;

// None when the file cannot be examined (it does not exist).
std::optional<FileId> file_id(const std::filesystem::path &path);

}  // namespace sorvane::cli
