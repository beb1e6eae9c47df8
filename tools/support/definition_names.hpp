// The languages an engine data folder defines: the names of its ".lang"
// files, for the tools that join other language data with the engine's
// definitions.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace sorvane::tools {

std::set<std::string> definition_names(const std::filesystem::path &lang_defs_folder);

}  // namespace sorvane::tools
