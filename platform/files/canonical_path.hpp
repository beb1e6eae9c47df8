#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sorvane::platform {

// The path without symbolic links, "." or ".." components, or nothing (errno
// tells why) when it cannot be resolved: every component must exist.
std::optional<std::string> canonical_path(const std::filesystem::path &path);

}  // namespace sorvane::platform
