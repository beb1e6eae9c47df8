#pragma once

#include <string>
#include <vector>

namespace sorvane::cli {

// The help text as the prints that make it, without their line feeds.
std::vector<std::string> help_lines(const std::string &program_name);

}  // namespace sorvane::cli
