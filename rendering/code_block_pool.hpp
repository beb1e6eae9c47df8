// Code blocks of documents about to be rendered one after another with the
// same settings, handed to the syntax-highlighting extension ahead, so that
// the first render colours the blocks of all of them in few engine runs.
#pragma once

#include "rendering/settings.hpp"

#include <filesystem>
#include <vector>

namespace sorvane::rendering {

// Parses each readable file as its render will (options, YAML header) and
// pools its code blocks in file order; reports nothing, so that a file that
// cannot be read is reported by its render alone. The files are parsed side
// by side on threads that are gone when it returns.
void pool_code_blocks(const Settings &settings, const std::vector<std::filesystem::path> &files);

}  // namespace sorvane::rendering
