/*
 * Sorts the arguments into identities already known and paths that named nothing yet, and answers
 * whether a file is among them.
 */
#include "sorvane_cli/argument_files.hpp"

#include <algorithm>

namespace sorvane::cli {

ArgumentFiles::ArgumentFiles(const std::vector<std::filesystem::path> &arguments) {
  for (const auto &argument : arguments) {
    if (const auto id = file_id(argument)) {
      found_.insert(*id);
    } else {
      missing_.push_back(argument);
    }
  }
}

bool ArgumentFiles::contains(const FileId &id) {
  // Runs before the lookup, so a path that now exists moves to found_.
  std::erase_if(missing_, [this](const std::filesystem::path &argument) {
    const auto made = file_id(argument);
    if (made) found_.insert(*made);
    return made.has_value();
  });
  return found_.contains(id);
}

}  // namespace sorvane::cli
