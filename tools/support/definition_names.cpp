/*
 * Takes the stem of each entry directly inside the folder whose extension is exactly ".lang":
 * "c.lang" gives "c", "C.LANG" nothing.
 */
#include "tools/support/definition_names.hpp"

namespace sorvane::tools {

std::set<std::string> definition_names(const std::filesystem::path &lang_defs_folder) {
  std::set<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(lang_defs_folder)) {
    if (entry.path().extension() == ".lang") names.insert(entry.path().stem().string());
  }
  return names;
}

}  // namespace sorvane::tools
