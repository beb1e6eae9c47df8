// The files a run was given, told apart by identity, so that no page is
// written over one of them. Each is examined once; one that named nothing is
// examined again when asked, since an earlier page of the run may have made it.
// Nothing else of the run can change what an argument names: a page is never
// written over an existing one.
#pragma once

#include "sorvane_cli/file_id.hpp"

#include <filesystem>
#include <set>
#include <vector>

namespace sorvane::cli {

class ArgumentFiles {
 public:
  ArgumentFiles() = default;
  explicit ArgumentFiles(const std::vector<std::filesystem::path> &arguments);

  bool contains(const FileId &id);

 private:
  std::set<FileId> found_;
  std::vector<std::filesystem::path> missing_;
};

}  // namespace sorvane::cli
