#pragma once

#include <filesystem>

namespace sorvane::platform {

enum class FolderLinks { follow, refuse };

// Whether a folder stands at the path; never throws. A link to a folder
// counts unless `links` refuses links: a folder that the program made for
// itself is trusted only as itself, never through a link put in its place.
bool is_folder(const std::filesystem::path &path, FolderLinks links = FolderLinks::follow);

}  // namespace sorvane::platform
