// The languages an engine data folder defines: the names of its ".lang"
// files. Shared by the build-time tools that join other language data with
// the engine's definitions.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace sorvane::tintara {

inline std::set<std::string> definition_names(const std::filesystem::path &lang_defs_folder) {
  std::set<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(lang_defs_folder)) {
    if (entry.path().extension() == ".lang") names.insert(entry.path().stem().string());
  }
  return names;
}

}  // namespace sorvane::tintara
