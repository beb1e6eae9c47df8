// The tools' inputs and outputs. A tool stops at the first failure, so both
// throw std::runtime_error with the reason.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace sorvane::tools {

std::string read_input_file(const std::filesystem::path &path);

// Written aside and renamed, so that a link left at the output's place is
// replaced rather than written through, and a failed run leaves no half file.
void write_output_file(const std::filesystem::path &path, std::string_view bytes);

}  // namespace sorvane::tools
